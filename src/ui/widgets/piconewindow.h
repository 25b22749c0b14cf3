#pragma once
// The main window as the tray icon component drives it: shown, hidden, restored, brought to the front,
// flashed. It also reports the window's activation and minimising to the component.

#include "ui/tpiconebarretache.h"

#include <QObject>

class QWidget;

class PIconeWindow : public QObject, public ApplicationWindow {
    Q_OBJECT
public:
    // Both outlive this object.
    PIconeWindow(QWidget& window, TPiconeBarreTache& picone, QObject* parent = nullptr);

    void Restore() override;
    void Show() override;
    void Hide() override;
    void BringToFront() override;
    void Flash(int durationMs) override;
    void ProcessEvents() override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QWidget& window_;
    TPiconeBarreTache& picone_;
};
