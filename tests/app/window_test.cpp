// The main window on the offscreen platform: frame and pages, start sequence, saved geometry and pages,
// closing, the hand-off requests and the error route. Settings live in a temporary application-data folder.

#include "app/dossier_donnees.h"
#include "app/widgets/todlpluginrds.h"
#include "core/apperror.h"
#include "core/programstate.h"
#include "core/settings_table.h"
#include "core/utilities.h"
#include "core/version.h"
#include "serial/widgets/exchangejournalpage.h"
#include "serial/widgets/pageparametrage.h"
#include "support/fake_notification_area.h"
#include "support/wait.h"
#include "support/window_env.h"
#include "titling/widgets/encoderpagewidget.h"
#include "titling/widgets/pageaction.h"
#include "titling/widgets/pageamorcage.h"
#include "titling/widgets/pageannonce.h"
#include "titling/widgets/pagetitrage.h"
#include "ui/titre_programme.h"
#include "ui/widgets/apropos.h"
#include "ui/widgets/drawntabwidget.h"
#include "ui/widgets/pageintitule.h"
#include "ui/widgets/window_colour.h"

#include <QApplication>
#include <QFrame>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QByteArray general = settings::General;

// Stands for the serial port's error class.
class PortError : public AppError {
public:
    using AppError::AppError;
    bool IsSerialPortError() const noexcept override { return true; }
};

// The message boxes shown, read and closed by relever(), keeping their texts. The window's error box never
// waits for an answer: it is found among the shown windows, and no box may be modal.
class BoxesClosed {
public:
    void relever() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible()) continue;
            EXPECT_FALSE(box->isModal());
            EXPECT_EQ(box->windowModality(), Qt::NonModal);
            texts.append(box->text());
            box->close();
        }
    }
    QStringList texts;
};

class WindowTest : public testing::Test {
protected:
    QTemporaryDir dir;
    WindowEnv fenv{QFile::encodeName(dir.path())};
    std::unique_ptr<TODLPluginRDS> window;

    void SetUp() override {}
    void TearDown() override { window.reset(); }

    QByteArray settingsPath() const { return SettingsPath(fenv.dossierDonnees(), ExecutablePath()); }
    IniFile settings() const { return IniFile(settingsPath()); }

