/*
 * Builds the texts of the information page: two font-tagged markup texts, the configuration lines
 * and the mail and site addresses.
 */
#include "ui/apropos_texts.h"

namespace apropos {

// Adding 48, half of 96, rounds to the nearest point: 15 pixels gives 1128 / 96, which is 11.
int PointSize(int pixels) {
    return (pixels * 72 + 48) / 96;
}

QByteArray MailText(const QByteArray& face, int size) {
    return "<font face=\"" + face + "\" size=\"" + QByteArray::number(size) +
           "\">Plugin pour <b>Ondaline </b>.<br><br>Pour toute demande, s'adresser par mail \xE0 <b><font "
           "color=\"blue\">" +
           MailAddress + "</font></b>.</font>";
}

QByteArray SynchronisationText(const QByteArray& face, int size, const QByteArray& executable,
                               const QByteArray& title) {
    // The literals are split after an escape wherever the next letter is a hex digit, so the
    // escape cannot swallow it.
    return "<font face=\"" + face + "\" size=\"" + QByteArray::number(size) +
           "\"><b>1. </b> Taper <b>CTRL+R </b> depuis la fen\xEAtre <b>Ondaline </b> pour ouvrir son fichier de "
           "configuration (<b>Ondaline.ini </b>).<br><b>2. </b> Ajouter, \xE0 la fin du fichier, ou dans la "
           "rubrique <b><i>[Options] </i></b> si elle existe :<br><b><i>[Options]<br>Plugin=\"" +
           executable +
           "\" </i></b><br><b>3. </b> Enregistrer.<br><b>4. </b> Relancer <b>Ondaline </b>.<br><b>5. "
           "</b> <b>" +
           title +
           " </b> s'ex\xE9"
           "cutera et se fermera d\xE9sormais en m\xEAme temps que <b>Ondaline </b>.</font>";
}

QString CopyText(const QString& executable) {
    // Uses a lone carriage return between the two lines, not CR LF.
    return "[Options]\rPlugin=\"" + executable + '"';
}

QByteArray MailLink(const QByteArray& title) {
    return "mailto:" + MailAddress + "?subject=" + title;
}

QByteArray SiteCaption() {
    QByteArray site = SiteAddress;
    // Only one trailing slash is removed.
    if (site.endsWith('/')) site.chop(1);
    return site;
}

} // namespace apropos
