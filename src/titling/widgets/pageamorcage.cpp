/*
 * Builds the command-batch page, with a command list box, a send button and a framed hint, bound
 * to a PageAmorcageState. Edits of the list go to Commandes_MemoEdit and the button goes to
 * Commandes_EnvoyerClick. The state's changed signal runs Refresh, which shows the state's list
 * and enables the button from SendEnabled. The constructor also installs SetBusyCursor as the
 * state's Hourglass.
 */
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

// Qt stacks override cursors, so each call with true must be matched by one call with false to
// bring the normal cursor back.
void SetBusyCursor(bool show) {
    if (show)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

PageAmorcage::PageAmorcage(PageAmorcageState& batch, QWidget* parent) : PanelPage(parent), batch_(batch) {
    setObjectName("PageAmorcage");
    batch_.Hourglass = SetBusyCursor;
    CreateControls();
    Refresh();
    Wire();
}

void PageAmorcage::CreateControls() {
    Commandes_Memo = new CommandListBox;
    Commandes_Memo->setObjectName("Commandes_Memo");
    Commandes_Envoyer = new QToolButton;
    Commandes_Envoyer->setObjectName("Commandes_Envoyer");
    Commandes_Envoyer->setText("Envoyer");
    Commandes_Envoyer->setAutoRaise(true);
    // One icon: Qt draws its greyed form while the button is disabled.
    Commandes_Envoyer->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    Commandes_Envoyer->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Commandes_Infos = MakeLabel("Commandes_Infos",
                                "Entrez une liste de commandes \xE0 transmettre sur le port COM lorsque vous cliquez "
                                "sur le bouton d'envoi. 1 ligne = 1 commande",
                                LabelLook::ItalicWrapped);
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    auto* inFrame = new QVBoxLayout(frame);
    inFrame->addWidget(Commandes_Infos);

    auto* column = new QVBoxLayout(panel());
    // The list takes all the extra height, and the button sits under it at the right.
    column->addWidget(Commandes_Memo, 1);
    column->addWidget(Commandes_Envoyer, 0, Qt::AlignRight);
    column->addWidget(frame);
}

void PageAmorcage::Wire() {
    connect(&batch_, &PageAmorcageState::changed, this, &PageAmorcage::Refresh);
    connect(Commandes_Memo, &CommandListBox::edited, this,
            [this](const QList<QByteArray>& lines) { guarded([&] { batch_.Commandes_MemoEdit(lines); }); });
    connect(Commandes_Envoyer, &QToolButton::clicked, this,
            [this] { guarded([this] { batch_.Commandes_EnvoyerClick(); }); });
}

void PageAmorcage::Refresh() {
    // Comparing first avoids resetting a list that already shows the state's lines, such as the
    // one just typed. SetLines emits no edited.
    if (Commandes_Memo->Lines() != batch_.Commandes_Memo) Commandes_Memo->SetLines(batch_.Commandes_Memo);
    // The button follows SendEnabled on every change of the state.
    Commandes_Envoyer->setEnabled(batch_.SendEnabled());
}
