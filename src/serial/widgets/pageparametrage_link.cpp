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
const QColor kErrorColour(176, 0, 0);

// Sets bold and italic on a copy of the label's current font, so its family and size stay, then
// hands the caption to SetCaption.
void showLabel(QLabel* label, const LabelState& style) {
    QFont f = label->font();
    f.setBold(style.Bold);
    f.setItalic(style.Italic);
    label->setFont(f);
    SetCaption(label, style.Caption);
}

// Writes only when the decoded text differs, because setText moves the cursor to the end of a box
// the user may be typing in.
void showText(QLineEdit* box, const QByteArray& text) {
    const QString t = cp1252::toUnicode(text);
    if (box->text() != t) box->setText(t);
}

} // namespace

// page_ is dereferenced at once, so this may run only after a page is bound.
void PageParametrage::wire() {
    PageParametrageState& p = *page_;
    // Every entry point runs guarded: no error may cross the event loop.
    auto on = [](auto&& body) { return [body] { guarded([&] { body(); }); }; };
    connect(&p, &PageParametrageState::changed, this, [this] { refresh(); });
    // Unguarded, and skipped while refresh writes the box, so only the user's edits update
    // Com_Commande and raise Com_CommandeChange.
    connect(Com_Commande, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (refreshing_) return;
        page_->Com_Commande = cp1252::fromUnicode(text);
        emit Com_CommandeChange();
    });
    // The lamp and the state label both go to the same handler.
    connect(Com_Led, &TComLed::clicked, this, on([&p] { p.Com_LedClick(); }));
    connect(Com_Etat, &ClickableLabel::clicked, this, on([&p] { p.Com_LedClick(); }));
    for (QSpinBox* cursor : {Com_Retard_Position, Com_Delai_Position}) {
        // Both cursors share one handler, and the sender tag tells it which cursor moved.
        const PortChangeSender who = cursor == Com_Retard_Position ? PortChangeSender::Com_Retard_Position
                                                                   : PortChangeSender::Com_Delai_Position;
        connect(cursor, &QSpinBox::valueChanged, this, [this, who](int position) {
            // setValue in refresh fires valueChanged too, and refreshing_ keeps those echoes away
            // from the handler.
            if (!refreshing_) guarded([&] { page_->Com_Retard_PositionClick(who, position); });
        });
    }
    // clicked comes only from the user, never from setChecked in refresh, so no refreshing_ test
    // is needed. The new state is stored before the handler runs.
    connect(Com_Delai_Desactiver, &QCheckBox::clicked, this, [this](bool checked) {
        page_->Com_Delai_Desactiver = checked;
        guarded([this] { page_->Com_Delai_DesactiverClick(); });
    });
    connect(Com_Delai_Desactiver_Label, &ClickableLabel::clicked, this,
            on([&p] { p.Com_Delai_Desactiver_LabelClick(); }));
    connect(Com_Erreur_Label, &ClickableLabel::clicked, this, on([&p] { p.Com_Erreur_LabelClick(); }));
    connect(Com_Text_Label, &ClickableLabel::clicked, this, on([&p] { p.Com_Text_LabelClick(); }));
    connect(Com_Text_Label, &ClickableLabel::doubleClicked, this, on([&p] { p.Com_Text_LabelDblClick(); }));
    connect(Com_PS_Label, &ClickableLabel::clicked, this, on([&p] { p.Com_PS_LabelClick(); }));
    connect(Requete, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (refreshing_) return;
        page_->Requete = cp1252::fromUnicode(text);
        guarded([this] { page_->RequeteChange(true); });
    });
    // Lets eventFilter see Return and Enter in the request box before the box handles them.
    Requete->installEventFilter(this);
    connect(Requete_Demander, &QToolButton::clicked, this, on([&p] { p.Requete_DemanderClick(); }));
}

bool PageParametrage::eventFilter(QObject* object, QEvent* event) {
    if (page_ && object == Requete && event->type() == QEvent::KeyPress) {
        const int keyPressed = static_cast<QKeyEvent*>(event)->key();
        if (keyPressed == Qt::Key_Return || keyPressed == Qt::Key_Enter) {
            bool taken = false;
            guarded([&] { taken = page_->RequeteKeyPress('\r'); });
            // Returning true swallows the key. taken starts false, so the key goes on to the box
            // unless the handler claims it.
            return taken;
        }
    }
    return PanelPage::eventFilter(object, event);
}

// Shows the page's state; the controls' own change notifications are ignored meanwhile.
void PageParametrage::refresh() {
    const PageParametrageState& p = *page_;
    // Set for the whole pass, because each setText, setValue and setChecked below would otherwise
    // be handled as a user edit.
    refreshing_ = true;
    showText(Com_Commande, p.Com_Commande);
    SetCaption(Com_Etat, p.Com_Etat);
    QPalette colours = Com_Etat->palette();
    // Without an alert the label takes the page's own text colour, so it follows the current
    // palette.
    colours.setColor(QPalette::WindowText, p.Com_Etat_Alert ? kErrorColour : palette().color(QPalette::WindowText));
    Com_Etat->setPalette(colours);
    Com_Retard_Position->setValue(p.Com_Retard_Position);
    Com_Delai_Position->setValue(p.Com_Delai_Position);
    Com_Delai_Desactiver->setChecked(p.Com_Delai_Desactiver);
    // These controls are usable only while WaitForResponse is set.
    for (QWidget* w : {static_cast<QWidget*>(Com_Delai_Label), static_cast<QWidget*>(Reponse_Label),
                       static_cast<QWidget*>(Reponse), static_cast<QWidget*>(Com_PS_Label)})
        w->setEnabled(p.WaitForResponse);
    SetCaption(Com_Erreur, p.Com_Erreur);
    QPalette errorColours = Com_Erreur->palette();
    errorColours.setColor(QPalette::WindowText,
                          p.Com_Erreur_Refusal() ? kErrorColour : palette().color(QPalette::WindowText));
    Com_Erreur->setPalette(errorColours);
    Com_Erreur->setToolTip(cp1252::toUnicode(p.Com_Erreur_Hint));
    showLabel(Com_Text, p.Com_Text);
    showLabel(Com_PS, p.Com_PS);
    showText(Requete, p.Requete);
    showText(Reponse, p.Reponse);
    Requete_Demander->setEnabled(p.Requete_Demander);
    refreshing_ = false;
}

// Before Bind the text is only kept, for LastError to return. After Bind it replaces the page's
// error and clears the hint that belonged to the old error. refresh is called here to show these
// fields, which are written directly.
void PageParametrage::ShowError(const QByteArray& text) {
    if (!page_) {
        errorWithoutPage_ = text;
        return;
    }
    page_->Com_Erreur = text;
    page_->Com_Erreur_Hint.clear();
    refresh();
}

// Before Bind this overload doubles the ampersands itself, giving the label form that the other
// overload expects.
void PageParametrage::ShowError(const AppError& error) {
    if (page_)
        page_->ShowError(error);
    else
        errorWithoutPage_ = textrules::doubleAmpersands(error.Message());
}

QByteArray PageParametrage::LastError() const {
    return page_ ? page_->Com_Erreur : errorWithoutPage_;
}

QByteArray PageParametrage::ComCommandeText() const {
    return page_ ? page_->Com_Commande : QByteArray();
}

// Ignored before Bind. refresh writes the box with refreshing_ set, so the textChanged handler
// stays quiet and Com_CommandeChange is sent exactly once, here.
void PageParametrage::SetComCommandeText(const QByteArray& text) {
    if (!page_) return;
    page_->Com_Commande = text;
    refresh();
    emit Com_CommandeChange();
}
