/*
 * Builds the trigger-text page and ties it to a PageActionState both ways. The user's edits to the
 * trigger text, the checkbox and the two command lists are written into the state and passed to
 * its handlers. The state's changed signal runs Refresh, which shows the state's values. Refresh
 * uses setText, setChecked and SetLines, none of which emits the user-only signals the page
 * listens to, so restoring values never runs the handlers again.
 */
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

PageAction::PageAction(PageActionState& event, QWidget* parent) : PanelPage(parent), event_(event) {
    setObjectName("PageAction");
    // The controls must exist before LayOut places them and Refresh fills them. Refresh runs
    // before Wire connects anything.
    CreateControls();
    LayOut();
    Refresh();
    Wire();
}

void PageAction::CreateControls() {
    Evenement_Texte_Label1 = MakeLabel("Evenement_Texte_Label1", "Texte d\xE9"
                                                                 "clencheur :");
    Evenement_Texte_Label2 = MakeLabel("Evenement_Texte_Label2", "(sensible \xE0 la casse) ", LabelLook::SmallItalic);
    // The LED widget is built on the state's own Evenement_Led indicator, which is one reason
    // event must outlive the page.
    Evenement_Led = new TComLed(&event_.Evenement_Led);
    Evenement_Led->setObjectName("Evenement_Led");
    Evenement_Led->SetKind(lkGreenLight);
    Evenement_Texte = new QLineEdit;
    Evenement_Texte->setObjectName("Evenement_Texte");
    Evenement_PasTitrer = new QCheckBox(cp1252::toUnicode("Ne pas titrer lors de la d\xE9tection"));
    Evenement_PasTitrer->setObjectName("Evenement_PasTitrer");
    Evenement_Ouverture_Label1 = MakeLabel("Evenement_Ouverture_Label1", "Commandes d'ouverture :");
    Evenement_Ouverture_Label2 = MakeLabel("Evenement_Ouverture_Label2",
                                           "(liste de commandes \xE0 ex\xE9"
                                           "cuter lors de la d\xE9tection dans la "
                                           "source de titrage du texte d\xE9"
                                           "clencheur) ",
                                           LabelLook::ItalicWrapped);
    Evenement_Ouverture = new CommandListBox;
    Evenement_Ouverture->setObjectName("Evenement_Ouverture");
    Evenement_Fermeture_Label1 = MakeLabel("Evenement_Fermeture_Label1", "Commandes de fermeture :");
    Evenement_Fermeture_Label2 = MakeLabel("Evenement_Fermeture_Label2",
                                           "(liste de commandes \xE0 ex\xE9"
                                           "cuter lorsque le texte d\xE9"
                                           "clencheur "
                                           "n'est plus d\xE9tect\xE9 dans la source de titrage) ",
                                           LabelLook::ItalicWrapped);
    Evenement_Fermeture = new CommandListBox;
    Evenement_Fermeture->setObjectName("Evenement_Fermeture");
}

void PageAction::LayOut() {
    // Column 1 stretches, so the small italic note takes the slack and the LED stays at the right
    // edge. Every row from 1 on spans all three columns.
    auto* grid = new QGridLayout(panel());
    grid->addWidget(Evenement_Texte_Label1, 0, 0);
    grid->addWidget(Evenement_Texte_Label2, 0, 1);
    grid->addWidget(Evenement_Led, 0, 2, Qt::AlignRight);
    grid->addWidget(Evenement_Texte, 1, 0, 1, 3);
    grid->addWidget(Evenement_PasTitrer, 2, 0, 1, 3);
    grid->addWidget(Evenement_Ouverture_Label1, 3, 0, 1, 3);
    grid->addWidget(Evenement_Ouverture_Label2, 4, 0, 1, 3);
    grid->addWidget(Evenement_Ouverture, 5, 0, 1, 3);
    grid->addWidget(Evenement_Fermeture_Label1, 6, 0, 1, 3);
    grid->addWidget(Evenement_Fermeture_Label2, 7, 0, 1, 3);
    grid->addWidget(Evenement_Fermeture, 8, 0, 1, 3);
    grid->setColumnStretch(1, 1);
}

void PageAction::Wire() {
    // Refresh runs on every change of the state, including changes caused by the page's own
    // handlers.
    connect(&event_, &PageActionState::changed, this, &PageAction::Refresh);
    connect(Evenement_Led, &TComLed::clicked, this, [this] { guarded([this] { event_.Evenement_LedClick(); }); });
    // The state's text field is written before Evenement_TexteChange is called, and the text is
    // converted to Windows-1252 on the way.
    connect(Evenement_Texte, &QLineEdit::textEdited, this, [this](const QString& text) {
        guarded([&] {
            event_.Evenement_Texte = cp1252::fromUnicode(text);
            event_.Evenement_TexteChange();
        });
    });
    // clicked comes only from the user, not from Refresh's setChecked. The checkbox goes through
    // the same Evenement_TexteChange handler as the text.
    connect(Evenement_PasTitrer, &QCheckBox::clicked, this, [this](bool checked) {
        guarded([&] {
            event_.Evenement_PasTitrer = checked;
            event_.Evenement_TexteChange();
        });
    });
    // The lines arrive already limited to MaxLength and converted to Windows-1252 by
    // CommandListBox.
    connect(Evenement_Ouverture, &CommandListBox::edited, this,
            [this](const QList<QByteArray>& lines) { guarded([&] { event_.Evenement_OuvertureChange(lines); }); });
    connect(Evenement_Fermeture, &CommandListBox::edited, this,
            [this](const QList<QByteArray>& lines) { guarded([&] { event_.Evenement_FermetureChange(lines); }); });
}

// The program's values (restore): shown without running the handlers.
void PageAction::Refresh() {
    const QString text = cp1252::toUnicode(event_.Evenement_Texte);
    // Writing only a differing text keeps the cursor of the box being typed in when Refresh runs
    // because of that very edit.
    if (Evenement_Texte->text() != text) Evenement_Texte->setText(text);
    Evenement_PasTitrer->setChecked(event_.Evenement_PasTitrer);
    // Comparing first leaves an unchanged list, and its cursor, alone. SetLines emits no edited,
    // so restoring a list does not reach the state's handlers.
    if (Evenement_Ouverture->Lines() != event_.Evenement_Ouverture)
        Evenement_Ouverture->SetLines(event_.Evenement_Ouverture);
    if (Evenement_Fermeture->Lines() != event_.Evenement_Fermeture)
        Evenement_Fermeture->SetLines(event_.Evenement_Fermeture);
}
