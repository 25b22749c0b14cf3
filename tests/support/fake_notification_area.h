#pragma once
// A notification area for tests: it records what the tray icon component registers, and says whether a
// host is present as the test wishes.

#include "ui/notification_area.h"

#include <QList>

namespace testsupport {

class ZoneFactice : public ZoneNotification {
public:
    void Ajouter(const SourceIcone& source, const QString& texte) override {
        ++ajouts;
        Modifier(source, texte);
        present = true;
    }
    void Modifier(const SourceIcone& source, const QString& texte) override {
        images.append(source.image);
        icone = source;
        bulle = texte;
    }
    void Supprimer() override { present = false; }
    bool Disponible() const override { return hote; }
    void OuvrirMenu(QPoint position) override { menus.append(position); }
    QPoint PositionCurseur() const override { return curseur; }

    bool hote = true;
    bool present = false;
    int ajouts = 0;
    SourceIcone icone;
    QString bulle;
    QList<int> images; // every picture given, in order
    QList<QPoint> menus;
    QPoint curseur{700, 750};
};

} // namespace testsupport
