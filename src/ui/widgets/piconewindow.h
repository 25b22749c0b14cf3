#pragma once
// The main window as the tray icon component drives it: shown, hidden, restored, brought to the front,
// flashed. It also reports the window's activation and minimising to the component.

#include "ui/tpiconebarretache.h"

#include <QObject>

class QWidget;

class FenetrePicone : public QObject, public FenetreApplication {
    Q_OBJECT
public:
    // Both outlive this object.
    FenetrePicone(QWidget& fenetre, TPiconeBarreTache& picone, QObject* parent = nullptr);

    void Restaurer() override;
    void Montrer() override;
    void Cacher() override;
    void PremierPlan() override;
    void Clignoter(int dureeMs) override;
    void TraiterMessages() override;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    QWidget& fenetre_;
    TPiconeBarreTache& picone_;
};
