// The main window on the offscreen platform: frame and pages, start sequence, saved geometry and pages,
// closing, the hand-off requests and the error route. Settings live in a temporary application-data folder.

#include "app/dossier_donnees.h"
#include "app/widgets/todlpluginrds.h"
#include "core/apperror.h"
#include "core/utilities.h"
#include "core/programstate.h"
#include "core/settings_table.h"
#include "core/version.h"
#include "serial/widgets/exchangejournalpage.h"
#include "serial/widgets/pageparametrage.h"
#include "support/window_env.h"
#include "support/wait.h"
#include "support/fake_notification_area.h"
#include "titling/widgets/pageaction.h"
#include "titling/widgets/pageamorcage.h"
#include "titling/widgets/pageannonce.h"
#include "titling/widgets/pagetitrage.h"
#include "ui/titre_programme.h"
#include "ui/widgets/apropos.h"
#include "ui/widgets/window_colour.h"
#include "ui/widgets/drawntabwidget.h"
#include "ui/widgets/pageintitule.h"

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
class ErreurPort : public AppError {
public:
    using AppError::AppError;
    bool ErreurPortSerie() const noexcept override { return true; }
};

// Closes every message box that opens while it lives, keeping their texts.
class BoitesFermees {
public:
    BoitesFermees() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                textes.append(box->text());
                box->close();
            }
        });
        timer_.start(10);
    }
    QStringList textes;

private:
    QTimer timer_;
};

class FenetreTest : public testing::Test {
protected:
    QTemporaryDir dir;
    FenetreEnv fenv{QFile::encodeName(dir.path())};
    std::unique_ptr<TODLPluginRDS> fenetre;

    void SetUp() override {}
    void TearDown() override { fenetre.reset(); }

    QByteArray settingsPath() const { return CheminReglages(fenv.dossierDonnees(), CheminExecutable()); }
    FichierIni settings() const { return FichierIni(settingsPath()); }