    void storeSettings(const QByteArray& lines) {
        ASSERT_TRUE(QDir().mkpath(QFile::decodeName(fenv.dossierDonnees())));
        QFile file(QFile::decodeName(settingsPath()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[" + general + "]\r\n" + lines);
    }

    // Creates the window and runs its start sequence, with an optional change to the steps.
    void start(const std::function<void(StartSequence&)>& change = {}) {
        window = std::make_unique<TODLPluginRDS>(QByteArray());
        StartSequence sequence = window->StartSteps();
        if (change) change(sequence);
        window->Start(sequence);
        ASSERT_TRUE(testsupport::waitUntil([&] { return window->isVisible(); }));
        QCoreApplication::processEvents();
    }

    int stored(const settings::IntegerSetting& key) const { return settings::read(settings(), key, -999); }
};

TEST_F(WindowTest, FrameAndPagesAsDesigned) {
    start();
    const QString title = QString::fromLatin1("Ondaline Plugin RDS " + FormatVersion(ProgramVersion(), 4));
    EXPECT_EQ(window->windowTitle(), title);
    // The stream name (none here) renames the application once the settings are restored.
    EXPECT_EQ(window->State.ApplicationTitle, "Ondaline Plugin RDS");
    EXPECT_EQ(window->minimumSize(), QSize(320, 240));
    EXPECT_EQ(window->maximumHeight(), QWIDGETSIZE_MAX);
    EXPECT_EQ(window->palette().color(QPalette::Window), windowColour());
    EXPECT_EQ(window->font().family(), "Tahoma");
    EXPECT_EQ(window->font().pixelSize(), 13);

    struct Page {
        DrawnTabWidget* classeur;
        int index;
        QString caption;
        QWidget* page;
    };
    const Page pages[] = {
        {window->Classeur, 0, "Fonctions RDS", window->PageRDS},
        {window->Classeur, 1, "A propos", window->aPropos},
        {window->Classeur, 2, "Encodeur", window->encoderPage},
        {window->ClasseurRDS, 0, "Titrage", window->pageTitrage},
        {window->ClasseurRDS, 1, "Port COM", window->pageParametrage},
        {window->ClasseurRDS, 2, QString::fromUtf8("Evénement"), window->pageAction},
        {window->ClasseurRDS, 3, "Commandes", window->pageAmorcage},
        {window->ClasseurRDS, 4, "Annonce", window->pageAnnonce},
        {window->ClasseurRDS, 5, "Flux RDS", window->pageIntitule},
        {window->ClasseurRDS, 6, "Journal", window->exchangeJournalPage},
    };
    for (const Page& p : pages) {
        EXPECT_EQ(p.classeur->tabText(p.index), p.caption);
        EXPECT_EQ(p.classeur->widget(p.index), p.page) << p.caption.toStdString();
        EXPECT_TRUE(p.classeur->isTabVisible(p.index));
        if (p.page == window->PageRDS) continue;
        auto* panel = p.page->findChild<QFrame*>("Panel");
        ASSERT_NE(panel, nullptr) << p.caption.toStdString();
        EXPECT_EQ(panel->frameShape(), QFrame::NoFrame);
        EXPECT_EQ(panel->palette().color(QPalette::Window), windowColour());
    }
    EXPECT_EQ(window->Classeur->count(), 3);
    EXPECT_EQ(window->ClasseurRDS->count(), 7);
    EXPECT_TRUE(window->Classeur->drawnTabBar()->ownerDrawn());
    EXPECT_TRUE(window->ClasseurRDS->drawnTabBar()->ownerDrawn());
    EXPECT_FALSE(window->State.DemarrageEnCours);
    EXPECT_FALSE(window->State.SavingHeld());
    EXPECT_TRUE(window->PIcone.GrandeIconeVisible());

    // Every tab of both rows shows at the default size: no scroll arrows, each tab inside its bar.
    EXPECT_EQ(window->height(), 485);
    EXPECT_GE(window->width(), 488);
    for (DrawnTabWidget* classeur : {window->Classeur, window->ClasseurRDS}) {
        QTabBar* bar = classeur->tabBar();
        for (int i = 0; i < bar->count(); ++i)
            EXPECT_TRUE(bar->rect().contains(bar->tabRect(i))) << bar->tabText(i).toStdString();
    }
    // Both ways down to a small screen's size.
    window->resize(300, 200);
    EXPECT_EQ(window->size(), QSize(320, 240));
    window->resize(700, 900);
    EXPECT_EQ(window->size(), QSize(700, 900));
}

TEST_F(WindowTest, StartRestoresClampedGeometryAndPagesWithoutWritingThem) {
    storeSettings("Largeur=3000\r\nHauteur=100\r\nOnglet=1\r\nOnglet RDS=9\r\n");
    start();
    const QSize screen = QGuiApplication::primaryScreen()->size();
    EXPECT_EQ(window->size(), QSize(screen.width(), 240));
    EXPECT_EQ(window->pos(), QPoint(0, (screen.height() - 240) / 2));
    EXPECT_EQ(window->Classeur->currentIndex(), 1);
    EXPECT_EQ(window->ClasseurRDS->currentIndex(), 6);

    // Showing the window writes the geometry it got; the stored pages stay as they were.
    ASSERT_TRUE(testsupport::waitUntil([&] { return stored(settings::WindowWidth) == screen.width(); }));
    EXPECT_EQ(stored(settings::WindowHeight), 240);
    EXPECT_EQ(stored(settings::InnerPage), 9);
}

TEST_F(WindowTest, AfterStartMovesAndUserPageChangesAreWritten) {
    start();
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const int width = window->width();
    ASSERT_TRUE(testsupport::waitUntil([&] { return stored(settings::WindowLeft) == (screen.width() - width) / 2; }));
    EXPECT_EQ(stored(settings::WindowTop), (screen.height() - 485) / 2);
    EXPECT_EQ(stored(settings::OuterPage), -999); // the start's own page selection is not saved

    window->move(10, 20);
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return stored(settings::WindowLeft) == 10 && stored(settings::WindowTop) == 20; }));
    window->ClasseurRDS->setCurrentIndex(3);
    EXPECT_EQ(stored(settings::InnerPage), 3);
    EXPECT_EQ(stored(settings::OuterPage), 0);
}

