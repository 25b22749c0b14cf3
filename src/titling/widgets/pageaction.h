#pragma once
// Page "Evénement": the trigger text, its indicator and its opening and closing commands. The page only binds
// its controls to the trigger-text event (PageActionState), which holds the values and does the work.

#include "ui/widgets/panelpage.h"

class CommandListBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class TComLed;
class PageActionState;

class PageAction : public PanelPage {
    Q_OBJECT
public:
    // event must outlive the page.
    explicit PageAction(PageActionState& event, QWidget* parent = nullptr);

    QLabel* Evenement_Texte_Label1;
    QLabel* Evenement_Texte_Label2;
    TComLed* Evenement_Led;
    QLineEdit* Evenement_Texte;
    QCheckBox* Evenement_PasTitrer;
    QLabel* Evenement_Ouverture_Label1;
    QLabel* Evenement_Ouverture_Label2;
    CommandListBox* Evenement_Ouverture;
    QLabel* Evenement_Fermeture_Label1;
    QLabel* Evenement_Fermeture_Label2;
    CommandListBox* Evenement_Fermeture;

private:
    void CreateControls();
    void LayOut();
    void Wire();
    void Refresh();

    PageActionState& event_;
};
