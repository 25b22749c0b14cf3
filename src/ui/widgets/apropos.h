#pragma once
// Page "A propos": how to make Ondaline start and stop the program with itself, a button that copies the
// lines to add to Ondaline's configuration, a mail link and the maker's site.

#include "ui/widgets/panelpage.h"

#include <QByteArray>
#include <QUrl>

#include <functional>

class ProgramState;
class QGroupBox;
class QLabel;
class QToolButton;
class TMarkupLabel;

class APropos : public PanelPage {
    Q_OBJECT
public:
    // state must outlive the page: its application title captions the copy's confirmation.
    explicit APropos(const ProgramState& state, QWidget* parent = nullptr);

    // Fills the texts (once, at the window's creation): the window font's face and height in pixels, the
    // executable's path (file system bytes) and the versioned program title.
    void Fill(const QByteArray& face, int heightPixels, const QByteArray& executable, const QByteArray& title);

    void Synchronisation_BoutonClick();
    void Label_MailClick();
    void Label_SiteClick();

    // How addresses are opened and the copy confirmed; the desktop's own unless a test replaces them.
    std::function<void(const QUrl&)> OpenAddress;
    std::function<void(const QString&)> Notify;

    QGroupBox* Groupe_Synchronisation;
    QToolButton* Synchronisation_Bouton;
    TMarkupLabel* Synchronisation_Label;
    TMarkupLabel* Label_Mail;
    QLabel* Label_Site;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void openAddress(const QByteArray& address);

    QByteArray executable_;
    QByteArray title_;
};
