// The real program, two copies side by side in private HOME, XDG and temporary folders, one of them in a
// folder whose name holds every awkward character: registered with "/n" (and again), then uninstalled with
// "/u" through the running instance and without one, the question answered through
// ONDALINE_REPONSE_DESINSTALLATION. At the end the removal script has deleted each copy and its folder, and
// nothing else was touched: markers that an injected command would create are absent and the home folder
// (the aim of the name's "rm -rf ~") is still there.

#include "app/dossier_donnees.h"
#include "platform/desktop_entry.h"
#include "platform/files.h"
#include "support/file_tree.h"
#include "support/trap_name.h"
#include "support/real_program.h"
#include "support/wait.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

constexpr int deadlineMs = 30000;

using Lancement = testsupport::ProgramRun;

class InstallationE2eTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* sub : {"home/Bureau", "tmp"})
            ASSERT_TRUE(QDir(program.dir().path()).mkpath(sub));
        // The desktop folder comes from the user's folder names, as xdg-user-dir reads them.
        ASSERT_TRUE(platform::replaceFile(racine + "/config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"));
        ASSERT_TRUE(platform::replaceFile(racine + "/home/canary", "alive"));
        a = QFile::encodeName(program.copyOfProgram("A"));
        b = QFile::encodeName(program.copyOfProgram(QFile::decodeName(testsupport::nomPiege)));
    }

    Lancement& lancer(const QByteArray& programme, const QStringList& arguments, const QByteArray& reponse,
                      const QByteArray& tmp = {}) {
        return program.start(arguments, QFile::decodeName(programme),
                             {{"ONDALINE_REPONSE_DESINSTALLATION", QString::fromLatin1(reponse)},
                              {"TMPDIR", QFile::decodeName(tmp.isEmpty() ? racine + "/tmp" : tmp)}});
    }
    // A running instance registered by "/n".
    Lancement& enregistrer(const QByteArray& programme, const QByteArray& reponse) {
        Lancement& l = lancer(programme, {"/n"}, reponse);
        EXPECT_TRUE(attendre(l, "registered"));
        EXPECT_TRUE(attendre(l, "start sequence done"));
        return l;
    }
    static bool attendre(const Lancement& l, const QByteArray& ligne) { return l.waitFor(ligne, 1, deadlineMs); }
    static bool finitAZero(const Lancement& l) { return l.endsWithZero(deadlineMs); }

    QByteArray donnees(const QByteArray& programme) const {
        return racine + "/config/Ondaline Plugin RDS/" + CodeInstallation(DossierDe(programme)) + '/';
    }
    QByteArray fiche(const QByteArray& programme) const {
        return racine + "/data/Ondaline Plugin RDS/installed/Ondaline Plugin RDS_" +
               CodeInstallation(DossierDe(programme)) + ".ini";
    }
    QByteArray lanceurBureau() const { return racine + "/home/Bureau/Ondaline Plugin RDS.desktop"; }
    QByteArray lanceurMenu() const { return racine + "/data/applications/Ondaline Plugin RDS.desktop"; }
    QByteArray lire(const QByteArray& chemin) const { return platform::readWholeFile(chemin).bytes; }
    bool existe(const QByteArray& chemin) const { return platform::pathExists(chemin); }
    bool lance(const QByteArray& lanceur, const QByteArray& programme) const {
        return lire(lanceur).contains("\nExec=" + platform::desktopExec({programme}) + '\n');
    }
    // Every trace of the registrations: launchers, icon and records.
    QMap<QByteArray, QByteArray> enregistrements() const {
        auto tout = testsupport::arborescence(racine + "/data");
        tout.insert(testsupport::arborescence(racine + "/home/Bureau"));
        return tout;
    }
    void rienNaEteInjecte() const {
        for (const char* marqueur : testsupport::marqueursPiege)
            for (const QByteArray& ou : {racine + "/tmp/", racine + '/', DossierDe(a), racine + "/home/"})
                EXPECT_FALSE(existe(ou + marqueur)) << ou.constData() << marqueur;
        EXPECT_EQ(lire(racine + "/home/canary"), "alive");
    }

    // The data folders are the copies' to make: an uninstall must leave none.
    testsupport::RealProgram program{testsupport::RealProgram::DataFolder::Absent};
    const QByteArray racine = QFile::encodeName(program.dir().path());
    QByteArray a, b;
};

