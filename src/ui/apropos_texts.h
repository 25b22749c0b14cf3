#pragma once
// The texts of the "A propos" page: the two markup texts, the configuration lines for Ondaline, and the
// maker's addresses. Windows-1252, except the executable's path, which is the file system's bytes.

#include <QByteArray>
#include <QString>

namespace apropos {

// The maker's contact address and web site.
inline const QByteArray MailAddress = "contact@example.org";
inline const QByteArray SiteAddress = "https://www.example.org/";

// A font height in pixels as a size in points at 96 dots per inch, rounded (13 pixels: 10 points).
int PointSize(int pixels);
// Label_Mail's markup for the window font's face and size in points.
QByteArray MailText(const QByteArray& face, int size);
// Synchronisation_Label's markup: face, size (the window font's minus 2), the executable's full path and
// the versioned program title.
QByteArray SynchronisationText(const QByteArray& face, int size, const QByteArray& executable, const QByteArray& title);
// The lines for Ondaline's configuration file: "[Options]", a carriage return, Plugin="<executable>"; the
// path as the system names it, whatever its characters.
QString CopyText(const QString& executable);
// The address that opens a new mail to the maker, its subject the versioned program title as it stands.
QByteArray MailLink(const QByteArray& title);
// The site's address as the page shows it: without its final slash.
QByteArray SiteCaption();

} // namespace apropos
