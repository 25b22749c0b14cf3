#include "titling/command_lists.h"

#include "core/text.h"

QList<QByteArray> CommandesNonVides(const QList<QByteArray>& lignes) {
    QList<QByteArray> commandes;
    for (const QByteArray& ligne : lignes) {
        const QByteArray commande = texte::trimmed(ligne);
        if (!commande.isEmpty()) commandes.append(commande);
    }
    return commandes;
}

QList<QByteArray> LignesDe(const QByteArray& texte) {
    if (texte.isEmpty()) return {};
    QByteArray unifie = texte;
    unifie.replace("\r\n", "\n").replace('\r', '\n');
    return unifie.split('\n');
}
