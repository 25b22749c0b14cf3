#pragma once
// Base of the main window's pages: a page whose content lies on a borderless panel that fills it and takes
// the window colour. Each page subclass puts its controls on panneau().

#include <QFrame>
#include <QWidget>

class PagePanneau : public QWidget {
    Q_OBJECT
public:
    explicit PagePanneau(QWidget* parent = nullptr);
    QFrame* panneau() const { return panneau_; }

private:
    QFrame* panneau_;
};
