// The real program on a desktop whose tray speaks the StatusNotifierItem protocol over D-Bus (KDE, GNOME's
// AppIndicator extension, waybar): a private session bus, a watcher and a tray host, all started here, on a
// private X display. The item registers with the watcher, its picture changes while the stream name
// scrolls, it exports the tray menu (quit and show/hide entries) and the host's clicks reach the window.

#include "app/dossier_donnees.h"
#include "core/inifile.h"
#include "core/settings_table.h"
#include "support/env_guard.h"
#include "support/program_env.h"
#include "support/wait.h"
#include "support/xsession.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int deadlineMs = 30000;
const QString watcherName = "org.kde.StatusNotifierWatcher";

class TraySniE2eTest : public testing::Test {
protected:
    void SetUp() override {
        const QString missingX = testsupport::XSession::Missing();
        if (!missingX.isEmpty()) GTEST_SKIP() << missingX.toStdString();
        for (const char* tool : {"dbus-daemon", "gdbus", "status-notifier-watcher", "gtk-sni-tray-standalone"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
        if (!x.Start()) GTEST_SKIP() << "no X server can be started: " << x.Error().toStdString();
        ASSERT_TRUE(startBus());
        startWithBus(watcher, "status-notifier-watcher", {});
        ASSERT_TRUE(testsupport::waitUntil([&] { return !watcherProperty("ProtocolVersion").isEmpty(); }, deadlineMs))
            << "the watcher never took its name on the bus";
        startWithBus(host, "gtk-sni-tray-standalone", {});
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return watcherProperty("IsStatusNotifierHostRegistered").contains("true"); }, deadlineMs))
            << "the tray host never registered";

