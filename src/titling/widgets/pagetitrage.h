#pragma once
// Page "Titrage": the title source, the prefix, the four normaliser options and the current title. The page
// only binds its controls to the titling flow (PageTitrageState), which holds the values and does the work.

#include "ui/widgets/panelpage.h"

#include <QByteArray>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class PageTitrageState;
struct StyledCaption;
struct TitlingOptions;

class PageTitrage : public PanelPage {
    Q_OBJECT
public:
    explicit PageTitrage(QWidget* parent = nullptr);

    // Binds the controls to titling (once); titling must outlive the page.
    void Bind(PageTitrageState& titling);

    // The "..." button: the dialog, then the chosen path added and selected, or the selection cleared on
    // cancel; then the settings handler.
    void Titrage_Source_SourceClick();

    // The dialog OpenDialog2: the chosen source (a path as file-system bytes, an address, "mpris:" + a bus
    // name), nothing when cancelled. The program's offers the three kinds (chooseSource); tests put a
    // function of their own here.
    std::function<std::optional<QByteArray>(QWidget* parent)> OpenDialog2;

    QLabel* Titrage_Source_Label;
    QComboBox* Titrage_Source;
    QPushButton* Titrage_Source_Source;
    QLabel* Titrage_Source_Failure; // why the selected source gives no title, in the error colour
    QCheckBox* Titrage_Option1;
    QCheckBox* Titrage_Option2;
    QCheckBox* Titrage_Option3;
    QCheckBox* Titrage_Option4;
    QLabel* Titrage_Prefixe_Label;
    QLineEdit* Titrage_Prefixe;
    QLabel* Titre_Courant_Label;
    QLabel* Titre_Courant;

private:
    void CreateControls();
    void ShowSources();
    void ShowPrefix(const QByteArray& prefix);
    void ShowOptions(const TitlingOptions& options);
    void ShowCurrentTitle(const StyledCaption& title);
    void showSourceFailure(const QByteArray& failure);
    void OptionClick();
    // The "..." button's menu: a file (the file dialog), an address, an Icecast server, or a player on the
    // bus; an address's reading settings go to the flow before the address is returned. A menu closed
    // without a choice gives the current source back.
    std::optional<QByteArray> chooseSource(QWidget* parent);
    std::optional<QByteArray> askAddress(QWidget* parent, bool icecast);

    PageTitrageState* titling_ = nullptr;
};

// The dialog of the "..." button as the program shows it.
std::optional<QByteArray> TitleSourceDialog(QWidget* parent);
