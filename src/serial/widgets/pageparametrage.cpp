/*
 * Builds the "Port COM" page on a PageParametrageState: Bind creates the controls from the state's
 * values and setting lists, lays them out, wires them, then refreshes. Every control is a named
 * member, and helpers give labels, lists and spinners their alignment, colours and fonts. Bind
 * must run once, before the page is used, because every builder reads page_.
 */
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
const QColor kLightGrey(228, 226, 222);

QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Right-aligned so each caption sits against the field that follows it in the grid.
QLabel* makeLabel(const char* name, const char* text, QWidget* parent) {
    auto* l = new QLabel(u(text), parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

ClickableLabel* clickable(const char* name, const char* text, QWidget* parent) {
    auto* l = new ClickableLabel(u(text), parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Entry fields: blue text; read-only fields and lists: light grey background.
void colour(QWidget* w, bool greyBackground) {
    QPalette p = w->palette();
    p.setColor(QPalette::Text, Qt::blue);
    if (greyBackground) {
        p.setColor(QPalette::Base, kLightGrey);
        p.setColor(QPalette::Button, kLightGrey);
    }
    w->setPalette(p);
}

// Captions that come from outside (answers, errors) must not widen the window.
QLabel* smallLabel(const char* name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setPixelSize(11);
    f.setItalic(true);
    l->setFont(f);
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// The inner QLineEdit is the one every QAbstractSpinBox holds. It is renamed so it can be found
// again by name, and limited to 5 characters; the step comes from the page state.
QSpinBox* makeSpinBox(const char* spinBoxName, const char* boxName, int min, int max, QWidget* parent) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(spinBoxName);
    s->setRange(min, max);
    s->setSingleStep(PageParametrageState::Step);
    // The spinner's own box shows the value and takes no typing: only the arrows change it.
    auto* box = s->findChild<QLineEdit*>();
    box->setObjectName(boxName);
    box->setReadOnly(true);
    box->setMaxLength(5);
    colour(s, true);
    return s;
}

} // namespace

PageParametrage::PageParametrage(QWidget* parent) : PanelPage(parent) {
    setObjectName("PageParametrage");
}

void PageParametrage::Bind(PageParametrageState& page) {
    page_ = &page;
    // Order matters: the controls must exist before layOut places them and before wire connects
    // them.
    createControls();
    layOut();
    wire();
    // An error recorded before the state was bound is handed to it, so refresh shows it.
    if (!errorWithoutPage_.isEmpty()) page_->Com_Erreur = errorWithoutPage_;
    refresh();
}

void PageParametrage::createControls() {
    QWidget* p = panel();
    Commande_Label = makeLabel("Commande_Label", "Commande de titrage :", p);
    Com_Commande = new QLineEdit(cp1252::toUnicode(page_->Com_Commande), p);
    Com_Commande->setObjectName("Com_Commande");
    Com_Commande->setMaxLength(64);
    colour(Com_Commande, false);

    Panel1 = new QFrame(p);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    Com_Etat = clickable("Com_Etat", "", Panel1);
    Com_Etat->setAlignment(Qt::AlignCenter);
    QFont bold = Com_Etat->font();
    bold.setBold(true);
    Com_Etat->setFont(bold);
    // The indicator reads the state's Com_Led, so it must not outlive page_.
    Com_Led = new TComLed(&page_->Com_Led, Panel1);
    Com_Led->setObjectName("Com_Led");
    Com_Led->SetKind(lkGreenLight);
    Com_Led->setFixedSize(77, 22);
    // The state and the indicator open and close the port: they say so to the eye and the pointer.
    for (QWidget* bascule : std::initializer_list<QWidget*>{Com_Etat, Com_Led}) {
        bascule->setCursor(Qt::PointingHandCursor);
        bascule->setToolTip(u("Cliquez pour ouvrir ou fermer le port"));
    }

    // Each row gives a list member, the state's setting list that drives it, the list's name, and
    // its caption label with that label's name and text.
    const std::tuple<TComComboBox**, ComSettingList*, const char*, QLabel**, const char*, const char*> lists[] = {
        {&Com_Port, &page_->Com_Port, "Com_Port", &Com_Port_Label, "Com_Port_Label", "Port :"},
        {&Com_Bps, &page_->Com_Bps, "Com_Bps", &Com_Bps_Label, "Com_Bps_Label", "Bits par seconde :"},
        {&Com_Bits, &page_->Com_Bits, "Com_Bits", &Com_Bits_Label, "Com_Bits_Label", "Bits de données :"},
        {&Com_Parite, &page_->Com_Parite, "Com_Parite", &Com_Parite_Label, "Com_Parite_Label", "Parité :"},
        {&Com_BitArret, &page_->Com_BitArret, "Com_BitArret", &Com_BitArret_Label, "Com_BitArret_Label",
         "Bits d'arrêt :"},
        {&Com_Flux, &page_->Com_Flux, "Com_Flux", &Com_Flux_Label, "Com_Flux_Label", "Contrôle de flux :"}};
    for (const auto& [list, behaviour, name, label, labelName, text] : lists) {
        *list = new TComComboBox(behaviour, p);
        (*list)->setObjectName(name);
        colour(*list, true);
        *label = makeLabel(labelName, text, p);
    }
    // Bridges and devices outside the list are typed in: the box takes a path confirmed with Enter.
    Com_Port->AcceptTypedEntries([this](const QByteArray& typed) { page_->Com_PortTyped(typed); });
    Com_Port->setToolTip(u("Choisissez un port, ou tapez le chemin d'un périphérique puis Entrée"));

    Com_Retard_Label = makeLabel("Com_Retard_Label", "Délai avant envoi :", p);
    Com_Retard_Position = makeSpinBox("Com_Retard_Position", "Com_Retard", PageParametrageState::SendDelayMin,
                                      PageParametrageState::SendDelayMax, p);
    // Found again by the name makeSpinBox gave it; the same holds for Com_Delai below.
    Com_Retard = Com_Retard_Position->findChild<QLineEdit*>("Com_Retard");
    for (QWidget* w : {static_cast<QWidget*>(Com_Retard_Label), static_cast<QWidget*>(Com_Retard),
                       static_cast<QWidget*>(Com_Retard_Position)})
        w->setToolTip(u("Délai en millisecondes avant d'envoyer chaque commande"));
    Com_Delai_Label = makeLabel("Com_Delai_Label", "Délai réponse :", p);
    Com_Delai_Position = makeSpinBox("Com_Delai_Position", "Com_Delai", PageParametrageState::ResponseTimeoutMin,
                                     PageParametrageState::ResponseTimeoutMax, p);
    Com_Delai = Com_Delai_Position->findChild<QLineEdit*>("Com_Delai");
    for (QWidget* w : {static_cast<QWidget*>(Com_Delai_Label), static_cast<QWidget*>(Com_Delai),
                       static_cast<QWidget*>(Com_Delai_Position)})
        w->setToolTip(u("Temps maximum d'attente pour la réponse."));
    Com_Delai_Desactiver = new QCheckBox(p);
    Com_Delai_Desactiver->setObjectName("Com_Delai_Desactiver");
    Com_Delai_Desactiver_Label = clickable("Com_Delai_Desactiver_Label", "Désactiver", p);
    Com_Delai_Desactiver_Label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    Com_Erreur_Label = clickable("Com_Erreur_Label", "Dernière erreur :", p);
    // Text and PS start with the undefined caption followed by a space, in the same form as
    // "(aucune) ".
    const QString undefined = cp1252::toUnicode(QByteArray(captions::Undefined) + ' ');
    Com_Erreur = smallLabel("Com_Erreur", u("(aucune) "), p);
    // The cause of an error and what to do about it are read on the page: the line wraps rather than cuts.
    Com_Erreur->setWordWrap(true);
    // Ignored across so that it never widens the window, Minimum down so that wrapped lines can
    // make the row taller.
    Com_Erreur->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    Com_Text_Label = clickable("Com_Text_Label", "Titre transmis au RDS :", p);
    Com_Text = smallLabel("Com_Text", undefined, p);
    Com_PS_Label = clickable("Com_PS_Label", "Titre émis par le RDS :", p);
    Com_PS = smallLabel("Com_PS", undefined, p);

    Requete_Label = makeLabel("Requete_Label", "Requête :", p);
    Requete = new QLineEdit(p);
    Requete->setObjectName("Requete");
    colour(Requete, false);
    Requete_Demander = new QToolButton(p);
    Requete_Demander->setObjectName("Requete_Demander");
    Requete_Demander->setAutoRaise(true);
    Requete_Demander->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    Requete_Demander->setEnabled(false);
    Reponse_Label = makeLabel("Reponse_Label", "Réponse :", p);
    Reponse = new QLineEdit(p);
    Reponse->setObjectName("Reponse");
    Reponse->setReadOnly(true);
    // 1 << 20 is 1048576 characters.
    Reponse->setMaxLength(1 << 20); // answers are shown whole, however long
    colour(Reponse, true);
}

void PageParametrage::layOut() {
    // Four columns, and the two field columns (1 and 3) take the extra width.
    auto* grid = new QGridLayout(panel());
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setVerticalSpacing(5);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    auto* state = new QHBoxLayout(Panel1);
    state->setContentsMargins(4, 1, 4, 1);
    state->addWidget(Com_Etat, 1);
    state->addWidget(Com_Led);
    grid->addWidget(Commande_Label, 0, 0);
    grid->addWidget(Com_Commande, 0, 1);
    // The state panel spans columns 2 and 3 of row 0.
    grid->addWidget(Panel1, 0, 2, 1, 2);
    const QWidget* ranks[][4] = {{Com_Port_Label, Com_Port, Com_Bps_Label, Com_Bps},
                                 {Com_Bits_Label, Com_Bits, Com_Parite_Label, Com_Parite},
                                 {Com_BitArret_Label, Com_BitArret, Com_Flux_Label, Com_Flux}};
    // Lists fill rows 1 to 3, two label-and-list pairs to a row.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            grid->addWidget(const_cast<QWidget*>(ranks[r][c]), r + 1, c);
    // The window is 488 pixels wide: the lists may be narrower than their longest entry (the open list
    // shows it whole).
    for (QComboBox* list : {Com_Port, Com_Bps, Com_Bits, Com_Parite, Com_BitArret, Com_Flux}) {
        // Width comes from 6 characters plus the icon, not from the longest entry.
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setMinimumContentsLength(6);
    }
    Com_Commande->setMinimumWidth(60);
    grid->addWidget(Com_Retard_Label, 4, 0);
    grid->addWidget(Com_Retard_Position, 4, 1);
    grid->addWidget(Com_Delai_Label, 4, 2);
    grid->addWidget(Com_Delai_Position, 4, 3);
    auto* disable = new QHBoxLayout;
    disable->setSpacing(4);
    disable->addWidget(Com_Delai_Desactiver);
    disable->addWidget(Com_Delai_Desactiver_Label, 1);
    // The disable box sits under the response spinner, in row 5 column 3.
    grid->addLayout(disable, 5, 3);
    const std::pair<QLabel*, QLabel*> lines[] = {
        {Com_Erreur_Label, Com_Erreur}, {Com_Text_Label, Com_Text}, {Com_PS_Label, Com_PS}};
    // Error, text and PS take rows 6 to 8 and span columns 1 to 3; after the loop rank is 9, so
    // Bevel1 goes in row 9 and row 10 takes the remaining height.
    int rank = 6;
    for (const auto& [label, value] : lines) {
        grid->addWidget(label, rank, 0);
        grid->addWidget(value, rank++, 1, 1, 3);
    }
    auto* Bevel1 = new QFrame(panel());
    Bevel1->setObjectName("Bevel1");
    Bevel1->setFrameShape(QFrame::StyledPanel);
    auto* requete = new QGridLayout(Bevel1);
    requete->addWidget(Requete_Label, 0, 0);
    requete->addWidget(Requete, 0, 1);
    requete->addWidget(Requete_Demander, 0, 2);
    requete->addWidget(Reponse_Label, 1, 0);
    requete->addWidget(Reponse, 1, 1, 1, 2);
    grid->addWidget(Bevel1, rank++, 0, 1, 4);
    grid->setRowStretch(rank, 1);
}
