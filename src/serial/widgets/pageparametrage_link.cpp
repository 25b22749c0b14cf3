// The port page's bindings: the user's actions go to the page's handlers, the page's state comes back here.

#include "core/apperror.h"
#include "core/cp1252.h"
#include "core/text.h"
#include "serial/pageparametragestate.h"
#include "serial/widgets/clickablelabel.h"
#include "serial/widgets/pageparametrage.h"
#include "serial/widgets/tcomled.h"
#include "ui/widgets/caption.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

namespace {

// A link lost or an encoder that answers nothing.
const QColor kCouleurErreur(176, 0, 0);

void montrerEtiquette(QLabel* label, const EtatLibelle& style) {
    QFont f = label->font();
    f.setBold(style.Bold);
    f.setItalic(style.Italic);
    label->setFont(f);
    DefinirLegende(label, style.Caption);
}

void montrerTexte(QLineEdit* boite, const QByteArray& texte) {
    const QString t = cp1252::toUnicode(texte);
    if (boite->text() != t) boite->setText(t);
}

} // namespace

void PageParametrage::relier() {
    PortPage& p = *page_;
    // Every entry point runs guarded: no error may cross the event loop.
    auto sur = [](auto&& corps) { return [corps] { guarded([&] { corps(); }); }; };
    connect(&p, &PortPage::changed, this, [this] { afficher(); });
    connect(Com_Commande, &QLineEdit::textChanged, this, [this](const QString& texte) {
        if (affichage_) return;
        page_->Com_Commande = cp1252::fromUnicode(texte);
        emit Com_CommandeChange();
    });
    connect(Com_Led, &TComLed::clicked, this, sur([&p] { p.Com_LedClick(); }));
    connect(Com_Etat, &EtiquetteCliquable::clicked, this, sur([&p] { p.Com_LedClick(); }));
    for (QSpinBox* curseur : {Com_Retard_Position, Com_Delai_Position}) {
        const PortChangeSender qui = curseur == Com_Retard_Position ? PortChangeSender::Com_Retard_Position
                                                                    : PortChangeSender::Com_Delai_Position;
        connect(curseur, &QSpinBox::valueChanged, this, [this, qui](int position) {
            if (!affichage_) guarded([&] { page_->Com_Retard_PositionClick(qui, position); });
        });
    }
    connect(Com_Delai_Desactiver, &QCheckBox::clicked, this, [this](bool coche) {
        page_->Com_Delai_Desactiver = coche;
        guarded([this] { page_->Com_Delai_DesactiverClick(); });
    });
    connect(Com_Delai_Desactiver_Label, &EtiquetteCliquable::clicked, this,
            sur([&p] { p.Com_Delai_Desactiver_LabelClick(); }));
    connect(Com_Erreur_Label, &EtiquetteCliquable::clicked, this, sur([&p] { p.Com_Erreur_LabelClick(); }));
    connect(Com_Text_Label, &EtiquetteCliquable::clicked, this, sur([&p] { p.Com_Text_LabelClick(); }));
    connect(Com_Text_Label, &EtiquetteCliquable::doubleClicked, this, sur([&p] { p.Com_Text_LabelDblClick(); }));
    connect(Com_PS_Label, &EtiquetteCliquable::clicked, this, sur([&p] { p.Com_PS_LabelClick(); }));
    connect(Requete, &QLineEdit::textChanged, this, [this](const QString& texte) {
        if (affichage_) return;
        page_->Requete = cp1252::fromUnicode(texte);
        guarded([this] { page_->RequeteChange(true); });
    });
    Requete->installEventFilter(this);
    connect(Requete_Demander, &QToolButton::clicked, this, sur([&p] { p.Requete_DemanderClick(); }));
}

bool PageParametrage::eventFilter(QObject* objet, QEvent* evenement) {
    if (page_ && objet == Requete && evenement->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent*>(evenement)->key();
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            bool prise = false;
            guarded([&] { prise = page_->RequeteKeyPress('\r'); });
            return prise;
        }
    }
    return PagePanneau::eventFilter(objet, evenement);
}

// Shows the page's state; the controls' own change notifications are ignored meanwhile.
void PageParametrage::afficher() {
    const PortPage& p = *page_;
    affichage_ = true;
    montrerTexte(Com_Commande, p.Com_Commande);
    DefinirLegende(Com_Etat, p.Com_Etat);
    QPalette couleurs = Com_Etat->palette();
    couleurs.setColor(QPalette::WindowText, p.Com_Etat_Alerte ? kCouleurErreur : palette().color(QPalette::WindowText));
    Com_Etat->setPalette(couleurs);
    Com_Retard_Position->setValue(p.Com_Retard_Position);
    Com_Delai_Position->setValue(p.Com_Delai_Position);
    Com_Delai_Desactiver->setChecked(p.Com_Delai_Desactiver);
    for (QWidget* w : {static_cast<QWidget*>(Com_Delai_Label), static_cast<QWidget*>(Reponse_Label),
                       static_cast<QWidget*>(Reponse), static_cast<QWidget*>(Com_PS_Label)})
        w->setEnabled(p.AttenteReponse);
    DefinirLegende(Com_Erreur, p.Com_Erreur);
    Com_Erreur->setToolTip(cp1252::toUnicode(p.Com_Erreur_Aide));
    montrerEtiquette(Com_Text, p.Com_Text);
    montrerEtiquette(Com_PS, p.Com_PS);
    montrerTexte(Requete, p.Requete);
    montrerTexte(Reponse, p.Reponse);
    Requete_Demander->setEnabled(p.Requete_Demander);
    affichage_ = false;
}

void PageParametrage::AfficherErreur(const QByteArray& texte) {
    if (!page_) {
        erreurSansPage_ = texte;
        return;
    }
    page_->Com_Erreur = texte;
    page_->Com_Erreur_Aide.clear();
    afficher();
}

void PageParametrage::AfficherErreur(const AppError& erreur) {
    if (page_)
        page_->AfficherErreur(erreur);
    else
        erreurSansPage_ = texte::doubleAmpersands(erreur.Message());
}

QByteArray PageParametrage::DerniereErreur() const {
    return page_ ? page_->Com_Erreur : erreurSansPage_;
}

QByteArray PageParametrage::TexteComCommande() const {
    return page_ ? page_->Com_Commande : QByteArray();
}

void PageParametrage::SetTexteComCommande(const QByteArray& texte) {
    if (!page_) return;
    page_->Com_Commande = texte;
    afficher();
    emit Com_CommandeChange();
}
