#pragma once
// A label whose clicks and double clicks the pages' handlers follow. A double click is one click (its first
// press and release) and one double click: the release that ends it is no second click.

#include <QLabel>

class ClickableLabel : public QLabel {
    Q_OBJECT

public:
    explicit ClickableLabel(const QString& text = {}, QWidget* parent = nullptr) : QLabel(text, parent) {}

signals:
    void clicked();
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool endsDoubleClick_ = false; // the next release ends a double click
};
