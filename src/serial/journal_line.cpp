#include "serial/journal_line.h"

#include "core/cp1252.h"

namespace {

QString horodatage(const QDateTime& quand, bool simulateur) {
    QString ligne = quand.toString("yyyy-MM-dd HH:mm:ss.zzz");
    if (simulateur) ligne += "  [simulateur]";
    return ligne + "  ";
}

QString echappement(unsigned char octet) {
    switch (octet) {
    case '\r':
        return "\\r";
    case '\n':
        return "\\n";
    case '\t':
        return "\\t";
    case '\0':
        return "\\0";
    case '\\':
        return "\\\\";
    default:
        return QString::asprintf("\\x%02X", unsigned(octet));
    }
}

} // namespace

QString EchapperOctets(const QByteArray& texte) {
    QString sortie;
    QByteArray morceau;
    for (const char c : texte) {
        const auto octet = static_cast<unsigned char>(c);
        if (octet >= 0x20 && octet != 0x7F && octet != '\\') {
            morceau.append(c);
            continue;
        }
        sortie += cp1252::toUnicode(morceau) + echappement(octet);
        morceau.clear();
    }
    return sortie + cp1252::toUnicode(morceau);
}

QString LigneEchange(const QDateTime& quand, const ResultatEchange& echange, const QByteArray& erreur,
                     bool simulateur) {
    QString ligne = horodatage(quand, simulateur) + "> " + EchapperOctets(echange.commande) + "  ";
    if (!erreur.isEmpty())
        ligne += "! " + EchapperOctets(erreur);
    else if (echange.recu.isEmpty())
        ligne += QString::fromUtf8("< (aucune réponse)");
    else
        ligne += "< " + EchapperOctets(echange.recu);
    return ligne + QString("  (%1 ms)").arg(echange.dureeMs);
}

QString LigneEvenement(const QDateTime& quand, const QByteArray& texte, bool simulateur) {
    return horodatage(quand, simulateur) + "* " + EchapperOctets(texte);
}
