// The uninstall question of the real main window, answered in its box on the offscreen platform: the hand-off
// "UNINSTALL" shows the window first, then asks, with the exact text; declining leaves the program as it was.
// (A confirmed uninstall would remove the test program itself: the end-to-end test runs it on copies.)

#include "app/widgets/desinstaller.h"
#include "app/widgets/todlpluginrds.h"
#include "core/desinstallation.h"
#include "core/fonctions.h"
#include "support/env_guard.h"
#include "support/fenetre_env.h"
#include "support/wait.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Answers the next question box with the given button, keeping what it showed and the window's state then.
class Reponse {
public:
    Reponse(QMessageBox::StandardButton bouton, QWidget* fenetre = nullptr) {
        QObject::connect(&timer_, &QTimer::timeout, [this, bouton, fenetre] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || vue) return;
            vue = true;
            texte = box->text();
            boutons = box->standardButtons();
            fenetreVisible = fenetre && fenetre->isVisible();
            box->button(bouton)->click();
        });
        timer_.start(10);
    }
    bool vue = false;
    bool fenetreVisible = false;
    QString texte;
    QMessageBox::StandardButtons boutons;

private:
    QTimer timer_;
};

const QString questionAttendue = QString::fromUtf8("Souhaitez-vous réellement désinstaller Ondaline Plugin RDS ?\n\n"
                                                   "Répertoire : ");

TEST(DesinstallerTest, TheQuestionBoxAsksYesOrNoWithTheFolder) {
    EnvGuard env;
    env.set("ONDALINE_REPONSE_DESINSTALLATION", std::nullopt);
    for (const auto bouton : {QMessageBox::No, QMessageBox::Yes}) {
        Reponse reponse(bouton);
        const bool oui = ConfirmerDesinstallation(nullptr, "Souhaitez-vous r\xE9" "ellement d\xE9sinstaller Ondaline "
                                                           "Plugin RDS ?\n\nR\xE9pertoire : ",
                                                  "/opt/radio \xC3\xA9t\xC3\xA9/");
        EXPECT_TRUE(reponse.vue);
        EXPECT_EQ(oui, bouton == QMessageBox::Yes);
        EXPECT_EQ(reponse.texte, questionAttendue + QString::fromUtf8("/opt/radio été/"));
        EXPECT_EQ(reponse.boutons, QMessageBox::Yes | QMessageBox::No);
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
    EXPECT_TRUE(reponse.vue);
    EXPECT_TRUE(reponse.fenetreVisible);
    EXPECT_EQ(reponse.texte, questionAttendue + QFile::decodeName(DossierDe(CheminExecutable())));
    EXPECT_FALSE(DesinstallationEnCours);
    EXPECT_TRUE(fenetre.isVisible());
    EXPECT_TRUE(QFile::exists(QFile::decodeName(fenv.settingsPath())));
}

} // namespace
