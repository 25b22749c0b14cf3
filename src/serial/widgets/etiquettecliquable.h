#pragma once
// A label whose clicks and double clicks the port page's handlers follow.

#include <QLabel>

class EtiquetteCliquable : public QLabel {
    Q_OBJECT

public:
    explicit EtiquetteCliquable(const QString& text = {}, QWidget* parent = nullptr) : QLabel(text, parent) {}

signals:
    void clicked();
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
