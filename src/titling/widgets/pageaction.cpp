#include "titling/widgets/pageaction.h"

#include "core/apperror.h"
#include "core/cp1252.h"
#include "serial/widgets/tcomled.h"
#include "titling/pageactionstate.h"
#include "titling/widgets/commandlistbox.h"
#include "titling/widgets/page_labels.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

PageAction::PageAction(TEvenement& evenement, QWidget* parent) : PagePanneau(parent), evenement_(evenement) {
    setObjectName("PageAction");
    CreerControles();
    Disposer();
    Afficher();
    Relier();
}

void PageAction::CreerControles() {
    Evenement_Texte_Label1 = Etiquette("Evenement_Texte_Label1", "Texte d\xE9"
                                                                 "clencheur :");
    Evenement_Texte_Label2 = Etiquette("Evenement_Texte_Label2", "(sensible \xE0 la casse) ", Style::PetiteItalique);
    Evenement_Led = new TComLed(&evenement_.Evenement_Led);
    Evenement_Led->setObjectName("Evenement_Led");
    Evenement_Led->SetKind(lkGreenLight);
    Evenement_Texte = new QLineEdit;
    Evenement_Texte->setObjectName("Evenement_Texte");
    Evenement_PasTitrer = new QCheckBox(cp1252::toUnicode("Ne pas titrer lors de la d\xE9tection"));
    Evenement_PasTitrer->setObjectName("Evenement_PasTitrer");
    Evenement_Ouverture_Label1 = Etiquette("Evenement_Ouverture_Label1", "Commandes d'ouverture :");
    Evenement_Ouverture_Label2 = Etiquette("Evenement_Ouverture_Label2",
                                           "(liste de commandes \xE0 ex\xE9"
                                           "cuter lors de la d\xE9tection dans la "
                                           "source de titrage du texte d\xE9"
                                           "clencheur) ",
                                           Style::ItaliqueRepliee);
    Evenement_Ouverture = new BoiteCommandes;
    Evenement_Ouverture->setObjectName("Evenement_Ouverture");
    Evenement_Fermeture_Label1 = Etiquette("Evenement_Fermeture_Label1", "Commandes de fermeture :");
    Evenement_Fermeture_Label2 = Etiquette("Evenement_Fermeture_Label2",
                                           "(liste de commandes \xE0 ex\xE9"
                                           "cuter lorsque le texte d\xE9"
                                           "clencheur "
                                           "n'est plus d\xE9tect\xE9 dans la source de titrage) ",
                                           Style::ItaliqueRepliee);
    Evenement_Fermeture = new BoiteCommandes;
    Evenement_Fermeture->setObjectName("Evenement_Fermeture");
}

void PageAction::Disposer() {
    auto* grille = new QGridLayout(panneau());
    grille->addWidget(Evenement_Texte_Label1, 0, 0);
    grille->addWidget(Evenement_Texte_Label2, 0, 1);
    grille->addWidget(Evenement_Led, 0, 2, Qt::AlignRight);
    grille->addWidget(Evenement_Texte, 1, 0, 1, 3);
    grille->addWidget(Evenement_PasTitrer, 2, 0, 1, 3);
    grille->addWidget(Evenement_Ouverture_Label1, 3, 0, 1, 3);
    grille->addWidget(Evenement_Ouverture_Label2, 4, 0, 1, 3);
    grille->addWidget(Evenement_Ouverture, 5, 0, 1, 3);
    grille->addWidget(Evenement_Fermeture_Label1, 6, 0, 1, 3);
    grille->addWidget(Evenement_Fermeture_Label2, 7, 0, 1, 3);
    grille->addWidget(Evenement_Fermeture, 8, 0, 1, 3);
    grille->setColumnStretch(1, 1);
}

void PageAction::Relier() {
    connect(&evenement_, &TEvenement::changed, this, &PageAction::Afficher);
    connect(Evenement_Led, &TComLed::clicked, this, [this] { guarded([this] { evenement_.Evenement_LedClick(); }); });
    connect(Evenement_Texte, &QLineEdit::textEdited, this, [this](const QString& texte) {
        guarded([&] {
            evenement_.Evenement_Texte = cp1252::fromUnicode(texte);
            evenement_.Evenement_TexteChange();
        });
    });
    connect(Evenement_PasTitrer, &QCheckBox::clicked, this, [this](bool coche) {
        guarded([&] {
            evenement_.Evenement_PasTitrer = coche;
            evenement_.Evenement_TexteChange();
        });
    });
    connect(Evenement_Ouverture, &BoiteCommandes::edited, this, [this](const QList<QByteArray>& lignes) {
        guarded([&] { evenement_.Evenement_OuvertureChange(lignes); });
    });
    connect(Evenement_Fermeture, &BoiteCommandes::edited, this, [this](const QList<QByteArray>& lignes) {
        guarded([&] { evenement_.Evenement_FermetureChange(lignes); });
    });
}

// The program's values (restore): shown without running the handlers.
void PageAction::Afficher() {
    const QString texte = cp1252::toUnicode(evenement_.Evenement_Texte);
    if (Evenement_Texte->text() != texte) Evenement_Texte->setText(texte);
    Evenement_PasTitrer->setChecked(evenement_.Evenement_PasTitrer);
    if (Evenement_Ouverture->Lignes() != evenement_.Evenement_Ouverture)
        Evenement_Ouverture->SetLignes(evenement_.Evenement_Ouverture);
    if (Evenement_Fermeture->Lignes() != evenement_.Evenement_Fermeture)
        Evenement_Fermeture->SetLignes(evenement_.Evenement_Fermeture);
}
