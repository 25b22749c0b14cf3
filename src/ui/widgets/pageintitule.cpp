/*
 * Builds the stream-name page on the panel of its PanelPage base: a name box, an italic hint and
 * the session-start box, set out in a grid. The box's edits and the check box's clicks are passed
 * on as the page's own signals. StreamName and SetStreamName convert between the box's Unicode
 * text and Windows-1252 bytes, so the rest of the program handles the name as bytes.
 */
#include "ui/widgets/pageintitule.h"

#include "core/cp1252.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

PageIntitule::PageIntitule(QWidget* parent) : PanelPage(parent) {
    setObjectName("PageIntitule");
    // Every control is parented to panel(), not to the page, so it sits inside the scrolling
    // panel.
    Options_NomFluxLabel = new QLabel(QString::fromUtf8("Nom :"), panel());
    Options_NomFluxLabel->setObjectName("Options_NomFluxLabel");
    Options_NomFluxLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Options_NomFlux = new QLineEdit(panel());
    Options_NomFlux->setObjectName("Options_NomFlux");
    // Limits typing to 50 characters; a longer name put in by SetStreamName is cut at this limit
    // by setText.
    Options_NomFlux->setMaxLength(50);
    QFont font("Tahoma");
    font.setPixelSize(13);
    Options_NomFlux->setFont(font);
    QPalette colours = Options_NomFlux->palette();
    colours.setColor(QPalette::Text, Qt::blue);
    Options_NomFlux->setPalette(colours);

    Options_NomFlux_Infos = new QLabel(
        QString::fromUtf8("Précisez le nom du flux RDS : il apparaîtra en icône pour mieux vous repérer entre les "
                          "différents flux si nécessaire."),
        panel());
    Options_NomFlux_Infos->setObjectName("Options_NomFlux_Infos");
    Options_NomFlux_Infos->setAlignment(Qt::AlignCenter);
    Options_NomFlux_Infos->setWordWrap(true);
    QFont info("Tahoma");
    info.setPixelSize(9);
    info.setItalic(true);
    Options_NomFlux_Infos->setFont(info);

    sessionStartBox = new QCheckBox(QString::fromUtf8("Démarrer avec la session"), panel());
    sessionStartBox->setObjectName("sessionStartBox");
    sessionStartBox->setToolTip(
        QString::fromUtf8("Le programme démarre à l'ouverture de la session, dans la zone de notification."));

    // The grid takes the panel as its parent, so it lays out the panel. Column 1 gives the name
    // box the spare width, and the empty row 3 takes the spare height, which keeps the rows at the
    // top.
    auto* grid = new QGridLayout(panel());
    grid->addWidget(Options_NomFluxLabel, 0, 0);
    grid->addWidget(Options_NomFlux, 0, 1);
    grid->addWidget(Options_NomFlux_Infos, 1, 0, 1, 2);
    grid->addWidget(sessionStartBox, 2, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    connect(Options_NomFlux, &QLineEdit::textChanged, this, &PageIntitule::Options_NomFluxChange);
    // clicked, unlike toggled, is not emitted by setChecked, so only the user's clicks reach
    // sessionStartClicked.
    connect(sessionStartBox, &QCheckBox::clicked, this, &PageIntitule::sessionStartClicked);
}

QByteArray PageIntitule::StreamName() const {
    return cp1252::fromUnicode(Options_NomFlux->text());
}

void PageIntitule::SetStreamName(const QByteArray& name) {
    Options_NomFlux->setText(cp1252::toUnicode(name));
}
