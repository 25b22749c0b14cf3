// The uninstall question of the real main window, answered in its box on the offscreen platform: the hand-off
// "UNINSTALL" shows the window first, then asks, with the exact text; declining leaves the program as it was.
// A confirmed uninstall ends through the window's destruction path: a pending deferred save is dropped and
// nothing writes the settings again. (Its removal script would delete the test program itself: here the
// temporary folder is missing, so none can be written and nothing is removed; the end-to-end test runs the
// real one on copies.)

#include "app/widgets/todlpluginrds.h"
#include "app/widgets/uninstall_question.h"
#include "app/widgets/uninstall_test_answer.h"
#include "core/programstate.h"
#include "core/utilities.h"
#include "platform/files.h"
#include "support/env_guard.h"
#include "support/wait.h"
#include "support/window_env.h"
#include "titling/widgets/commandlistbox.h"
#include "titling/widgets/pageamorcage.h"
#include "ui/widgets/drawntabwidget.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Answers the question box with the given button, keeping what it showed and the window's state then. A
// second request is made while the box is open; any further box is counted and declined.
class Reponse {
public:
    Reponse(QMessageBox::StandardButton button, TODLPluginRDS* window = nullptr) {
        QObject::connect(&watch_, &QTimer::timeout, [this, window] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box == last_) return;
            last_ = box;
            if (++boxes > 1) return box->button(QMessageBox::No)->click();
            first_ = box;
            text = box->text();
            buttons = box->standardButtons();
            captions = {box->button(QMessageBox::Yes)->text(), box->button(QMessageBox::No)->text()};
            windowVisible = window && window->isVisible();
            reponse_.start(0);
        });
        reponse_.setSingleShot(true);
        QObject::connect(&reponse_, &QTimer::timeout, [this, button, window] {
            if (window) secondRequest = Desinstaller(window, window->State, [](int) { ADD_FAILURE() << "ended"; });
            first_->button(button)->click();
        });
        watch_.start(10);
    }
    int boxes = 0;
    bool windowVisible = false;
    bool secondRequest = true;
    QString text;
    QMessageBox::StandardButtons buttons;
    QStringList captions;

private:
    QTimer watch_, reponse_;
    QMessageBox* last_ = nullptr;
    QMessageBox* first_ = nullptr;
};

const QString expectedQuestion = QString::fromUtf8("Souhaitez-vous réellement désinstaller Ondaline Plugin RDS ?\n\n"
                                                   "Répertoire : ");

TEST(DesinstallerTest, TheQuestionBoxAsksYesOrNoWithTheFolder) {
    useUninstallAnswerFromEnvironment();
    EnvGuard env;
    env.set("ONDALINE_REPONSE_DESINSTALLATION", std::nullopt);
    for (const auto button : {QMessageBox::No, QMessageBox::Yes}) {
        Reponse answer(button);
        const bool yes = ConfirmUninstall(nullptr,
                                          "Souhaitez-vous r\xE9"
                                          "ellement d\xE9sinstaller Ondaline "
                                          "Plugin RDS ?\n\nR\xE9pertoire : ",
                                          "/opt/radio \xC3\xA9t\xC3\xA9/");
        EXPECT_EQ(answer.boxes, 1);
        EXPECT_EQ(yes, button == QMessageBox::Yes);
        EXPECT_EQ(answer.text, expectedQuestion + QString::fromUtf8("/opt/radio été/"));
        EXPECT_EQ(answer.buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(answer.captions, QStringList({"Oui", "Non"}));
    }
    for (const char* value : {"oui", "OUI"}) {
        env.set("ONDALINE_REPONSE_DESINSTALLATION", QByteArray(value));
        EXPECT_TRUE(ConfirmUninstall(nullptr, "q", "/d/"));
    }
    env.set("ONDALINE_REPONSE_DESINSTALLATION", QByteArray("non"));
    EXPECT_FALSE(ConfirmUninstall(nullptr, "q", "/d/"));
}

TEST(WindowUninstallTest, TheHandOffShowsTheWindowThenAsksAndDecliningChangesNothing) {
    QTemporaryDir dir;
    WindowEnv fenv{QFile::encodeName(dir.path())};
    EnvGuard env;
    env.set("ONDALINE_REPONSE_DESINSTALLATION", std::nullopt);
    // Should the answer ever be taken for yes, no removal script could be written for the test program.
    env.set("TMPDIR", QFile::encodeName(dir.filePath("missing")));
    TODLPluginRDS window{QByteArray()};
    window.FormCreate();
    ASSERT_TRUE(testsupport::waitUntil([&] { return window.isVisible(); }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return QFile::exists(QFile::decodeName(fenv.settingsPath())); }));
    window.hide();

    Reponse answer(QMessageBox::No, &window);
    window.DefaultHandler("uninstall");
    EXPECT_EQ(answer.boxes, 1);
    EXPECT_TRUE(answer.windowVisible);
    EXPECT_FALSE(answer.secondRequest);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(answer.text, expectedQuestion + QFile::decodeName(FolderOf(ExecutablePath())));
    EXPECT_FALSE(window.State.DesinstallationEnCours());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(QFile::exists(QFile::decodeName(fenv.settingsPath())));
}

TEST(WindowUninstallTest, AConfirmedUninstallDropsThePendingSaveAndWritesNothingMore) {
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    WindowEnv fenv{root};
    EnvGuard env;
    env.set("HOME", root + "/home");
    env.set("XDG_DATA_HOME", root + "/data");
    env.set("TMPDIR", root + "/missing");
    env.set("ONDALINE_REPONSE_DESINSTALLATION", QByteArray("oui"));
    TODLPluginRDS window{QByteArray()};
    window.FormCreate();
    ASSERT_TRUE(testsupport::waitUntil([&] { return QFile::exists(QFile::decodeName(fenv.settingsPath())); }));
    window.pageAmorcage->Commandes_Memo->setPlainText("RT=Un");
    ASSERT_TRUE(window.Saving.HorlogeEnregistrement.isActive());

    const auto settings = [&] { return platform::readWholeFile(fenv.settingsPath()).bytes; };
    const QByteArray before = settings();
    window.DefaultHandler("UNINSTALL");
    EXPECT_TRUE(window.State.DesinstallationEnCours());
    EXPECT_FALSE(window.Saving.HorlogeEnregistrement.isActive());
    // The removal script could not be written (no temporary folder): nothing at all was removed.
    EXPECT_EQ(settings(), before);
    // Moves, page changes and the deferred save's time all pass without a write.
    window.move(window.pos() + QPoint(10, 10));
    window.ClasseurRDS->setCurrentIndex(2);
    EXPECT_FALSE(testsupport::waitUntil([&] { return settings() != before; }, 1000));
    EXPECT_EQ(window.FileEnvoi.size(), 0);
}

} // namespace
