// The real program on a private X display with a tray host: its icon docks, closing the window hides it, a
// click on the icon shows it again, the icon's menu quits after the confirmation and the program ends with
// status 0 and its settings saved. A tray host that starts after the program, or restarts, gets the icon.
// Screenshots land in the test's folder when ONDALINE_SCREENSHOTS names a folder.

#include "core/inifile.h"
#include "core/settings_table.h"
#include "support/real_program.h"
#include "support/wait.h"
#include "support/xsession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPoint>
#include <gtest/gtest.h>

#if ONDALINE_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include <cstdlib>
#include <cstring>

namespace {

constexpr int deadlineMs = 30000;
const QByteArray general = settings::General;
const QString windowClass = "ondaline-plugin-rds";

// What a window manager's close button does: asks the window to close (WM_DELETE_WINDOW).
#if ONDALINE_HAVE_XCB
bool requestClose(const QString& display, const QByteArray& window) {
    xcb_connection_t* c = xcb_connect(display.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(r);
        return a;
    };
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = xcb_window_t(window.toULong());
    e.type = atom("WM_PROTOCOLS");
    e.data.data32[0] = atom("WM_DELETE_WINDOW");
    e.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, e.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
    // A round trip: the server has handled the request before the connection goes.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
    return true;
}
#else
bool requestClose(const QString&, const QByteArray&) {
    return false; // never reached: the tests skip without xcb
}
#endif

class TrayE2eTest : public testing::Test {
protected:
    void SetUp() override {
#if !ONDALINE_HAVE_XCB
        GTEST_SKIP() << "libxcb headers were missing at build time (scripts/install-deps.sh installs them)";
#endif
        const QString missing = testsupport::XSession::Missing();
        if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
        if (!x.Start()) GTEST_SKIP() << "no X server can be started: " << x.Error().toStdString();
        IniFile ini(settingsPath);
        ini.WriteString(settings::Stream, settings::StreamName.key(), "Radio Test");
        ini.WriteString(general, settings::InnerPage.key(), "5");
    }

    QByteArray trace() const {
        return program.trace();
    }
    // On the X display through the tray host; without a desktop bus, the icon goes through the X
    // notification area.
    void launch() {
        program.removeVariable("DBUS_SESSION_BUS_ADDRESS");
        program.launch({{"DISPLAY", x.Display()}, {"QT_QPA_PLATFORM", "xcb"}});
    }
    QPoint icon() {
        QPoint centre;
        testsupport::waitUntil([&] { return !(centre = x.IconDocked(windowClass)).isNull(); }, deadlineMs);
        return centre;
    }
    // The program's windows on screen with their names, for a failure's message.
    QByteArray windowsOnScreen() const {
        QByteArray list = "windows on screen:";
        for (const QByteArray& id : x.VisibleLines(windowClass))
            list += "\n  " + id + ' ' + x.Tool("xdotool", {"getwindowname", QString::fromLatin1(id)}).trimmed();
        return list + '\n';
    }
    void capture(const QString& name) {
        const QString folder = qEnvironmentVariable("ONDALINE_SCREENSHOTS");
        if (!folder.isEmpty()) x.Capture(QDir(folder).filePath(name));
    }

