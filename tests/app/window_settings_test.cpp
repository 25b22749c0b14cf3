// The "Général" rules of the main window on real settings files: restoring geometry and pages, and when
// each window handler writes.

#include "app/generalsettings.h"
#include "core/apperror.h"
#include "core/programstate.h"
#include "core/settings_table.h"
#include "support/ini_fixture.h"

#include <QWidget>

namespace {

const QByteArray general = settings::General;
const LimitesTaille limites{{480, 485}, {QWIDGETSIZE_MAX, 485}};

class ReglagesFenetreTest : public IniFileTest {
protected:
    void storeGeneral(const QByteArray& lines) { writeContents("[" + general + "]\r\n" + lines); }
};

TEST_F(ReglagesFenetreTest, GeometryIsLimitedToScreenAndWindowAndCentredWhenAbsent) {
    struct Case {
        QByteArray stored;
        QSize screen;
        QRect expected;
    };
    const Case cases[] = {
        {"", {1024, 768}, {268, 141, 488, 485}},
        {"Largeur=3000\r\n", {1024, 768}, {0, 141, 1024, 485}},
        {"Largeur=-50\r\nHauteur=-7\r\n", {1024, 768}, {272, 141, 480, 485}},
        {"Largeur=600\r\nHauteur=100000\r\n", {1024, 768}, {212, 141, 600, 485}},
        {"Largeur=abc\r\nHauteur=\r\n", {1024, 768}, {268, 141, 488, 485}},
        {"Largeur=0x200\r\n", {1024, 768}, {256, 141, 512, 485}},
        // Stored positions are applied as they are, even far off the screen.
        {"Gauche=-20\r\nHaut=100000\r\n", {1024, 768}, {-20, 100000, 488, 485}},
        {"Gauche=5\r\n", {1024, 768}, {5, 141, 488, 485}},
        // A screen smaller than the window: the division rounds towards zero.
        {"", {400, 300}, {-40, -92, 480, 485}},
    };
    for (const Case& c : cases) {
        storeGeneral(c.stored);
        const FichierIni fichier(path());
        EXPECT_EQ(RestaurerGeometrie(fichier, c.screen, {488, 485}, limites), c.expected) << c.stored.constData();
    }
}

TEST_F(ReglagesFenetreTest, StoredPagesAreClampedToPagesWithVisibleTabs) {
    struct Case {
        QByteArray stored;
        int onglet;
        int ongletRDS;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"Onglet=1\r\nOnglet RDS=3\r\n", 1, 3},
        {"Onglet=-3\r\nOnglet RDS=9\r\n", 0, 5},
        {"Onglet=deux\r\nOnglet RDS=$2\r\n", 0, 2},
    };
    const QList<bool> deux(2, true), six(6, true);
    for (const Case& c : cases) {
        storeGeneral(c.stored);
        const FichierIni fichier(path());
        EXPECT_EQ(RestaurerOnglet(fichier, deux), c.onglet) << c.stored.constData();
        EXPECT_EQ(RestaurerOngletRDS(fichier, six), c.ongletRDS) << c.stored.constData();
    }
    storeGeneral("Onglet RDS=0\r\n");
    EXPECT_EQ(RestaurerOngletRDS(FichierIni(path()), {false, true, true}), 1);
}

TEST_F(ReglagesFenetreTest, GeometryWrittenInOrderOnlyOutsideStartAndUninstall) {
    struct Case {
        bool demarrage;
        bool desinstallation;
        bool written;
    };
    for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        QFile::remove(QFile::decodeName(path()));
        FichierIni fichier(path());
        ProgramState state;
        state.DemarrageEnCours = c.demarrage;
        if (c.desinstallation) fichier.Seal(); // what a confirmed uninstall does to the window's settings
        ReglagesGeneraux(fichier, state).WMWindowPosChanged(QRect(-12, 34, 600, 485));
        if (!c.written) {
            EXPECT_EQ(contents(), "<missing>");
            continue;
        }
        EXPECT_EQ(fichier.NomsCles(general), (QList<QByteArray>{"Largeur", "Hauteur", "Haut", "Gauche"}));
        EXPECT_EQ(fichier.LireEntier(general, settings::WindowWidth.key(), 0), 600);
        EXPECT_EQ(fichier.LireEntier(general, settings::WindowHeight.key(), 0), 485);
        EXPECT_EQ(fichier.LireEntier(general, settings::WindowTop.key(), 0), 34);
        EXPECT_EQ(fichier.LireEntier(general, settings::WindowLeft.key(), 0), -12);
    }
}

TEST_F(ReglagesFenetreTest, PagesWrittenOnChangeAndCloseUnlessUninstalling) {
    for (bool desinstallation : {false, true}) {
        for (bool parFermeture : {false, true}) {
            QFile::remove(QFile::decodeName(path()));
            FichierIni fichier(path());
            ProgramState state; // the start sequence does not hold these back
            if (desinstallation) fichier.Seal();
            ReglagesGeneraux reglages(fichier, state);
            if (parFermeture)
                reglages.FormClose(1, 4);
            else
                reglages.ClasseurRDSChange(1, 4);
            if (desinstallation) {
                EXPECT_EQ(contents(), "<missing>");
                continue;
            }
            EXPECT_EQ(fichier.NomsCles(general), (QList<QByteArray>{"Onglet", "Onglet RDS"}));
            EXPECT_EQ(fichier.LireEntier(general, settings::OuterPage.key(), -1), 1);
            EXPECT_EQ(fichier.LireEntier(general, settings::InnerPage.key(), -1), 4);
        }
    }
}

TEST_F(ReglagesFenetreTest, FailedWriteRaisesExceptOnClose) {
    const QByteArray unwritable = pathOf("missing-folder/reglages.ini");
    FichierIni fichier(unwritable);
    ProgramState state;
    state.DemarrageEnCours = false;
    ReglagesGeneraux reglages(fichier, state);
    try {
        reglages.ClasseurRDSChange(0, 1);
        ADD_FAILURE() << "no error raised";
    } catch (const EIniWrite& e) {
        EXPECT_EQ(e.Message(), "Impossible d'\xE9"
                               "crire dans " +
                                   unwritable);
    }
    EXPECT_THROW(reglages.WMWindowPosChanged(QRect(0, 0, 500, 485)), EIniWrite);
    EXPECT_NO_THROW(reglages.FormClose(0, 1));
}

} // namespace
