#pragma once
// Base of the main window's pages: a page whose content lies on a borderless panel that fills it and takes
// the window colour, and scrolls when the page is smaller than the panel's controls need. Each page subclass
// puts its controls on panel().

#include <QFrame>
#include <QWidget>

class PanelPage : public QWidget {
    Q_OBJECT
public:
    explicit PanelPage(QWidget* parent = nullptr);
    QFrame* panel() const { return panel_; }

private:
    QFrame* panel_;
};
