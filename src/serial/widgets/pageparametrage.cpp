#include "serial/widgets/pageparametrage.h"

#include "core/apperror.h"
#include "core/captions.h"
#include "core/cp1252.h"
#include "core/text.h"
#include "serial/pageparametragestate.h"
#include "serial/widgets/clickablelabel.h"
#include "serial/widgets/tcomcombobox.h"
#include "serial/widgets/tcomled.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>

namespace {

// Stored colour value 14607076, blue-green-red order.
const QColor kGrisClair(228, 226, 222);

QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QLabel* etiquette(const char* nom, const char* texte, QWidget* parent) {
    auto* l = new QLabel(u(texte), parent);
    l->setObjectName(nom);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

EtiquetteCliquable* cliquable(const char* nom, const char* texte, QWidget* parent) {
    auto* l = new EtiquetteCliquable(u(texte), parent);
    l->setObjectName(nom);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Entry fields: blue text; read-only fields and lists: light grey background.
void colorer(QWidget* w, bool fondGris) {
    QPalette p = w->palette();
    p.setColor(QPalette::Text, Qt::blue);
    if (fondGris) {
        p.setColor(QPalette::Base, kGrisClair);
        p.setColor(QPalette::Button, kGrisClair);
    }
    w->setPalette(p);
}

// Captions that come from outside (answers, errors) must not widen the window.
QLabel* petiteEtiquette(const char* nom, const QString& texte, QWidget* parent) {
    auto* l = new QLabel(texte, parent);
    l->setObjectName(nom);
    QFont f = l->font();
    f.setPixelSize(11);
    f.setItalic(true);
    l->setFont(f);
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QSpinBox* curseur(const char* nomCurseur, const char* nomBoite, int min, int max, QWidget* parent) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(nomCurseur);
    s->setRange(min, max);
    s->setSingleStep(PortPage::Pas);
    // The spinner's own box shows the value and takes no typing: only the arrows change it.
    auto* boite = s->findChild<QLineEdit*>();
    boite->setObjectName(nomBoite);
    boite->setReadOnly(true);
    boite->setMaxLength(5);
    colorer(s, true);
    return s;
}

} // namespace

PageParametrage::PageParametrage(QWidget* parent) : PagePanneau(parent) {
    setObjectName("PageParametrage");
}

void PageParametrage::Lier(PortPage& page) {
    page_ = &page;
    creerControles();
    disposer();
    relier();
    if (!erreurSansPage_.isEmpty()) page_->Com_Erreur = erreurSansPage_;
    afficher();
}

void PageParametrage::creerControles() {
    QWidget* p = panneau();
    Commande_Label = etiquette("Commande_Label", "Commande de titrage :", p);
    Com_Commande = new QLineEdit(cp1252::toUnicode(page_->Com_Commande), p);
    Com_Commande->setObjectName("Com_Commande");
    Com_Commande->setMaxLength(64);
    colorer(Com_Commande, false);

    Panel1 = new QFrame(p);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    Com_Etat = cliquable("Com_Etat", "", Panel1);
    Com_Etat->setAlignment(Qt::AlignCenter);
    QFont gras = Com_Etat->font();
    gras.setBold(true);
    Com_Etat->setFont(gras);
    Com_Led = new TComLed(&page_->Com_Led, Panel1);
    Com_Led->setObjectName("Com_Led");
    Com_Led->SetKind(lkGreenLight);
    Com_Led->setFixedSize(77, 22);

    const std::tuple<TComComboBox**, ComSettingList*, const char*, QLabel**, const char*, const char*> listes[] = {
        {&Com_Port, &page_->Com_Port, "Com_Port", &Com_Port_Label, "Com_Port_Label", "Port :"},
        {&Com_Bps, &page_->Com_Bps, "Com_Bps", &Com_Bps_Label, "Com_Bps_Label", "Bits par seconde :"},
        {&Com_Bits, &page_->Com_Bits, "Com_Bits", &Com_Bits_Label, "Com_Bits_Label", "Bits de données :"},
        {&Com_Parite, &page_->Com_Parite, "Com_Parite", &Com_Parite_Label, "Com_Parite_Label", "Parité :"},
        {&Com_BitArret, &page_->Com_BitArret, "Com_BitArret", &Com_BitArret_Label, "Com_BitArret_Label",
         "Bits d'arrêt :"},
        {&Com_Flux, &page_->Com_Flux, "Com_Flux", &Com_Flux_Label, "Com_Flux_Label", "Contrôle de flux :"}};
    for (const auto& [liste, comportement, nom, label, nomLabel, texte] : listes) {
        *liste = new TComComboBox(comportement, p);
        (*liste)->setObjectName(nom);
        colorer(*liste, true);
        *label = etiquette(nomLabel, texte, p);
    }

    Com_Retard_Label = etiquette("Com_Retard_Label", "Délai avant envoi :", p);
    Com_Retard_Position = curseur("Com_Retard_Position", "Com_Retard", PortPage::RetardMin, PortPage::RetardMax, p);
    Com_Retard = Com_Retard_Position->findChild<QLineEdit*>("Com_Retard");
    for (QWidget* w : {static_cast<QWidget*>(Com_Retard_Label), static_cast<QWidget*>(Com_Retard),
                       static_cast<QWidget*>(Com_Retard_Position)})
        w->setToolTip(u("Délai en millisecondes avant d'envoyer chaque commande"));
    Com_Delai_Label = etiquette("Com_Delai_Label", "Délai réponse :", p);
    Com_Delai_Position = curseur("Com_Delai_Position", "Com_Delai", PortPage::DelaiMin, PortPage::DelaiMax, p);
    Com_Delai = Com_Delai_Position->findChild<QLineEdit*>("Com_Delai");
    for (QWidget* w : {static_cast<QWidget*>(Com_Delai_Label), static_cast<QWidget*>(Com_Delai),
                       static_cast<QWidget*>(Com_Delai_Position)})
        w->setToolTip(u("Temps maximum d'attente pour la réponse."));
    Com_Delai_Desactiver = new QCheckBox(p);
    Com_Delai_Desactiver->setObjectName("Com_Delai_Desactiver");
    Com_Delai_Desactiver_Label = cliquable("Com_Delai_Desactiver_Label", "Désactiver", p);
    Com_Delai_Desactiver_Label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    Com_Erreur_Label = cliquable("Com_Erreur_Label", "Dernière erreur :", p);
    const QString indefini = cp1252::toUnicode(QByteArray(captions::Undefined) + ' ');
    Com_Erreur = petiteEtiquette("Com_Erreur", u("(aucune) "), p);
    Com_Text_Label = cliquable("Com_Text_Label", "Titre transmis au RDS :", p);
    Com_Text = petiteEtiquette("Com_Text", indefini, p);
    Com_PS_Label = cliquable("Com_PS_Label", "Titre émis par le RDS :", p);
    Com_PS = petiteEtiquette("Com_PS", indefini, p);

    Requete_Label = etiquette("Requete_Label", "Requête :", p);
    Requete = new QLineEdit(p);
    Requete->setObjectName("Requete");
    colorer(Requete, false);
    Requete_Demander = new QToolButton(p);
    Requete_Demander->setObjectName("Requete_Demander");
    Requete_Demander->setAutoRaise(true);
    Requete_Demander->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    Requete_Demander->setEnabled(false);
    Reponse_Label = etiquette("Reponse_Label", "Réponse :", p);
    Reponse = new QLineEdit(p);
    Reponse->setObjectName("Reponse");
    Reponse->setReadOnly(true);
    Reponse->setMaxLength(1 << 20); // answers are shown whole, however long
    colorer(Reponse, true);
}

void PageParametrage::disposer() {
    auto* grille = new QGridLayout(panneau());
    grille->setContentsMargins(8, 8, 8, 8);
    grille->setVerticalSpacing(5);
    grille->setColumnStretch(1, 1);
    grille->setColumnStretch(3, 1);
    auto* etat = new QHBoxLayout(Panel1);
    etat->setContentsMargins(4, 1, 4, 1);
    etat->addWidget(Com_Etat, 1);
    etat->addWidget(Com_Led);
    grille->addWidget(Commande_Label, 0, 0);
    grille->addWidget(Com_Commande, 0, 1);
    grille->addWidget(Panel1, 0, 2, 1, 2);
    const QWidget* rangs[][4] = {{Com_Port_Label, Com_Port, Com_Bps_Label, Com_Bps},
                                 {Com_Bits_Label, Com_Bits, Com_Parite_Label, Com_Parite},
                                 {Com_BitArret_Label, Com_BitArret, Com_Flux_Label, Com_Flux}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            grille->addWidget(const_cast<QWidget*>(rangs[r][c]), r + 1, c);
    // The window is 488 pixels wide: the lists may be narrower than their longest entry (the open list
    // shows it whole).
    for (QComboBox* liste : {Com_Port, Com_Bps, Com_Bits, Com_Parite, Com_BitArret, Com_Flux}) {
        liste->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        liste->setMinimumContentsLength(6);
    }
    Com_Commande->setMinimumWidth(60);
    grille->addWidget(Com_Retard_Label, 4, 0);
    grille->addWidget(Com_Retard_Position, 4, 1);
    grille->addWidget(Com_Delai_Label, 4, 2);
    grille->addWidget(Com_Delai_Position, 4, 3);
    auto* desactiver = new QHBoxLayout;
    desactiver->setSpacing(4);
    desactiver->addWidget(Com_Delai_Desactiver);
    desactiver->addWidget(Com_Delai_Desactiver_Label, 1);
    grille->addLayout(desactiver, 5, 3);
    const std::pair<QLabel*, QLabel*> lignes[] = {
        {Com_Erreur_Label, Com_Erreur}, {Com_Text_Label, Com_Text}, {Com_PS_Label, Com_PS}};
    int rang = 6;
    for (const auto& [label, valeur] : lignes) {
        grille->addWidget(label, rang, 0);
        grille->addWidget(valeur, rang++, 1, 1, 3);
    }
    auto* Bevel1 = new QFrame(panneau());
    Bevel1->setObjectName("Bevel1");
    Bevel1->setFrameShape(QFrame::StyledPanel);
    auto* requete = new QGridLayout(Bevel1);
    requete->addWidget(Requete_Label, 0, 0);
    requete->addWidget(Requete, 0, 1);
    requete->addWidget(Requete_Demander, 0, 2);
    requete->addWidget(Reponse_Label, 1, 0);
    requete->addWidget(Reponse, 1, 1, 1, 2);
    grille->addWidget(Bevel1, rang++, 0, 1, 4);
    grille->setRowStretch(rang, 1);
}
