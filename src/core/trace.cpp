#include "core/trace.h"

#include <QFile>

void Tracer(const QByteArray& evenement) {
    const QByteArray chemin = qgetenv("ONDALINE_TRACE");
    if (chemin.isEmpty()) return;
    QFile fichier(QFile::decodeName(chemin));
    if (fichier.open(QIODevice::WriteOnly | QIODevice::Append)) fichier.write(evenement + '\n');
}
