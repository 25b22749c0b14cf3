#pragma once
// Page "Commandes": free command lines sent on demand with "Envoyer". The page only binds its controls to the
// batch (PageAmorcageState), which holds the list and does the work.

#include "ui/widgets/panelpage.h"

class CommandListBox;
class QLabel;
class QToolButton;
class PageAmorcageState;

class PageAmorcage : public PanelPage {
    Q_OBJECT
public:
    // batch must outlive the page.
    explicit PageAmorcage(PageAmorcageState& batch, QWidget* parent = nullptr);

    CommandListBox* Commandes_Memo;
    QToolButton* Commandes_Envoyer;
    QLabel* Commandes_Infos;

private:
    void CreateControls();
    void Wire();
    void Refresh();

    PageAmorcageState& batch_;
};

// The hourglass for the whole application: shown (true) or taken away (false).
void SetBusyCursor(bool show);