TEST_F(InstallationE2eTest, TwoCopiesAreRegisteredThenUninstalledOneAfterTheOtherAndRemoveThemselves) {
    Lancement& instanceA = enregistrer(a, "oui");
    EXPECT_TRUE(lance(lanceurBureau(), a));
    EXPECT_TRUE(lance(lanceurMenu(), a));
    EXPECT_TRUE(lire(fiche(a)).contains("UninstallString=" + platform::desktopExec({a}) + " /U\n"));
    struct stat info {};
    ASSERT_EQ(::stat(lanceurBureau().constData(), &info), 0);
    EXPECT_TRUE(info.st_mode & S_IXUSR);

    Lancement& instanceB = enregistrer(b, "non");
    EXPECT_TRUE(lance(lanceurBureau(), b));
    EXPECT_TRUE(lance(lanceurMenu(), b));
    EXPECT_TRUE(existe(fiche(a)));
    EXPECT_TRUE(lire(fiche(b)).contains("InstallLocation=" + platform::desktopString(DossierDe(b)) + '\n'));
    const auto enregistres = enregistrements();

    // "/n" handed to a running instance registers nothing; "/u" declined in it changes nothing.
    ASSERT_TRUE(finitAZero(lancer(b, {"/n"}, "oui")));
    EXPECT_TRUE(attendre(instanceB, "handoff OK"));
    ASSERT_TRUE(finitAZero(lancer(b, {"/U"}, "oui")));
    EXPECT_TRUE(attendre(instanceB, "uninstall declined"));
    EXPECT_EQ(instanceB.process().state(), QProcess::Running);
    EXPECT_EQ(enregistrements(), enregistres);
    EXPECT_TRUE(existe(donnees(b)));

    // Registered again: the same files.
    instanceB.stop();
    instanceA.stop();
    Lancement& instanceA2 = enregistrer(a, "oui");
    Lancement& encoreB = enregistrer(b, "non");
    EXPECT_EQ(enregistrements(), enregistres);

    // Uninstalling a through its running instance: a's traces go, b's stay, and so do b's launchers.
    ASSERT_TRUE(finitAZero(lancer(a, {"/u"}, "non")));
    EXPECT_TRUE(finitAZero(instanceA2));
    EXPECT_TRUE(attendre(instanceA2, "self-removal started"));
    EXPECT_TRUE(testsupport::waitUntil([&] { return !existe(DossierDe(a)); }, deadlineMs));
    EXPECT_FALSE(existe(donnees(a))); // and not written again by a close path
    EXPECT_FALSE(existe(fiche(a)));
    EXPECT_TRUE(existe(donnees(b)));
    EXPECT_TRUE(existe(fiche(b)));
    EXPECT_TRUE(lance(lanceurBureau(), b));
    EXPECT_TRUE(lance(lanceurMenu(), b));
    EXPECT_TRUE(existe(racine + "/data/Ondaline Plugin RDS/ondaline-plugin-rds.svg"));
    EXPECT_TRUE(testsupport::waitUntil([&] { return QDir(program.dir().filePath("tmp")).isEmpty(); }, deadlineMs));

    // Uninstalling b without a running instance: declined first, then confirmed.
    encoreB.stop();
    const auto avant = testsupport::arborescence(racine);
    Lancement& refus = lancer(b, {"/u"}, "non");
    ASSERT_TRUE(finitAZero(refus));
    EXPECT_TRUE(attendre(refus, "uninstall declined"));
    auto apres = testsupport::arborescence(racine);
    apres.remove(QFile::encodeName(refus.tracePath()).mid(racine.size() + 1));
    EXPECT_EQ(apres, avant);

    Lancement& fin = lancer(b, {"/u"}, "oui");
    ASSERT_TRUE(finitAZero(fin));
    EXPECT_FALSE(fin.trace().contains("instance"));
    EXPECT_TRUE(testsupport::waitUntil([&] { return !existe(DossierDe(b)); }, deadlineMs));
    EXPECT_TRUE(testsupport::waitUntil([&] { return QDir(program.dir().filePath("tmp")).isEmpty(); }, deadlineMs));
    for (const QByteArray& parti :
         {lanceurBureau(), lanceurMenu(), racine + "/config/Ondaline Plugin RDS", racine + "/data/Ondaline Plugin RDS"})
        EXPECT_FALSE(existe(parti)) << parti.constData();
    EXPECT_TRUE(existe(racine + "/home/Bureau"));
    rienNaEteInjecte();
}

TEST_F(InstallationE2eTest, WithoutAWritableTemporaryFolderTheUninstallStillRemovesWhatItCan) {
    enregistrer(a, "non").stop();
    ASSERT_TRUE(platform::replaceFile(donnees(a) + "notes.txt", "mine"));
    Lancement& fin = lancer(a, {"/u"}, "oui", racine + "/missing");
    ASSERT_TRUE(finitAZero(fin));
    EXPECT_TRUE(attendre(fin, "self-removal not started"));
    EXPECT_TRUE(existe(a)); // nothing could remove it
    EXPECT_FALSE(existe(fiche(a)));
    EXPECT_FALSE(existe(lanceurBureau()));
    EXPECT_FALSE(existe(lanceurMenu()));
    EXPECT_FALSE(existe(donnees(a) + "ondaline-plugin-rds.ini"));
    EXPECT_EQ(lire(donnees(a) + "notes.txt"), "mine");
}

} // namespace
