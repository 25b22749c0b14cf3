#include "titling/widgets/pageamorcage.h"

#include "core/apperror.h"
#include "core/cp1252.h"
#include "titling/pageamorcagestate.h"
#include "titling/widgets/commandlistbox.h"
#include "titling/widgets/page_labels.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

void SablierApplication(bool montrer) {
    if (montrer)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

PageAmorcage::PageAmorcage(TAmorcage& amorcage, QWidget* parent) : PagePanneau(parent), amorcage_(amorcage) {
    setObjectName("PageAmorcage");
    amorcage_.Sablier = SablierApplication;
    CreerControles();
    Afficher();
    Relier();
}

void PageAmorcage::CreerControles() {
    Commandes_Memo = new BoiteCommandes;
    Commandes_Memo->setObjectName("Commandes_Memo");
    Commandes_Envoyer = new QToolButton;
    Commandes_Envoyer->setObjectName("Commandes_Envoyer");
    Commandes_Envoyer->setText("Envoyer");
    Commandes_Envoyer->setAutoRaise(true);
    // One icon: Qt draws its greyed form while the button is disabled.
    Commandes_Envoyer->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    Commandes_Envoyer->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Commandes_Infos = Etiquette("Commandes_Infos",
                                "Entrez une liste de commandes \xE0 transmettre sur le port COM lorsque vous cliquez "
                                "sur le bouton d'envoi. 1 ligne = 1 commande",
                                Style::ItaliqueRepliee);
    auto* cadre = new QFrame;
    cadre->setFrameShape(QFrame::StyledPanel);
    auto* dansCadre = new QVBoxLayout(cadre);
    dansCadre->addWidget(Commandes_Infos);

    auto* colonne = new QVBoxLayout(panneau());
    colonne->addWidget(Commandes_Memo, 1);
    colonne->addWidget(Commandes_Envoyer, 0, Qt::AlignRight);
    colonne->addWidget(cadre);
}

void PageAmorcage::Relier() {
    connect(&amorcage_, &TAmorcage::changed, this, &PageAmorcage::Afficher);
    connect(Commandes_Memo, &BoiteCommandes::edited, this,
            [this](const QList<QByteArray>& lignes) { guarded([&] { amorcage_.Commandes_MemoEdit(lignes); }); });
    connect(Commandes_Envoyer, &QToolButton::clicked, this,
            [this] { guarded([this] { amorcage_.Commandes_EnvoyerClick(); }); });
}

void PageAmorcage::Afficher() {
    if (Commandes_Memo->Lignes() != amorcage_.Commandes_Memo) Commandes_Memo->SetLignes(amorcage_.Commandes_Memo);
    Commandes_Envoyer->setEnabled(amorcage_.EnvoyerActif());
}
