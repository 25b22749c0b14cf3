#pragma once
// Page "Evénement": the trigger text, its indicator and its opening and closing commands. The page only binds
// its controls to the trigger-text event (TEvenement), which holds the values and does the work.

#include "ui/widgets/panelpage.h"

class BoiteCommandes;
class QCheckBox;
class QLabel;
class QLineEdit;
class TComLed;
class TEvenement;

class PageAction : public PagePanneau {
    Q_OBJECT
public:
    // evenement must outlive the page.
    explicit PageAction(TEvenement& evenement, QWidget* parent = nullptr);

    QLabel* Evenement_Texte_Label1;
    QLabel* Evenement_Texte_Label2;
    TComLed* Evenement_Led;
    QLineEdit* Evenement_Texte;
    QCheckBox* Evenement_PasTitrer;
    QLabel* Evenement_Ouverture_Label1;
    QLabel* Evenement_Ouverture_Label2;
    BoiteCommandes* Evenement_Ouverture;
    QLabel* Evenement_Fermeture_Label1;
    QLabel* Evenement_Fermeture_Label2;
    BoiteCommandes* Evenement_Fermeture;

private:
    void CreerControles();
    void Disposer();
    void Relier();
    void Afficher();

    TEvenement& evenement_;
};
