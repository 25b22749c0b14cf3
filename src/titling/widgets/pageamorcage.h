#pragma once
// Page "Commandes": free command lines sent on demand with "Envoyer". The page only binds its controls to the
// batch (TAmorcage), which holds the list and does the work.

#include "ui/widgets/panelpage.h"

class BoiteCommandes;
class QLabel;
class QToolButton;
class TAmorcage;

class PageAmorcage : public PagePanneau {
    Q_OBJECT
public:
    // amorcage must outlive the page.
    explicit PageAmorcage(TAmorcage& amorcage, QWidget* parent = nullptr);

    BoiteCommandes* Commandes_Memo;
    QToolButton* Commandes_Envoyer;
    QLabel* Commandes_Infos;

private:
    void CreerControles();
    void Relier();
    void Afficher();

    TAmorcage& amorcage_;
};

// The hourglass for the whole application: shown (true) or taken away (false).
void SablierApplication(bool montrer);
