#include "serial/command_name.h"

#include "core/text.h"

QByteArray NomCommande(const QByteArray& modele) {
    QByteArray nom = texte::trimmed(modele);
    if (nom.endsWith('=')) nom.chop(1);
    return nom;
}
