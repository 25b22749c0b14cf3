/*
 * Builds the announcement page and ties it to a PageAnnonceState. It shows the file path read-only
 * with its "..." chooser, the start and stop texts, a size warning and the green and red
 * indicators. The page is also the state's AnnouncementDialogs: the constructor registers it with
 * setDialogs, and the state calls confirmCreation and reportCreationError, which run the
 * replaceable CreationQuestion and CreationFailed members. The "..." button runs
 * OpenFichierAnnonce and passes its result, empty on cancel, to the state's handler. The state's
 * changed signal runs Refresh.
 */
#include "titling/widgets/pageannonce.h"

#include "core/apperror.h"
#include "core/cp1252.h"
#include "core/programstate.h"
#include "serial/widgets/tcomled.h"
#include "titling/pageannoncestate.h"
#include "titling/widgets/file_filters.h"
#include "titling/widgets/page_labels.h"
#include "ui/widgets/question.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString ui(const QByteArray& cp1252Text) {
    return cp1252::toUnicode(cp1252Text);
}

QLineEdit* box(const char* name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    return edit;
}

// Hands the widget the address of the state's indicator, which is why the announcement must
// outlive the page.
TComLed* light(const char* name, TLedKind kind, LinkIndicator& led) {
    auto* widget = new TComLed(&led);
    widget->setObjectName(name);
    widget->SetKind(kind);
    return widget;
}

} // namespace

std::optional<QByteArray> AnnouncementFileDialog(QWidget* parent) {
    // The filters offer ini files first, then every file. A name typed without an extension gets
    // the "ini" suffix, and with no start folder the dialog opens in its own default.
    return ChooseFile(parent, "S\xE9lection du fichier d'annonce",
                      {{"Fichiers ini", "*.ini"}, {"Tous les fichiers", "*.*"}}, "ini");
}

bool AskFileCreation(QWidget* parent, const QByteArray& title) {
    return AskYesNo(parent, ui(title),
                    ui("Le fichier s\xE9lectionn\xE9 n'existe pas.\n\nSouhaitez-vous qu'il soit cr\xE9\xE9 ?"));
}

void ShowCreationError(QWidget* parent, const QByteArray& title) {
    QMessageBox::critical(parent, ui(title),
                          ui("Erreur durant la cr\xE9"
                             "ation du fichier."));
}

// The lambdas capture state by reference, so each question or error box reads ApplicationTitle at
// the moment it is shown.
PageAnnonce::PageAnnonce(PageAnnonceState& announcement, const ProgramState& state, QWidget* parent)
    : PanelPage(parent), OpenFichierAnnonce(AnnouncementFileDialog),
      CreationQuestion([&state](QWidget* p) { return AskFileCreation(p, state.ApplicationTitle); }),
      CreationFailed([&state](QWidget* p) { ShowCreationError(p, state.ApplicationTitle); }),
      announcement_(announcement) {
    setObjectName("PageAnnonce");
    // The state receives the page as its AnnouncementDialogs, and the boxes then use the page as
    // their parent.
    announcement_.setDialogs(*this);
    CreateControls();
    LayOut();
    Refresh();
    Wire();
}

