#pragma once
// Labels of the port page: captions in label form ("&&" shows one "&", a lone "&" marks a shortcut and is
// not shown), and the clicks the page's handlers follow.

#include <QLabel>

// The text a label shows for a Windows-1252 caption in label form.
QString TexteEtiquette(const QByteArray& caption);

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
