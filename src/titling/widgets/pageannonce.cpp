#include "titling/widgets/pageannonce.h"

#include "core/apperror.h"
#include "core/cp1252.h"
#include "core/programstate.h"
#include "serial/widgets/tcomled.h"
#include "titling/pageannoncestate.h"
#include "titling/widgets/page_labels.h"
#include "titling/widgets/file_filters.h"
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

QLineEdit* boite(const char* nom) {
    auto* edit = new QLineEdit;
    edit->setObjectName(nom);
    return edit;
}

TComLed* voyant(const char* nom, TLedKind kind, LinkIndicator& led) {
    auto* widget = new TComLed(&led);
    widget->setObjectName(nom);
    widget->SetKind(kind);
    return widget;
}

} // namespace

std::optional<QByteArray> DialogueFichierAnnonce(QWidget* parent) {
    return ChoisirFichier(parent, "S\xE9lection du fichier d'annonce",
                          {{"Fichiers ini", "*.ini"}, {"Tous les fichiers", "*.*"}}, "ini");
}

bool DemanderCreationFichier(QWidget* parent, const QByteArray& titre) {
    return QuestionOuiNon(parent, ui(titre),
                          ui("Le fichier s\xE9lectionn\xE9 n'existe pas.\n\nSouhaitez-vous qu'il soit cr\xE9\xE9 ?"));
}

void MontrerErreurCreation(QWidget* parent, const QByteArray& titre) {
    QMessageBox::critical(parent, ui(titre),
                          ui("Erreur durant la cr\xE9"
                             "ation du fichier."));
}

PageAnnonce::PageAnnonce(TAnnonce& annonce, const ProgramState& state, QWidget* parent)
    : PagePanneau(parent), OpenFichierAnnonce(DialogueFichierAnnonce),
      QuestionCreation([&state](QWidget* p) { return DemanderCreationFichier(p, state.TitreApplication); }),
      ErreurCreation([&state](QWidget* p) { MontrerErreurCreation(p, state.TitreApplication); }), annonce_(annonce) {
    setObjectName("PageAnnonce");
    annonce_.setDialogs(*this);
    CreerControles();
    Disposer();
    Afficher();
    Relier();
}

void PageAnnonce::CreerControles() {
    AnnonceLedGreen = voyant("AnnonceLedGreen", lkGreenLight, annonce_.AnnonceLedGreen);
    AnnonceLedRed = voyant("AnnonceLedRed", lkRedLight, annonce_.AnnonceLedRed);
    FichierAnnonce_Label = Etiquette("FichierAnnonce_Label", "Fichier :");
    FichierAnnonce = boite("FichierAnnonce");
    FichierAnnonce->setReadOnly(true);
    FichierAnnonce->setFocusPolicy(Qt::ClickFocus); // skipped by the tab key
    FichierAnnonce->setToolTip(ui("Fichier de titrage cr\xE9\xE9 par Ondaline"));
    FichierAnnonce_Source = new QPushButton("...");
    FichierAnnonce_Source->setObjectName("FichierAnnonce_Source");
    FichierAnnonce_Source->setFlat(true);
    QFont gras = FichierAnnonce_Source->font();
    gras.setBold(true);
    FichierAnnonce_Source->setFont(gras);
    Label12 = Etiquette("Label12", "Commande de d\xE9part :");
    AnnonceOuverture = boite("AnnonceOuverture");
    Label14 = Etiquette("Label14", "Commandes d'arr\xEAt :");
    AnnonceFermeture = boite("AnnonceFermeture");
    Label13 = Etiquette("Label13",
                        "Diffusez une annonce prioritaire sur le titre en cours. Les commandes de d\xE9part et de "
                        "fermeture ne sont transmises au RDS que si l'annonce est marqu\xE9"
                        "e comme importante.",
                        Style::ItaliqueCentreeRepliee);
}

void PageAnnonce::Disposer() {
    auto* voyants = new QHBoxLayout;
    voyants->addStretch(1);
    voyants->addWidget(AnnonceLedGreen);
    voyants->addWidget(AnnonceLedRed);
    auto* grille = new QGridLayout(panneau());
    grille->addLayout(voyants, 0, 0, 1, 2);
    grille->addWidget(FichierAnnonce_Label, 1, 0, 1, 2);
    grille->addWidget(FichierAnnonce, 2, 0);
    grille->addWidget(FichierAnnonce_Source, 2, 1);
    grille->addWidget(Label12, 3, 0, 1, 2);
    grille->addWidget(AnnonceOuverture, 4, 0, 1, 2);
    grille->addWidget(Label14, 5, 0, 1, 2);
    grille->addWidget(AnnonceFermeture, 6, 0, 1, 2);
    grille->addWidget(Label13, 7, 0, 1, 2);
    grille->setColumnStretch(0, 1);
    grille->setRowStretch(8, 1);
}

void PageAnnonce::Relier() {
    connect(&annonce_, &TAnnonce::changed, this, &PageAnnonce::Afficher);
    connect(FichierAnnonce_Source, &QPushButton::clicked, this,
            [this] { guarded([this] { FichierAnnonce_SourceClick(); }); });
    connect(AnnonceOuverture, &QLineEdit::textEdited, this, [this](const QString& texte) {
        guarded([&] { annonce_.AnnonceOuvertureChange(cp1252::fromUnicode(texte)); });
    });
    connect(AnnonceFermeture, &QLineEdit::textEdited, this, [this](const QString& texte) {
        guarded([&] { annonce_.AnnonceFermetureChange(cp1252::fromUnicode(texte)); });
    });
}

void PageAnnonce::FichierAnnonce_SourceClick() {
    annonce_.FichierAnnonce_SourceClick(OpenFichierAnnonce(this));
}

void PageAnnonce::Afficher() {
    const auto montrer = [](QLineEdit* edit, const QString& texte) {
        if (edit->text() != texte) edit->setText(texte);
    };
    montrer(FichierAnnonce, QFile::decodeName(annonce_.FichierAnnonce));
    montrer(AnnonceOuverture, ui(annonce_.AnnonceOuverture));
    montrer(AnnonceFermeture, ui(annonce_.AnnonceFermeture));
}