    // Declared first, ended last: the program goes before its display.
    testsupport::XSession x;
    testsupport::RealProgram program;
    const QByteArray settingsPath = program.settingsPath();
};

TEST_F(TrayE2eTest, TheIconShowsTheWindowAndItsMenuQuitsAfterTheConfirmation) {
    x.StartTrayer();
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_FALSE(icon().isNull()) << "the icon never docked in the tray";
    QByteArray window;
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return !(window = x.MainWindow("Radio Test - Ondaline Plugin RDS")).isEmpty() && x.Visible(window); },
        deadlineMs));
    capture("tray-window.png");

    // Closing hides the window; the program runs on in the tray.
    ASSERT_TRUE(requestClose(x.Display(), window));
    ASSERT_TRUE(testsupport::waitUntil([&] { return x.Unmapped(window); }, deadlineMs)) << trace().constData();
    EXPECT_EQ(program.process().state(), QProcess::Running);

    // The left click toggles: the first shows the window, a second hides it, a third shows it again. Each
    // click comes once the double-click interval since the last is over, or the two would be one double
    // click. The icon is looked for again right before each click (the tray host may have laid its icons out
    // again since), and a click the program did not see is made again: a press that reached the icon's window
    // before it took input is lost, as a user's would be, and a user would click again.
    QElapsedTimer sinceClick;
    sinceClick.start();
    const auto activations = [&] { return trace().count("tray activated 3\n"); }; // Trigger: a left press
    const auto click = [&] {
        const qsizetype before = activations();
        for (int attempt = 0; attempt < 5; ++attempt) {
            testsupport::waitUntil([&] { return sinceClick.elapsed() > 1000; }, 1500);
            x.Click(icon(), 1);
            sinceClick.start();
            if (testsupport::waitUntil([&] { return activations() > before; }, deadlineMs / 5)) return;
        }
    };
    click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return x.Visible(window); }, deadlineMs))
        << windowsOnScreen().constData() << trace().constData();
    click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !x.Visible(window); }, deadlineMs)) << trace().constData();
    click();
    ASSERT_TRUE(testsupport::waitUntil([&] { return x.Visible(window); }, deadlineMs))
        << windowsOnScreen().constData() << trace().constData();
    EXPECT_EQ(activations(), 3) << trace().constData();

    // The pages are saved by the way out: take them out of the file first.
    IniFile(settingsPath).DeleteKey(general, settings::InnerPage.key());
    const QByteArrayList beforeMenu = x.VisibleLines(windowClass);
    x.Click(icon(), 3);
    QByteArray menu;
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            for (const QByteArray& id : x.VisibleLines(windowClass))
                if (!beforeMenu.contains(id)) menu = id;
            return !menu.isEmpty();
        },
        deadlineMs))
        << "no menu opened";
    capture("tray-menu.png");
    // The quit entry is the menu's last: a click just above its bottom edge takes it. A click that came
    // before the menu was ready to take it is made again.
    QByteArray question;
    const auto questionVisible = [&] {
        question = x.MainWindow("Plugin Radio Test");
        return !question.isEmpty() && x.Visible(question);
    };
    for (int attempt = 0; attempt < 5 && !questionVisible(); ++attempt) {
        const QRect frame = x.Geometry(menu);
        x.Click(QPoint(frame.center().x(), frame.bottom() - 10), 1);
        testsupport::waitUntil(questionVisible, deadlineMs / 5);
    }
    ASSERT_TRUE(questionVisible()) << "the quit entry asked nothing";
    capture("tray-question.png");
    // "Oui" is the default answer; the key is sent again if it reached the box before its focus did.
    for (int attempt = 0; attempt < 5 && program.process().state() != QProcess::NotRunning; ++attempt) {
        x.Tool("xdotool", {"windowfocus", "--sync", QString::fromLatin1(question)});
        x.Tool("xdotool", {"key", "Return"});
        program.process().waitForFinished(deadlineMs / 5);
    }
    ASSERT_EQ(program.process().state(), QProcess::NotRunning) << trace().constData();
    EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process().exitCode(), 0);
    EXPECT_TRUE(trace().contains("quit confirmed\n"));
    EXPECT_EQ(IniFile(settingsPath).ReadString(general, settings::InnerPage.key()), "5");
    EXPECT_EQ(IniFile(settingsPath).ReadString(settings::Stream, settings::StreamName.key()), "Radio Test");
}

TEST_F(TrayE2eTest, ATrayHostThatStartsLateOrRestartsGetsTheIcon) {
    ASSERT_NO_FATAL_FAILURE(launch());
    // The icon was registered while no tray host was there to take it.
    EXPECT_TRUE(trace().contains("tray icon added\n"));
    EXPECT_TRUE(x.IconDocked(windowClass).isNull());
    x.StartTrayer();
    ASSERT_FALSE(icon().isNull()) << "the icon did not dock in a tray host started after the program";

    x.StopTrayer();
    x.StartTrayer();
    ASSERT_FALSE(icon().isNull()) << "the icon did not come back when the tray host restarted";
    capture("tray-docked.png");
    EXPECT_EQ(program.process().state(), QProcess::Running);
}

} // namespace