void PageAnnonce::CreateControls() {
    AnnonceLedGreen = light("AnnonceLedGreen", lkGreenLight, announcement_.AnnonceLedGreen);
    AnnonceLedRed = light("AnnonceLedRed", lkRedLight, announcement_.AnnonceLedRed);
    FichierAnnonce_Label = MakeLabel("FichierAnnonce_Label", "Fichier :");
    FichierAnnonce = box("FichierAnnonce");
    FichierAnnonce->setReadOnly(true);
    FichierAnnonce->setFocusPolicy(Qt::ClickFocus); // skipped by the tab key
    FichierAnnonce->setToolTip(ui("Fichier de titrage cr\xE9\xE9 par Ondaline"));
    FichierAnnonce_Source = new QPushButton("...");
    FichierAnnonce_Source->setObjectName("FichierAnnonce_Source");
    FichierAnnonce_Source->setFlat(true);
    QFont bold = FichierAnnonce_Source->font();
    bold.setBold(true);
    FichierAnnonce_Source->setFont(bold);
    // Refresh shows or hides this label from FileTooLarge, and its text never changes.
    fileState = new QLabel(ui("Fichier ignor\xE9 : plus de 1 Mo. L'annonce pr\xE9"
                              "c\xE9"
                              "dente reste."));
    fileState->setObjectName("fileState");
    fileState->setStyleSheet("color: #b00000;");
    fileState->setWordWrap(true);
    Label12 = MakeLabel("Label12", "Commande de d\xE9part :");
    AnnonceOuverture = box("AnnonceOuverture");
    Label14 = MakeLabel("Label14", "Commandes d'arr\xEAt :");
    AnnonceFermeture = box("AnnonceFermeture");
    Label13 = MakeLabel("Label13",
                        "Diffusez une annonce prioritaire sur le titre en cours. Les commandes de d\xE9part et de "
                        "fermeture ne sont transmises au RDS que si l'annonce est marqu\xE9"
                        "e comme importante.",
                        LabelLook::ItalicCentredWrapped);
}

void PageAnnonce::LayOut() {
    auto* lights = new QHBoxLayout;
    lights->addStretch(1);
    lights->addWidget(AnnonceLedGreen);
    lights->addWidget(AnnonceLedRed);
    auto* grid = new QGridLayout(panel());
    grid->addLayout(lights, 0, 0, 1, 2);
    grid->addWidget(FichierAnnonce_Label, 1, 0, 1, 2);
    grid->addWidget(FichierAnnonce, 2, 0);
    grid->addWidget(FichierAnnonce_Source, 2, 1);
    grid->addWidget(fileState, 3, 0, 1, 2);
    grid->addWidget(Label12, 4, 0, 1, 2);
    grid->addWidget(AnnonceOuverture, 5, 0, 1, 2);
    grid->addWidget(Label14, 6, 0, 1, 2);
    grid->addWidget(AnnonceFermeture, 7, 0, 1, 2);
    grid->addWidget(Label13, 8, 0, 1, 2);
    // Column 0 holds the path box and stretches. Row 9 is empty and stretches, which keeps the
    // controls at the top.
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(9, 1);
}

void PageAnnonce::Wire() {
    connect(&announcement_, &PageAnnonceState::changed, this, &PageAnnonce::Refresh);
    connect(FichierAnnonce_Source, &QPushButton::clicked, this,
            [this] { guarded([this] { FichierAnnonce_SourceClick(); }); });
    // textEdited fires only for the user's typing, so Refresh's setText calls do not come back as
    // changes.
    connect(AnnonceOuverture, &QLineEdit::textEdited, this, [this](const QString& text) {
        guarded([&] { announcement_.AnnonceOuvertureChange(cp1252::fromUnicode(text)); });
    });
    connect(AnnonceFermeture, &QLineEdit::textEdited, this, [this](const QString& text) {
        guarded([&] { announcement_.AnnonceFermetureChange(cp1252::fromUnicode(text)); });
    });
}

void PageAnnonce::FichierAnnonce_SourceClick() {
    // The dialog's result goes to the state unchanged, and the state handles the empty optional
    // that stands for cancel.
    announcement_.FichierAnnonce_SourceClick(OpenFichierAnnonce(this));
}

void PageAnnonce::Refresh() {
    // Writing only a differing text keeps the cursor of a box being typed in when Refresh runs
    // after that box's own change.
    const auto show = [](QLineEdit* edit, const QString& text) {
        if (edit->text() != text) edit->setText(text);
    };
    // The path is decoded with the file system's encoding, while the two texts are decoded as
    // Windows-1252.
    show(FichierAnnonce, QFile::decodeName(announcement_.FichierAnnonce));
    show(AnnonceOuverture, ui(announcement_.AnnonceOuverture));
    show(AnnonceFermeture, ui(announcement_.AnnonceFermeture));
    fileState->setVisible(announcement_.FileTooLarge());
}
