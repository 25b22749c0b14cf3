#include "ui/widgets/pageintitule.h"

#include "core/cp1252.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

PageIntitule::PageIntitule(QWidget* parent) : PagePanneau(parent) {
    setObjectName("PageIntitule");
    Options_NomFluxLabel = new QLabel(QString::fromUtf8("Nom :"), panneau());
    Options_NomFluxLabel->setObjectName("Options_NomFluxLabel");
    Options_NomFluxLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Options_NomFlux = new QLineEdit(panneau());
    Options_NomFlux->setObjectName("Options_NomFlux");
    Options_NomFlux->setMaxLength(50);
    QFont police("Tahoma");
    police.setPixelSize(13);
    Options_NomFlux->setFont(police);
    QPalette couleurs = Options_NomFlux->palette();
    couleurs.setColor(QPalette::Text, Qt::blue);
    Options_NomFlux->setPalette(couleurs);

    Options_NomFlux_Infos = new QLabel(
        QString::fromUtf8("Précisez le nom du flux RDS : il apparaîtra en icône pour mieux vous repérer entre les "
                          "différents flux si nécessaire."),
        panneau());
    Options_NomFlux_Infos->setObjectName("Options_NomFlux_Infos");
    Options_NomFlux_Infos->setAlignment(Qt::AlignCenter);
    Options_NomFlux_Infos->setWordWrap(true);
    QFont infos("Tahoma");
    infos.setPixelSize(9);
    infos.setItalic(true);
    Options_NomFlux_Infos->setFont(infos);

    auto* grille = new QGridLayout(panneau());
    grille->addWidget(Options_NomFluxLabel, 0, 0);
    grille->addWidget(Options_NomFlux, 0, 1);
    grille->addWidget(Options_NomFlux_Infos, 1, 0, 1, 2);
    grille->setColumnStretch(1, 1);
    grille->setRowStretch(2, 1);
    connect(Options_NomFlux, &QLineEdit::textChanged, this, &PageIntitule::Options_NomFluxChange);
}

QByteArray PageIntitule::NomFlux() const {
    return cp1252::fromUnicode(Options_NomFlux->text());
}

void PageIntitule::SetNomFlux(const QByteArray& nom) {
    Options_NomFlux->setText(cp1252::toUnicode(nom));
}
