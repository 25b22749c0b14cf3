// The uninstall question of the real main window, answered in its box on the offscreen platform: the hand-off
// "UNINSTALL" shows the window first, then asks, with the exact text; declining leaves the program as it was.
// A confirmed uninstall ends through the window's destruction path: a pending deferred save is dropped and
// nothing writes the settings again. (Its removal script would delete the test program itself: here the
// temporary folder is missing, so none can be written; the end-to-end test runs the real one on copies.)

#include "app/widgets/uninstall_question.h"
#include "app/widgets/todlpluginrds.h"
#include "core/utilities.h"
#include "core/programstate.h"
#include "support/env_guard.h"
#include "support/window_env.h"
#include "support/wait.h"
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
    Reponse(QMessageBox::StandardButton bouton, TODLPluginRDS* fenetre = nullptr) {
        QObject::connect(&guet_, &QTimer::timeout, [this, fenetre] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box == derniere_) return;
            derniere_ = box;
            if (++boites > 1) return box->button(QMessageBox::No)->click();
            premiere_ = box;
            texte = box->text();
            boutons = box->standardButtons();
            libelles = {box->button(QMessageBox::Yes)->text(), box->button(QMessageBox::No)->text()};
            fenetreVisible = fenetre && fenetre->isVisible();
            reponse_.start(0);
        });
        reponse_.setSingleShot(true);
        QObject::connect(&reponse_, &QTimer::timeout, [this, bouton, fenetre] {
            if (fenetre) secondeDemande = Desinstaller(fenetre, fenetre->State, [] { ADD_FAILURE() << "ended"; });
            premiere_->button(bouton)->click();
        });
        guet_.start(10);
    }
    int boites = 0;
    bool fenetreVisible = false;
    bool secondeDemande = true;
    QString texte;
    QMessageBox::StandardButtons boutons;
    QStringList libelles;

private:
    QTimer guet_, reponse_;
    QMessageBox* derniere_ = nullptr;
    QMessageBox* premiere_ = nullptr;
};

const QString questionAttendue = QString::fromUtf8("Souhaitez-vous réellement désinstaller Ondaline Plugin RDS ?\n\n"
                                                   "Répertoire : ");

TEST(DesinstallerTest, TheQuestionBoxAsksYesOrNoWithTheFolder) {
    EnvGuard env;
    env.set("ONDALINE_REPONSE_DESINSTALLATION", std::nullopt);
    for (const auto bouton : {QMessageBox::No, QMessageBox::Yes}) {
        Reponse reponse(bouton);
        const bool oui = ConfirmerDesinstallation(nullptr,
                                                  "Souhaitez-vous r\xE9"
                                                  "ellement d\xE9sinstaller Ondaline "
                                                  "Plugin RDS ?\n\nR\xE9pertoire : ",
                                                  "/opt/radio \xC3\xA9t\xC3\xA9/");
        EXPECT_EQ(reponse.boites, 1);
        EXPECT_EQ(oui, bouton == QMessageBox::Yes);
        EXPECT_EQ(reponse.texte, questionAttendue + QString::fromUtf8("/opt/radio été/"));
        EXPECT_EQ(reponse.boutons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(reponse.libelles, QStringList({"Oui", "Non"}));
    }
    for (const char* valeur : {"oui", "OUI"}) {
        env.set("ONDALINE_REPONSE_DESINSTALLATION", QByteArray(valeur));
        EXPECT_TRUE(ConfirmerDesinstallation(nullptr, "q", "/d/"));
    }
    env.set("ONDALINE_REPONSE_DESINSTALLATION", QByteArray("non"));
    EXPECT_FALSE(ConfirmerDesinstallation(nullptr, "q", "/d/"));
}

TEST(FenetreDesinstallationTest, TheHandOffShowsTheWindowThenAsksAndDecliningChangesNothing) {
    QTemporaryDir dir;
    FenetreEnv fenv{QFile::encodeName(dir.path())};
    EnvGuard env;
    env.set("ONDALINE_REPONSE_DESINSTALLATION", std::nullopt);
    // Should the answer ever be taken for yes, no removal script could be written for the test program.
    env.set("TMPDIR", QFile::encodeName(dir.filePath("missing")));
    TODLPluginRDS fenetre{QByteArray()};
    fenetre.FormCreate();
    ASSERT_TRUE(testsupport::waitUntil([&] { return fenetre.isVisible(); }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return QFile::exists(QFile::decodeName(fenv.settingsPath())); }));
    fenetre.hide();

    Reponse reponse(QMessageBox::No, &fenetre);
    fenetre.DefaultHandler("uninstall");
    EXPECT_EQ(reponse.boites, 1);
    EXPECT_TRUE(reponse.fenetreVisible);
    EXPECT_FALSE(reponse.secondeDemande);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(reponse.texte, questionAttendue + QFile::decodeName(DossierDe(CheminExecutable())));
    EXPECT_FALSE(fenetre.State.DesinstallationEnCours());
    EXPECT_TRUE(fenetre.isVisible());
    EXPECT_TRUE(QFile::exists(QFile::decodeName(fenv.settingsPath())));
}

TEST(FenetreDesinstallationTest, AConfirmedUninstallDropsThePendingSaveAndWritesNothingMore) {
    QTemporaryDir dir;
    const QByteArray racine = QFile::encodeName(dir.path());
    FenetreEnv fenv{racine};
    EnvGuard env;
    env.set("HOME", racine + "/home");
    env.set("XDG_DATA_HOME", racine + "/data");
    env.set("TMPDIR", racine + "/missing");
    env.set("ONDALINE_REPONSE_DESINSTALLATION", QByteArray("oui"));
    TODLPluginRDS fenetre{QByteArray()};
    fenetre.FormCreate();
    ASSERT_TRUE(testsupport::waitUntil([&] { return QFile::exists(QFile::decodeName(fenv.settingsPath())); }));
    fenetre.pageAmorcage->Commandes_Memo->setPlainText("RT=Un");
    ASSERT_TRUE(fenetre.Enregistrement.HorlogeEnregistrement.isActive());

    fenetre.DefaultHandler("UNINSTALL");
    EXPECT_TRUE(fenetre.State.DesinstallationEnCours());
    EXPECT_FALSE(fenetre.Enregistrement.HorlogeEnregistrement.isActive());
    EXPECT_FALSE(QDir(QFile::decodeName(fenv.dossierDonnees())).exists());
    // Moves, page changes and the deferred save's time all pass without a write.
    fenetre.move(fenetre.pos() + QPoint(10, 10));
    fenetre.ClasseurRDS->setCurrentIndex(2);
    EXPECT_FALSE(testsupport::waitUntil([&] { return QDir(QFile::decodeName(fenv.dossierDonnees())).exists(); }, 1000));
    EXPECT_EQ(fenetre.FileEnvoi.size(), 0);
}

} // namespace
