#pragma once
// A private X display for end-to-end tests of the real window and tray: Xvfb on a display number it picks
// itself (-displayfd), a tray host (trayer) that can be started and stopped, and the X tools the tests
// drive it with. Every process started here is ended by its owner object.

#include "support/wait.h"

#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>

#include <memory>

namespace testsupport {

// Runs an X tool on the display and returns its standard output ("" when it failed).
inline QByteArray toolX(const QString& display, const QString& tool, const QStringList& arguments) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("DISPLAY", display);
    p.setProcessEnvironment(e);
    p.start(tool, arguments);
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return p.exitCode() == 0 ? p.readAllStandardOutput() : QByteArray();
}

class ChildProcess {
public:
    ~ChildProcess() { Stop(); }
    QProcess p;
    void Stop() {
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
    static QString Missing() {
        for (const char* tool : {"Xvfb", "trayer", "xdotool", "xwininfo"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                return QString("%1 is not installed (scripts/install-deps.sh installs it)").arg(tool);
        return {};
    }

    // Starts Xvfb; false (with `error`) when no X server can be started.
    bool Start() {
        xvfb_.p.setProcessChannelMode(QProcess::SeparateChannels);
        xvfb_.p.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
        if (!xvfb_.p.waitForStarted(10000)) return failure("Xvfb did not start");
        QByteArray number;
        if (!waitUntil(
                [&] {
                    number += xvfb_.p.readAllStandardOutput();
                    return number.contains('\n') || xvfb_.p.state() == QProcess::NotRunning;
                },
                20000) ||
            !number.contains('\n'))
            return failure("Xvfb gave no display number: " + QString::fromLocal8Bit(xvfb_.p.readAllStandardError()));
        display_ = ":" + QString::fromLatin1(number.trimmed());
        return true;
    }
    QString Display() const { return display_; }
    QString Error() const { return error_; }

    // The tray host, docked at the bottom right of the screen.
    void StartTrayer() {
        trayer_.p.setProcessEnvironment(environment());
        trayer_.p.start("trayer", {"--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width", "120",
                                   "--height", "24", "--SetDockType", "true"});
        trayer_.p.waitForStarted(10000);
    }
    void StopTrayer() { trayer_.Stop(); }

    QProcessEnvironment environment() const {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("DISPLAY", display_);
        // No desktop bus: the tray icon goes through the X notification area that trayer provides.
        e.remove("DBUS_SESSION_BUS_ADDRESS");
        return e;
    }
    QByteArray Tool(const QString& tool, const QStringList& arguments) const {
        return toolX(display_, tool, arguments);
    }

    // The window of that class docked in the tray host, as its centre in screen coordinates; null when
    // there is none.
    QPoint IconDocked(const QString& windowClass) const {
        const QByteArray panels = Tool("xdotool", {"search", "--classname", "^panel$"});
        for (const QByteArray& id : panels.split('\n')) {
            if (id.trimmed().isEmpty()) continue;
            const QString tree = QString::fromLocal8Bit(Tool("xwininfo", {"-id", id.trimmed(), "-tree"}));
            const QRegularExpression line("\\(\"" + QRegularExpression::escape(windowClass) +
                                          "\" [^)]*\\)\\s+(\\d+)x(\\d+)[+-]\\d+[+-]\\d+\\s+\\+(-?\\d+)\\+(-?\\d+)");
            const QRegularExpressionMatch m = line.match(tree);
            if (m.hasMatch())
                return QPoint(m.captured(3).toInt() + m.captured(1).toInt() / 2,
                              m.captured(4).toInt() + m.captured(2).toInt() / 2);
        }
        return {};
    }
    // The windows of that class on screen (the main window, its menus and dialogs).
    QByteArrayList VisibleLines(const QString& windowClass) const {
        const QByteArray ids = Tool("xdotool", {"search", "--onlyvisible", "--classname", "^" + windowClass + "$"});
        return ids.trimmed().isEmpty() ? QByteArrayList() : ids.trimmed().split('\n');
    }
    // The centre of a window in screen coordinates.
    QPoint Centre(const QByteArray& id) const { return Geometry(id).center(); }
    // A window's place and size in screen coordinates; null when it is gone.
    QRect Geometry(const QByteArray& id) const {
        const QString g = QString::fromLatin1(Tool("xdotool", {"getwindowgeometry", QString::fromLatin1(id)}));
        const QRegularExpressionMatch p = QRegularExpression("Position: (-?\\d+),(-?\\d+)").match(g);
        const QRegularExpressionMatch t = QRegularExpression("Geometry: (\\d+)x(\\d+)").match(g);
        if (!p.hasMatch() || !t.hasMatch()) return {};
        return QRect(p.captured(1).toInt(), p.captured(2).toInt(), t.captured(1).toInt(), t.captured(2).toInt());
    }
    // Whether the window of that id is mapped and viewable.
    bool Visible(const QByteArray& id) const {
        return Tool("xwininfo", {"-id", QString::fromLatin1(id)}).contains("Map State: IsViewable");
    }
    // Whether the window of that id exists and is not mapped. Not the same as !Visible: a tool that failed
    // (a loaded machine, a window that is gone) says neither.
    bool Unmapped(const QByteArray& id) const {
        return Tool("xwininfo", {"-id", QString::fromLatin1(id)}).contains("Map State: IsUnMapped");
    }
    // The first window whose name matches the pattern exactly, "" when none.
    QByteArray MainWindow(const QString& name) const {
        return Tool("xdotool", {"search", "--name", "^" + QRegularExpression::escape(name) + "$"})
            .split('\n')
            .first()
            .trimmed();
    }
    void Click(QPoint position, int button) const {
        Tool("xdotool", {"mousemove", QString::number(position.x()), QString::number(position.y()), "click",
                         QString::number(button)});
    }
    void Capture(const QString& file) const { Tool("import", {"-window", "root", file}); }

private:
    bool failure(const QString& error) {
        error_ = error;
        return false;
    }

    ChildProcess xvfb_;
    ChildProcess trayer_;
    QString display_;
    QString error_;
};

} // namespace testsupport
