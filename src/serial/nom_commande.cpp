/*
 * Trims a command template and drops one trailing '=': "PS=" gives "PS".
 */
#include "serial/nom_commande.h"

#include "core/texte.h"

QByteArray NomCommande(const QByteArray& modele) {
    QByteArray nom = texte::trimmed(modele);
    if (nom.endsWith('=')) nom.chop(1);
    return nom;
}