// An unattended start must reach the air: a failing step is reported and the steps after it still run.
TEST_F(WindowTest, AFailingStepIsReportedAndTheStartGoesOn) {
    BoxesClosed boxes;
    start([](StartSequence& sequence) {
        ASSERT_TRUE(sequence.Replace("port state", [] { throw PortError("Port COM5 absent & occup\xE9"); }));
    });
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->State.DemarrageEnCours);
    EXPECT_EQ(window->pageParametrage->LastError(), "Port COM5 absent && occup\xE9");

    // The start ended: the geometry is saved again.
    window->move(40, 50);
    EXPECT_TRUE(testsupport::waitUntil([&] { return stored(settings::WindowLeft) == 40; }));
    boxes.relever();
    EXPECT_TRUE(boxes.texts.isEmpty());
}

// A settings write that fails in the middle of the start (a full disk): the error shows in a box that waits
// for nobody, the journal has it, and the start goes on to its end.
TEST_F(WindowTest, AnErrorBoxDuringTheStartDoesNotHoldTheStartBack) {
    BoxesClosed boxes;
    start([](StartSequence& sequence) {
        ASSERT_TRUE(sequence.Replace("settings", [] { throw EIniWrite("/plein/reglages.ini"); }));
    });
    EXPECT_FALSE(window->State.DemarrageEnCours);
    ASSERT_NE(window->errorBox(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(
        window->Journal.Latest().last().endsWith(QString::fromUtf8("Impossible d'écrire dans /plein/reglages.ini")));
    // A second error while the box is open reuses it.
    reportApplicationError(AppError("Autre erreur"));
    boxes.relever();
    EXPECT_EQ(boxes.texts, QStringList{"Autre erreur"});
}

TEST_F(WindowTest, ClosingHidesWhileReduireSiFinAndHandOffBringsTheWindowBack) {
    start();
    testsupport::FakeNotificationArea zone;
    window->ReplaceNotificationArea(&zone);
    window->ClasseurRDS->setCurrentIndex(4);
    window->Classeur->setCurrentIndex(1);
    QFile::remove(QFile::decodeName(settingsPath()));

    EXPECT_FALSE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(stored(settings::OuterPage), 1);
    EXPECT_EQ(stored(settings::InnerPage), 4);

    struct Case {
        QByteArray text;
        bool shown;
    };
    for (const Case& c :
         {Case{"bonjour", false}, Case{"", false}, Case{"ok", true}, Case{"UnInstall", true}, Case{"OK", true}}) {
        window->hide();
        window->PIcone.SetGrandeIconeVisible(false);
        window->DefaultHandler(c.text);
        EXPECT_EQ(window->isVisible(), c.shown) << c.text.constData();
        EXPECT_EQ(window->PIcone.GrandeIconeVisible(), c.shown) << c.text.constData();
    }
}

TEST_F(WindowTest, MinimisedWindowIsRestoredByTheHandOff) {
    start();
    window->showMinimized();
    ASSERT_TRUE(testsupport::waitUntil([&] { return window->isMinimized(); }));
    window->DefaultHandler("OK");
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(WindowTest, EndOfSessionReallyClosesAfterSavingThePages) {
    start();
    window->ClasseurRDS->setCurrentIndex(2);
    QFile::remove(QFile::decodeName(settingsPath()));
    window->WMQueryEndSession();
    EXPECT_FALSE(window->PIcone.ReduireSiFin);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(stored(settings::InnerPage), 2);
}

TEST_F(WindowTest, ErrorsGoToTheirPlace) {
    start();
    BoxesClosed boxes;
    reportApplicationError(AppError("Fichier introuvable & illisible \xE9"));
    reportApplicationError(PortError("Erreur d'ouverture & de port"));
    boxes.relever();
    EXPECT_EQ(boxes.texts, QStringList{QString::fromUtf8("Fichier introuvable & illisible é")});
    EXPECT_EQ(window->pageParametrage->LastError(), "Erreur d'ouverture && de port");

    // A settings write that fails: a box for a page change, nothing for a close.
    boxes.texts.clear();
    const QByteArray unwritable = QFile::encodeName(dir.path()) + "/missing/reglages.ini";
    window->Settings = IniFile(unwritable);
    window->ClasseurRDS->setCurrentIndex(1);
    boxes.relever();
    EXPECT_EQ(boxes.texts, QStringList{QString::fromUtf8("Impossible d'écrire dans ") + QFile::decodeName(unwritable)});
    boxes.texts.clear();
    window->close();
    EXPECT_FALSE(window->isVisible());
    boxes.relever();
    EXPECT_TRUE(boxes.texts.isEmpty());
    // Hiding is a position change of its own: that write reports its failure like any other.
    EXPECT_TRUE(testsupport::waitUntil([&] {
        boxes.relever();
        return boxes.texts.size() == 1;
    }));
}

} // namespace