    void storeSettings(const QByteArray& lines) {
        ASSERT_TRUE(QDir().mkpath(QFile::decodeName(fenv.dossierDonnees())));
        QFile file(QFile::decodeName(settingsPath()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[" + general + "]\r\n" + lines);
    }

    // Creates the window and runs its start sequence, with an optional change to the steps.
    void start(const std::function<void(SequenceDemarrage&)>& change = {}) {
        fenetre = std::make_unique<TODLPluginRDS>(QByteArray());
        SequenceDemarrage sequence = fenetre->EtapesDemarrage();
        if (change) change(sequence);
        fenetre->Demarrer(sequence);
        ASSERT_TRUE(testsupport::waitUntil([&] { return fenetre->isVisible(); }));
        QCoreApplication::processEvents();
    }

    int stored(const settings::IntegerSetting& key) const { return settings::read(settings(), key, -999); }
};

TEST_F(FenetreTest, FrameAndPagesAsDesigned) {
    start();
    const QString title = QString::fromLatin1("Ondaline Plugin RDS " + FormaterVersion(VersionProgramme(), 4));
    EXPECT_EQ(fenetre->windowTitle(), title);
    // The stream name (none here) renames the application once the settings are restored.
    EXPECT_EQ(fenetre->State.TitreApplication, "Ondaline Plugin RDS");
    EXPECT_EQ(fenetre->minimumWidth(), 480);
    EXPECT_EQ(fenetre->minimumHeight(), 485);
    EXPECT_EQ(fenetre->maximumHeight(), 485);
    EXPECT_EQ(fenetre->palette().color(QPalette::Window), couleurFenetre());
    EXPECT_EQ(fenetre->font().family(), "Tahoma");
    EXPECT_EQ(fenetre->font().pixelSize(), 13);

    struct Page {
        DrawnTabWidget* classeur;
        int index;
        QString caption;
        QWidget* page;
    };
    const Page pages[] = {
        {fenetre->Classeur, 0, "Fonctions RDS", fenetre->PageRDS},
        {fenetre->Classeur, 1, "A propos", fenetre->aPropos},
        {fenetre->ClasseurRDS, 0, "Titrage", fenetre->pageTitrage},
        {fenetre->ClasseurRDS, 1, "Port COM", fenetre->pageParametrage},
        {fenetre->ClasseurRDS, 2, QString::fromUtf8("Evénement"), fenetre->pageAction},
        {fenetre->ClasseurRDS, 3, "Commandes", fenetre->pageAmorcage},
        {fenetre->ClasseurRDS, 4, "Annonce", fenetre->pageAnnonce},
        {fenetre->ClasseurRDS, 5, "Flux RDS", fenetre->pageIntitule},
        {fenetre->ClasseurRDS, 6, "Journal", fenetre->pageJournal},
    };
    for (const Page& p : pages) {
        EXPECT_EQ(p.classeur->tabText(p.index), p.caption);
        EXPECT_EQ(p.classeur->widget(p.index), p.page) << p.caption.toStdString();
        EXPECT_TRUE(p.classeur->isTabVisible(p.index));
        if (p.page == fenetre->PageRDS) continue;
        auto* panel = p.page->findChild<QFrame*>("Panel");
        ASSERT_NE(panel, nullptr) << p.caption.toStdString();
        EXPECT_EQ(panel->frameShape(), QFrame::NoFrame);
        EXPECT_EQ(panel->palette().color(QPalette::Window), couleurFenetre());
    }
    EXPECT_EQ(fenetre->Classeur->count(), 2);
    EXPECT_EQ(fenetre->ClasseurRDS->count(), 7);
    EXPECT_TRUE(fenetre->Classeur->drawnTabBar()->ownerDrawn());
    EXPECT_TRUE(fenetre->ClasseurRDS->drawnTabBar()->ownerDrawn());
    EXPECT_FALSE(fenetre->State.DemarrageEnCours);
    EXPECT_FALSE(fenetre->State.SavingHeld());
    EXPECT_TRUE(fenetre->PIcone.GrandeIconeVisible());

    // Only the width can change.
    fenetre->resize(300, 900);
    EXPECT_EQ(fenetre->size(), QSize(480, 485));
}

TEST_F(FenetreTest, StartRestoresClampedGeometryAndPagesWithoutWritingThem) {
    storeSettings("Largeur=3000\r\nHauteur=100\r\nOnglet=1\r\nOnglet RDS=9\r\n");
    start();
    const QSize screen = QGuiApplication::primaryScreen()->size();
    EXPECT_EQ(fenetre->size(), QSize(screen.width(), 485));
    EXPECT_EQ(fenetre->pos(), QPoint(0, (screen.height() - 485) / 2));
    EXPECT_EQ(fenetre->Classeur->currentIndex(), 1);
    EXPECT_EQ(fenetre->ClasseurRDS->currentIndex(), 6);

    // Showing the window writes the geometry it got; the stored pages stay as they were.
    ASSERT_TRUE(testsupport::waitUntil([&] { return stored(settings::WindowWidth) == screen.width(); }));
    EXPECT_EQ(stored(settings::WindowHeight), 485);
    EXPECT_EQ(stored(settings::InnerPage), 9);
}

TEST_F(FenetreTest, AfterStartMovesAndUserPageChangesAreWritten) {
    start();
    const QSize screen = QGuiApplication::primaryScreen()->size();
    ASSERT_TRUE(testsupport::waitUntil([&] { return stored(settings::WindowLeft) == (screen.width() - 488) / 2; }));
    EXPECT_EQ(stored(settings::WindowTop), (screen.height() - 485) / 2);
    EXPECT_EQ(stored(settings::OuterPage), -999); // the start's own page selection is not saved

    fenetre->move(10, 20);
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return stored(settings::WindowLeft) == 10 && stored(settings::WindowTop) == 20; }));
    fenetre->ClasseurRDS->setCurrentIndex(3);
    EXPECT_EQ(stored(settings::InnerPage), 3);
    EXPECT_EQ(stored(settings::OuterPage), 0);
}

