#pragma once
// A private X display for end-to-end tests of the real window and tray: Xvfb on a display number it picks
// itself (-displayfd), a tray host (trayer) that can be started and stopped, and the X tools the tests
// drive it with. Every process started here is ended by its owner object.

#include "support/wait.h"

#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <memory>

namespace testsupport {

// Runs an X tool on the display and returns its standard output ("" when it failed).
inline QByteArray outilX(const QString& display, const QString& outil, const QStringList& arguments) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("DISPLAY", display);
    p.setProcessEnvironment(e);
    p.start(outil, arguments);
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return p.exitCode() == 0 ? p.readAllStandardOutput() : QByteArray();
}

class Processus {
public:
    ~Processus() { Arreter(); }
    QProcess p;
    void Arreter() {
        if (p.state() == QProcess::NotRunning) return;
        p.terminate();
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished();
        }
    }
};

class XSession {
public:
    // Why end-to-end tests under X cannot run here, or "" when they can.
    static QString Manque() {
        for (const char* outil : {"Xvfb", "trayer", "xdotool", "xwininfo"})
            if (QStandardPaths::findExecutable(outil).isEmpty())
                return QString("%1 is not installed (scripts/install-deps.sh installs it)").arg(outil);
        return {};
    }

    // Starts Xvfb; false (with `erreur`) when no X server can be started.
    bool Demarrer() {
        xvfb_.p.setProcessChannelMode(QProcess::SeparateChannels);
        xvfb_.p.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
        if (!xvfb_.p.waitForStarted(10000)) return echec("Xvfb did not start");
        QByteArray numero;
        if (!waitUntil(
                [&] {
                    numero += xvfb_.p.readAllStandardOutput();
                    return numero.contains('\n') || xvfb_.p.state() == QProcess::NotRunning;
                },
                20000) ||
            !numero.contains('\n'))
            return echec("Xvfb gave no display number: " + QString::fromLocal8Bit(xvfb_.p.readAllStandardError()));
        display_ = ":" + QString::fromLatin1(numero.trimmed());
        return true;
    }
    QString Display() const { return display_; }
    QString Erreur() const { return erreur_; }

    // The tray host, docked at the bottom right of the screen.
    void DemarrerTrayer() {
        trayer_.p.setProcessEnvironment(environnement());
        trayer_.p.start("trayer", {"--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width", "120",
                                   "--height", "24", "--SetDockType", "true"});
        trayer_.p.waitForStarted(10000);
    }
    void ArreterTrayer() { trayer_.Arreter(); }

    QProcessEnvironment environnement() const {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("DISPLAY", display_);
        // No desktop bus: the tray icon goes through the X notification area that trayer provides.
        e.remove("DBUS_SESSION_BUS_ADDRESS");
        return e;
    }
    QByteArray Outil(const QString& outil, const QStringList& arguments) const {
        return outilX(display_, outil, arguments);
    }

    // The window of that class docked in the tray host, as its centre in screen coordinates; null when
    // there is none.
    QPoint IconeDockee(const QString& classe) const {
        const QByteArray panneaux = Outil("xdotool", {"search", "--classname", "^panel$"});
        for (const QByteArray& id : panneaux.split('\n')) {
            if (id.trimmed().isEmpty()) continue;
            const QString arbre = QString::fromLocal8Bit(Outil("xwininfo", {"-id", id.trimmed(), "-tree"}));
            const QRegularExpression ligne("\\(\"" + QRegularExpression::escape(classe) +
                                           "\" [^)]*\\)\\s+(\\d+)x(\\d+)[+-]\\d+[+-]\\d+\\s+\\+(-?\\d+)\\+(-?\\d+)");
            const QRegularExpressionMatch m = ligne.match(arbre);
            if (m.hasMatch())
                return QPoint(m.captured(3).toInt() + m.captured(1).toInt() / 2,
                              m.captured(4).toInt() + m.captured(2).toInt() / 2);
        }
        return {};
    }
    // The windows of that class on screen (the main window, its menus and dialogs).
    QByteArrayList Visibles(const QString& classe) const {
        const QByteArray ids = Outil("xdotool", {"search", "--onlyvisible", "--classname", "^" + classe + "$"});
        return ids.trimmed().isEmpty() ? QByteArrayList() : ids.trimmed().split('\n');
    }
    // The centre of a window in screen coordinates.
    QPoint Centre(const QByteArray& id) const {
        const QString g = QString::fromLatin1(Outil("xdotool", {"getwindowgeometry", QString::fromLatin1(id)}));
        const QRegularExpressionMatch p = QRegularExpression("Position: (-?\\d+),(-?\\d+)").match(g);
        const QRegularExpressionMatch t = QRegularExpression("Geometry: (\\d+)x(\\d+)").match(g);
        if (!p.hasMatch() || !t.hasMatch()) return {};
        return QPoint(p.captured(1).toInt() + t.captured(1).toInt() / 2,
                      p.captured(2).toInt() + t.captured(2).toInt() / 2);
    }
    // Whether the window of that id is mapped and viewable.
    bool Visible(const QByteArray& id) const {
        return Outil("xwininfo", {"-id", QString::fromLatin1(id)}).contains("Map State: IsViewable");
    }
    // The first window whose name matches the pattern exactly, "" when none.
    QByteArray Fenetre(const QString& nom) const {
        return Outil("xdotool", {"search", "--name", "^" + QRegularExpression::escape(nom) + "$"})
            .split('\n')
            .first()
            .trimmed();
    }
    void Cliquer(QPoint position, int bouton) const {
        Outil("xdotool", {"mousemove", QString::number(position.x()), QString::number(position.y()), "click",
                          QString::number(bouton)});
    }
    void Capturer(const QString& fichier) const { Outil("import", {"-window", "root", fichier}); }

private:
    bool echec(const QString& erreur) {
        erreur_ = erreur;
        return false;
    }

    Processus xvfb_;
    Processus trayer_;
    QString display_;
    QString erreur_;
};

} // namespace testsupport
