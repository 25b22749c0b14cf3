#pragma once
// Page "Port COM": port settings, link status, the encoder's answers and the last serial port error. Its
// controls come with the port page work; the error route is ready now.

#include "ui/widgets/page_panneau.h"

#include <QByteArray>

class PageParametrage : public PagePanneau {
    Q_OBJECT
public:
    explicit PageParametrage(QWidget* parent = nullptr);

    // The last serial port error for the label Com_Erreur, in label form (every "&" doubled), Windows-1252.
    void AfficherErreur(const QByteArray& texte);
    const QByteArray& DerniereErreur() const { return derniereErreur_; }

private:
    QByteArray derniereErreur_;
};
