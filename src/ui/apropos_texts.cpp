#include "ui/apropos_texts.h"

namespace apropos {

int TaillePoints(int pixels) {
    return (pixels * 72 + 48) / 96;
}

QByteArray TexteMail(const QByteArray& face, int taille) {
    return "<font face=\"" + face + "\" size=\"" + QByteArray::number(taille) +
           "\">Plugin pour <b>Ondaline </b>.<br><br>Pour toute demande, s'adresser par mail \xE0 <b><font "
           "color=\"blue\">" +
           AdresseMail + "</font></b>.</font>";
}

QByteArray TexteSynchronisation(const QByteArray& face, int taille, const QByteArray& executable,
                                const QByteArray& titre) {
    return "<font face=\"" + face + "\" size=\"" + QByteArray::number(taille) +
           "\"><b>1. </b> Taper <b>CTRL+R </b> depuis la fen\xEAtre <b>Ondaline </b> pour ouvrir son fichier de "
           "configuration (<b>Ondaline.ini </b>).<br><b>2. </b> Ajouter, \xE0 la fin du fichier, ou dans la "
           "rubrique <b><i>[Options] </i></b> si elle existe :<br><b><i>[Options]<br>Plugin=\"" +
           executable +
           "\" </i></b><br><b>3. </b> Enregistrer.<br><b>4. </b> Relancer <b>Ondaline </b>.<br><b>5. "
           "</b> <b>" +
           titre +
           " </b> s'ex\xE9"
           "cutera et se fermera d\xE9sormais en m\xEAme temps que <b>Ondaline </b>.</font>";
}

QString TexteCopie(const QString& executable) {
    return "[Options]\rPlugin=\"" + executable + '"';
}

QByteArray LienMail(const QByteArray& titre) {
    return "mailto:" + AdresseMail + "?subject=" + titre;
}

QByteArray LegendeSite() {
    QByteArray site = AdresseSite;
    if (site.endsWith('/')) site.chop(1);
    return site;
}

} // namespace apropos
