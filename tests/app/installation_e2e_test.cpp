// The real program, two copies side by side in private HOME, XDG and temporary folders, one of them in a
// folder whose name holds every awkward character: registered with "/n" (and again), then uninstalled with
// "/u" through the running instance and without one, the question answered through
// ONDALINE_REPONSE_DESINSTALLATION. At the end the removal script has deleted each copy and its folder, and
// nothing else was touched: markers that an injected command would create are absent and the home folder
// (the aim of the name's "rm -rf ~") is still there.

#include "app/dossier_donnees.h"
#include "platform/desktop_entry.h"
#include "platform/files.h"
#include "support/arborescence.h"
#include "support/nom_piege.h"
#include "support/program_env.h"
#include "support/wait.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <sys/stat.h>

namespace {

constexpr int deadlineMs = 30000;

class InstallationE2eTest : public testing::Test {
protected:
    struct Lancement {
        std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
        QByteArray trace;
        QByteArray lignes() const { return platform::readWholeFile(trace).bytes; }
        bool attendre(const QByteArray& ligne) const {
            return testsupport::waitUntil([&] { return lignes().split('\n').contains(ligne); }, deadlineMs);
        }
        bool finitAZero() const {
            if (process->state() != QProcess::NotRunning && !process->waitForFinished(deadlineMs)) return false;
            return process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        }
    };

