#pragma once
// Page "Annonce": the announcement file, the start and stop texts and the two indicators. The page only
// binds its controls to the announcement (PageAnnonceState), which holds the values and does the work.

#include "titling/pageannoncestate.h"
#include "ui/widgets/panelpage.h"

#include <QByteArray>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class ProgramState;
class PageAnnonceState;
class TComLed;

class PageAnnonce : public PanelPage, public AnnouncementDialogs {
    Q_OBJECT
public:
    // announcement and state must outlive the page. The page gives the announcement the creation question and the
    // error box, captioned with the application title.
    PageAnnonce(PageAnnonceState& announcement, const ProgramState& state, QWidget* parent = nullptr);

    // The "..." button: the dialog, then the announcement's handler.
    void FichierAnnonce_SourceClick();

    // The file dialog OpenFichierAnnonce: the chosen path as file-system bytes, nothing when cancelled. Tests
    // put a function of their own here, and in the two boxes below.
    std::function<std::optional<QByteArray>(QWidget* parent)> OpenFichierAnnonce;
    std::function<bool(QWidget* parent)> CreationQuestion;
    std::function<void(QWidget* parent)> CreationFailed;

    // The announcement's boxes: CreationQuestion and CreationFailed on this page.
    bool confirmCreation() override { return CreationQuestion(this); }
    void reportCreationError() override { CreationFailed(this); }

    TComLed* AnnonceLedGreen;
    TComLed* AnnonceLedRed;
    QLabel* FichierAnnonce_Label;
    QLineEdit* FichierAnnonce;
    QPushButton* FichierAnnonce_Source;
    QLabel* fileState; // shown while the announcement file is refused
    QLabel* Label12;
    QLineEdit* AnnonceOuverture;
    QLabel* Label14;
    QLineEdit* AnnonceFermeture;
    QLabel* Label13;

private:
    void CreateControls();
    void LayOut();
    void Wire();
    void Refresh();

    PageAnnonceState& announcement_;
};

// The dialog, the question and the error box as the program shows them.
std::optional<QByteArray> AnnouncementFileDialog(QWidget* parent);
bool AskFileCreation(QWidget* parent, const QByteArray& title);
void ShowCreationError(QWidget* parent, const QByteArray& title);