        for (const char* sub : {"config", "run", "data", "home"})
            ASSERT_TRUE(QDir(dir.path()).mkdir(sub));
        QFile::setPermissions(dir.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.set("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")));
        const QByteArray executable = ONDALINE_PROGRAM;
        const QByteArray settingsPath = SettingsPath(ComputeDataFolder(FolderOf(executable)), executable);
        ASSERT_TRUE(QDir().mkpath(QFile::decodeName(FolderOf(settingsPath))));
        IniFile(settingsPath).WriteString(settings::Stream, settings::StreamName.key(), "Radio Test");
    }

    bool startBus() {
        bus.p.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (!bus.p.waitForStarted(10000)) return false;
        QByteArray line;
        testsupport::waitUntil(
            [&] {
                line += bus.p.readAllStandardOutput();
                return line.contains('\n');
            },
            deadlineMs);
        address = QString::fromLatin1(line.trimmed());
        return !address.isEmpty();
    }
    QProcessEnvironment withBus(QProcessEnvironment e) const {
        e.insert("DISPLAY", x.Display());
        e.insert("DBUS_SESSION_BUS_ADDRESS", address);
        return e;
    }
    void startWithBus(testsupport::ChildProcess& process, const QString& tool, const QStringList& arguments) {
        process.p.setProcessEnvironment(withBus(QProcessEnvironment::systemEnvironment()));
        process.p.setStandardOutputFile(QProcess::nullDevice());
        process.p.setStandardErrorFile(QProcess::nullDevice());
        process.p.start(tool, arguments);
        process.p.waitForStarted(10000);
    }
    // One gdbus call on the private bus; its printed answer, "" when it failed. Arguments are GVariant texts
    // (a negative number is written "int32 -1": a leading "-" would be read as an option).
    QByteArray call(const QString& destination, const QString& path, const QString& method,
                    const QStringList& arguments) const {
        QProcess p;
        p.setProcessEnvironment(withBus(QProcessEnvironment::systemEnvironment()));
        p.start("gdbus",
                QStringList{"call", "--session", "--dest", destination, "--object-path", path, "--method", method} +
                    arguments);
        if (!p.waitForFinished(20000) || p.exitCode() != 0) return {};
        return p.readAllStandardOutput();
    }
    QByteArray property(const QString& destination, const QString& path, const QString& interface,
                        const QString& name) const {
        return call(destination, path, "org.freedesktop.DBus.Properties.Get", {interface, name});
    }
    QByteArray watcherProperty(const QString& name) const {
        return property(watcherName, "/StatusNotifierWatcher", watcherName, name);
    }
    QByteArray itemProperty(const QString& name) const {
        return property(itemService, itemPath, "org.kde.StatusNotifierItem", name);
    }
    // The first registered item as "service" and "path" (watchers give "service/path" or the service alone).
    bool findItem() {
        const QByteArray items = watcherProperty("RegisteredStatusNotifierItems");
        const QRegularExpressionMatch m = QRegularExpression("'([^'/]+)(/[^']*)?'").match(QString::fromLatin1(items));
        if (!m.hasMatch()) return false;
        itemService = m.captured(1);
        itemPath = m.captured(2).isEmpty() ? "/StatusNotifierItem" : m.captured(2);
        return true;
    }
    QByteArray trace() const {
        QFile f(dir.filePath("trace"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void launch() {
        QProcessEnvironment e = withBus(testsupport::programEnvironment(dir));
        e.insert("QT_QPA_PLATFORM", "xcb");
        e.insert("ONDALINE_TRACE", dir.filePath("trace"));
        program.p.setProcessEnvironment(e);
        program.p.start(ONDALINE_PROGRAM, {});
        ASSERT_TRUE(program.p.waitForStarted(deadlineMs));
        ASSERT_TRUE(testsupport::waitUntil([&] { return trace().contains("start sequence done\n"); }, deadlineMs))
            << trace().constData();
    }
    bool windowVisible() const {
        const QByteArray id = x.MainWindow("Radio Test - Ondaline Plugin RDS");
        return !id.isEmpty() && x.Visible(id);
    }

    // Declared first, ended last: the program goes before the tray, the tray before the bus and display.
    testsupport::XSession x;
    testsupport::ChildProcess bus;
    testsupport::ChildProcess watcher;
    testsupport::ChildProcess host;
    QTemporaryDir dir;
    EnvGuard env;
    QString address;
    QString itemService;
    QString itemPath;
    testsupport::ChildProcess program;
};

TEST_F(TraySniE2eTest, TheItemRegistersScrollsTheNameAndExportsTheTrayMenu) {
    launch();
    ASSERT_TRUE(testsupport::waitUntil([&] { return findItem(); }, deadlineMs)) << "no item registered";

    const QByteArray menuPath = itemProperty("Menu");
    EXPECT_FALSE(menuPath.isEmpty());
    EXPECT_FALSE(menuPath.contains("NO_DBUSMENU")) << menuPath.constData();

    // The stream name scrolls through the icon: its picture changes on its own.
    const QByteArray first = itemProperty("IconPixmap");
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(testsupport::waitUntil([&] { return itemProperty("IconPixmap") != first; }, deadlineMs));

    const QRegularExpressionMatch path = QRegularExpression("'(/[^']*)'").match(QString::fromLatin1(menuPath));
    ASSERT_TRUE(path.hasMatch()) << menuPath.constData();
    const QString layout = QString::fromUtf8(
        call(itemService, path.captured(1), "com.canonical.dbusmenu.GetLayout", {"0", "int32 -1", "@as []"}));
    EXPECT_TRUE(layout.contains("'Quitter Radio Test'")) << layout.toStdString();
    const QRegularExpressionMatch toggle =
        QRegularExpression("\\((\\d+), \\{[^}]*'label': <'Afficher / Masquer'>").match(layout);
    ASSERT_TRUE(toggle.hasMatch()) << layout.toStdString();

    // The host's clicks: the menu entry hides the shown window, the item's activation (a left click)
    // brings it back.
    ASSERT_TRUE(testsupport::waitUntil([&] { return windowVisible(); }, deadlineMs));
    call(itemService, path.captured(1), "com.canonical.dbusmenu.Event", {toggle.captured(1), "clicked", "<0>", "0"});
    EXPECT_TRUE(testsupport::waitUntil([&] { return !windowVisible(); }, deadlineMs)) << trace().constData();
    call(itemService, itemPath, "org.kde.StatusNotifierItem.Activate", {"0", "0"});
    EXPECT_TRUE(testsupport::waitUntil([&] { return windowVisible(); }, deadlineMs)) << trace().constData();
    EXPECT_EQ(program.p.state(), QProcess::Running);
}

} // namespace