    void SetUp() override {
        racine = QFile::encodeName(dir.path());
        for (const char* sub : {"config", "run", "data", "home/Bureau", "tmp"})
            ASSERT_TRUE(QDir(dir.path()).mkpath(sub));
        QFile::setPermissions(dir.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The desktop folder comes from the user's folder names, as xdg-user-dir reads them.
        ASSERT_TRUE(platform::replaceFile(racine + "/config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"));
        ASSERT_TRUE(platform::replaceFile(racine + "/home/canary", "alive"));
        a = copier(racine + "/A/");
        b = copier(racine + '/' + testsupport::nomPiege + '/');
    }
    void TearDown() override {
        for (Lancement& l : lances) {
            l.process->kill();
            l.process->waitForFinished(deadlineMs);
        }
    }

    QByteArray copier(const QByteArray& dossier) {
        EXPECT_TRUE(platform::makeFolders(dossier));
        const QByteArray copie = dossier + "ondaline-plugin-rds";
        EXPECT_TRUE(QFile::copy(ONDALINE_PROGRAM, QFile::decodeName(copie)));
        QFile::setPermissions(QFile::decodeName(copie), QFile::permissions(ONDALINE_PROGRAM));
        return copie;
    }

    Lancement& lancer(const QByteArray& programme, const QStringList& arguments, const QByteArray& reponse,
                      const QByteArray& tmp = {}) {
        Lancement l;
        l.trace = racine + "/trace-" + QByteArray::number(qsizetype(lances.size()));
        QProcessEnvironment env = testsupport::programEnvironment(dir);
        env.insert("ONDALINE_TRACE", QFile::decodeName(l.trace));
        env.insert("ONDALINE_REPONSE_DESINSTALLATION", QString::fromLatin1(reponse));
        env.insert("TMPDIR", QFile::decodeName(tmp.isEmpty() ? racine + "/tmp" : tmp));
        l.process->setProcessEnvironment(env);
        l.process->start(QFile::decodeName(programme), arguments);
        EXPECT_TRUE(l.process->waitForStarted(deadlineMs));
        lances.push_back(std::move(l));
        return lances.back();
    }
    // A running instance registered by "/n".
    Lancement& enregistrer(const QByteArray& programme, const QByteArray& reponse) {
        Lancement& l = lancer(programme, {"/n"}, reponse);
        EXPECT_TRUE(l.attendre("registered"));
        EXPECT_TRUE(l.attendre("start sequence done"));
        return l;
    }
    static void arreter(Lancement& l) {
        l.process->kill();
        l.process->waitForFinished(deadlineMs);
    }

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

    QTemporaryDir dir;
    QByteArray racine, a, b;
    std::deque<Lancement> lances;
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
    ASSERT_TRUE(lancer(b, {"/n"}, "oui").finitAZero());
    EXPECT_TRUE(instanceB.attendre("handoff OK"));
    ASSERT_TRUE(lancer(b, {"/U"}, "oui").finitAZero());
    EXPECT_TRUE(instanceB.attendre("uninstall declined"));
    EXPECT_EQ(instanceB.process->state(), QProcess::Running);
    EXPECT_EQ(enregistrements(), enregistres);
    EXPECT_TRUE(existe(donnees(b)));

    // Registered again: the same files.
    arreter(instanceB);
    arreter(instanceA);
    enregistrer(a, "oui");
    Lancement& encoreB = enregistrer(b, "non");
    EXPECT_EQ(enregistrements(), enregistres);

    // Uninstalling a through its running instance: a's traces go, b's stay, and so do b's launchers.
    Lancement& instanceA2 = lances[lances.size() - 2];
    ASSERT_TRUE(lancer(a, {"/u"}, "non").finitAZero());
    EXPECT_TRUE(instanceA2.finitAZero());
    EXPECT_TRUE(instanceA2.attendre("self-removal started"));
    EXPECT_TRUE(testsupport::waitUntil([&] { return !existe(DossierDe(a)); }, deadlineMs));
    EXPECT_FALSE(existe(donnees(a))); // and not written again by a close path
    EXPECT_FALSE(existe(fiche(a)));
    EXPECT_TRUE(existe(donnees(b)));
    EXPECT_TRUE(existe(fiche(b)));
    EXPECT_TRUE(lance(lanceurBureau(), b));
    EXPECT_TRUE(lance(lanceurMenu(), b));
    EXPECT_TRUE(existe(racine + "/data/Ondaline Plugin RDS/ondaline-plugin-rds.svg"));
    EXPECT_TRUE(testsupport::waitUntil([&] { return QDir(dir.filePath("tmp")).isEmpty(); }, deadlineMs));

    // Uninstalling b without a running instance: declined first, then confirmed.
    arreter(encoreB);
    const auto avant = testsupport::arborescence(racine);
    Lancement& refus = lancer(b, {"/u"}, "non");
    ASSERT_TRUE(refus.finitAZero());
    EXPECT_TRUE(refus.attendre("uninstall declined"));
    auto apres = testsupport::arborescence(racine);
    apres.remove(refus.trace.mid(racine.size() + 1));
    EXPECT_EQ(apres, avant);

    Lancement& fin = lancer(b, {"/u"}, "oui");
    ASSERT_TRUE(fin.finitAZero());
    EXPECT_FALSE(fin.lignes().contains("instance"));
    EXPECT_TRUE(testsupport::waitUntil([&] { return !existe(DossierDe(b)); }, deadlineMs));
    EXPECT_TRUE(testsupport::waitUntil([&] { return QDir(dir.filePath("tmp")).isEmpty(); }, deadlineMs));
    for (const QByteArray& parti :
         {lanceurBureau(), lanceurMenu(), racine + "/config/Ondaline Plugin RDS", racine + "/data/Ondaline Plugin RDS"})
        EXPECT_FALSE(existe(parti)) << parti.constData();
    EXPECT_TRUE(existe(racine + "/home/Bureau"));
    rienNaEteInjecte();
}

TEST_F(InstallationE2eTest, WithoutAWritableTemporaryFolderTheUninstallStillRemovesWhatItCan) {
    arreter(enregistrer(a, "non"));
    ASSERT_TRUE(platform::replaceFile(donnees(a) + "notes.txt", "mine"));
    Lancement& fin = lancer(a, {"/u"}, "oui", racine + "/missing");
    ASSERT_TRUE(fin.finitAZero());
    EXPECT_TRUE(fin.attendre("self-removal not started"));
    EXPECT_TRUE(existe(a)); // nothing could remove it
    EXPECT_FALSE(existe(fiche(a)));
    EXPECT_FALSE(existe(lanceurBureau()));
    EXPECT_FALSE(existe(lanceurMenu()));
    EXPECT_FALSE(existe(donnees(a) + "ondaline-plugin-rds.ini"));
    EXPECT_EQ(lire(donnees(a) + "notes.txt"), "mine");
}

} // namespace