TEST_F(FenetreTest, FailingStepLeavesTheStartFlagAndStillShowsTheWindow) {
    BoitesFermees boites;
    start([](SequenceDemarrage& sequence) {
        ASSERT_TRUE(sequence.Remplacer("port state", [] { throw ErreurPort("Port COM5 absent & occup\xE9"); }));
    });
    EXPECT_TRUE(fenetre->isVisible());
    EXPECT_TRUE(fenetre->State.DemarrageEnCours);
    EXPECT_EQ(fenetre->pageParametrage->DerniereErreur(), "Port COM5 absent && occup\xE9");

    // For the rest of the run the geometry is not saved.
    fenetre->move(40, 50);
    fenetre->move(60, 70);
    QCoreApplication::processEvents();
    testsupport::waitUntil([] { return false; }, 200);
    EXPECT_EQ(stored(settings::WindowLeft), -999);
    EXPECT_TRUE(boites.textes.isEmpty());
}

TEST_F(FenetreTest, ClosingHidesWhileReduireSiFinAndHandOffBringsTheWindowBack) {
    start();
    testsupport::ZoneFactice zone;
    fenetre->RemplacerZone(&zone);
    fenetre->ClasseurRDS->setCurrentIndex(4);
    fenetre->Classeur->setCurrentIndex(1);
    QFile::remove(QFile::decodeName(settingsPath()));

    EXPECT_FALSE(fenetre->close());
    EXPECT_FALSE(fenetre->isVisible());
    EXPECT_EQ(stored(settings::OuterPage), 1);
    EXPECT_EQ(stored(settings::InnerPage), 4);

    struct Case {
        QByteArray texte;
        bool shown;
    };
    for (const Case& c :
         {Case{"bonjour", false}, Case{"", false}, Case{"ok", true}, Case{"UnInstall", true}, Case{"OK", true}}) {
        fenetre->hide();
        fenetre->PIcone.SetGrandeIconeVisible(false);
        fenetre->DefaultHandler(c.texte);
        EXPECT_EQ(fenetre->isVisible(), c.shown) << c.texte.constData();
        EXPECT_EQ(fenetre->PIcone.GrandeIconeVisible(), c.shown) << c.texte.constData();
    }
}

TEST_F(FenetreTest, MinimisedWindowIsRestoredByTheHandOff) {
    start();
    fenetre->showMinimized();
    ASSERT_TRUE(testsupport::waitUntil([&] { return fenetre->isMinimized(); }));
    fenetre->DefaultHandler("OK");
    EXPECT_FALSE(fenetre->isMinimized());
    EXPECT_TRUE(fenetre->isVisible());
}

TEST_F(FenetreTest, EndOfSessionReallyClosesAfterSavingThePages) {
    start();
    fenetre->ClasseurRDS->setCurrentIndex(2);
    QFile::remove(QFile::decodeName(settingsPath()));
    fenetre->WMQueryEndSession();
    EXPECT_FALSE(fenetre->PIcone.ReduireSiFin);
    EXPECT_FALSE(fenetre->isVisible());
    EXPECT_EQ(stored(settings::InnerPage), 2);
}

TEST_F(FenetreTest, ErrorsGoToTheirPlace) {
    start();
    BoitesFermees boites;
    reportApplicationError(AppError("Fichier introuvable & illisible \xE9"));
    reportApplicationError(ErreurPort("Erreur d'ouverture & de port"));
    EXPECT_EQ(boites.textes, QStringList{QString::fromUtf8("Fichier introuvable & illisible é")});
    EXPECT_EQ(fenetre->pageParametrage->DerniereErreur(), "Erreur d'ouverture && de port");

    // A settings write that fails: a box for a page change, nothing for a close.
    boites.textes.clear();
    const QByteArray unwritable = QFile::encodeName(dir.path()) + "/missing/reglages.ini";
    fenetre->Reglages = FichierIni(unwritable);
    fenetre->ClasseurRDS->setCurrentIndex(1);
    EXPECT_EQ(boites.textes,
              QStringList{QString::fromUtf8("Impossible d'écrire dans ") + QFile::decodeName(unwritable)});
    boites.textes.clear();
    fenetre->close();
    EXPECT_FALSE(fenetre->isVisible());
    EXPECT_TRUE(boites.textes.isEmpty());
    // Hiding is a position change of its own: that write reports its failure like any other.
    EXPECT_TRUE(testsupport::waitUntil([&] { return boites.textes.size() == 1; }));
}

} // namespace
