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
// The first pair is the lower bound and the second the upper one: widths run from 480 up to any
// size, while the height is held at 485 whatever is stored.
const SizeLimits limits{{480, 485}, {QWIDGETSIZE_MAX, 485}};

class WindowSettingsTest : public IniFileTest {
protected:
    // Each call writes the section header followed by the given lines, so an empty string leaves a
    // section with no keys and every value falls back to its default.
    void storeGeneral(const QByteArray& lines) { writeContents("[" + general + "]\r\n" + lines); }
};

TEST_F(WindowSettingsTest, GeometryIsLimitedToScreenAndWindowAndCentredWhenAbsent) {
    struct Case {
        QByteArray stored;
        QSize screen;
        QRect expected;
    };
    // With no keys on a 1024x768 screen, the 488x485 default is centred: left (1024-488)/2 = 268,
    // top (768-485)/2 = 141. A width of 3000 is cut to the screen's 1024 at left 0, and -50 is
    // raised to 480 at left 272. Unreadable values fall back to 488, and "0x200" is read as 512.
    // In the last case the 480 minimum wins over the 400-pixel screen.
    const Case cases[] = {
        {"", {1024, 768}, {268, 141, 488, 485}},
        {"Largeur=3000\r\n", {1024, 768}, {0, 141, 1024, 485}},
        {"Largeur=-50\r\nHauteur=-7\r\n", {1024, 768}, {272, 141, 480, 485}},
        {"Largeur=600\r\nHauteur=100000\r\n", {1024, 768}, {212, 141, 600, 485}},
        {"Largeur=abc\r\nHauteur=\r\n", {1024, 768}, {268, 141, 488, 485}},
        {"Largeur=0x200\r\n", {1024, 768}, {256, 141, 512, 485}},
        // Stored positions are applied where the whole window stays on the screen, else moved onto it (a
        // position stored at 100 % scaling read at 200 %, a screen unplugged).
        {"Gauche=-20\r\nHaut=100000\r\n", {1024, 768}, {0, 283, 488, 485}},
        {"Gauche=5\r\n", {1024, 768}, {5, 141, 488, 485}},
        {"Gauche=364\r\nHaut=157\r\nLargeur=551\r\n", {640, 400}, {89, 0, 551, 485}},
        // A screen smaller than the window: its top left corner shows.
        {"", {400, 300}, {0, 0, 480, 485}},
    };
    for (const Case& c : cases) {
        storeGeneral(c.stored);
        const IniFile file(path());
        // The third argument is the default size used when no width is stored.
        EXPECT_EQ(RestoreGeometry(file, c.screen, {488, 485}, limits), c.expected) << c.stored.constData();
    }
}

TEST_F(WindowSettingsTest, StoredPagesAreClampedToPagesWithVisibleTabs) {
    struct Case {
        QByteArray stored;
        int tab;
        int rdsTab;
    };
    // An index below zero becomes 0, one past the last visible tab becomes the last (9 gives 5
    // with six tabs), unreadable text gives 0, and "$2" is read as 2.
    const Case cases[] = {
        {"", 0, 0},
        {"Onglet=1\r\nOnglet RDS=3\r\n", 1, 3},
        {"Onglet=-3\r\nOnglet RDS=9\r\n", 0, 5},
        {"Onglet=deux\r\nOnglet RDS=$2\r\n", 0, 2},
    };
    const QList<bool> two(2, true), six(6, true);
    for (const Case& c : cases) {
        storeGeneral(c.stored);
        const IniFile file(path());
        EXPECT_EQ(RestoreTab(file, two), c.tab) << c.stored.constData();
        EXPECT_EQ(RestoreRdsTab(file, six), c.rdsTab) << c.stored.constData();
    }
    storeGeneral("Onglet RDS=0\r\n");
    // With the first tab hidden, a stored 0 moves to 1, the first visible tab.
    EXPECT_EQ(RestoreRdsTab(IniFile(path()), {false, true, true}), 1);
}

TEST_F(WindowSettingsTest, GeometryWrittenInOrderOnlyOutsideStartAndUninstall) {
    struct Case {
        bool start;
        bool uninstall;
        bool written;
    };
    for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        // The file is removed first, so the fixture's absent-file marker proves that nothing was
        // written.
        QFile::remove(QFile::decodeName(path()));
        IniFile file(path());
        ProgramState state;
        state.DemarrageEnCours = c.start;
        if (c.uninstall) file.Seal(); // what a confirmed uninstall does to the window's settings
        GeneralSettings(file, state).WMWindowPosChanged(QRect(-12, 34, 600, 485));
        if (!c.written) {
            EXPECT_EQ(contents(), "<missing>");
            continue;
        }
        // Keys are written width, height, top, left in that order, and the negative left of -12 is
        // stored as given.
        EXPECT_EQ(file.KeyNames(general), (QList<QByteArray>{"Largeur", "Hauteur", "Haut", "Gauche"}));
        EXPECT_EQ(file.ReadInteger(general, settings::WindowWidth.key(), 0), 600);
        EXPECT_EQ(file.ReadInteger(general, settings::WindowHeight.key(), 0), 485);
        EXPECT_EQ(file.ReadInteger(general, settings::WindowTop.key(), 0), 34);
        EXPECT_EQ(file.ReadInteger(general, settings::WindowLeft.key(), 0), -12);
    }
}

TEST_F(WindowSettingsTest, PagesWrittenOnChangeAndCloseUnlessUninstalling) {
    for (bool uninstall : {false, true}) {
        for (bool byClose : {false, true}) {
            QFile::remove(QFile::decodeName(path()));
            IniFile file(path());
            ProgramState state; // the start sequence does not hold these back
            if (uninstall) file.Seal();
            GeneralSettings settings(file, state);
            // Both handlers take the outer page first and the inner page second, as the reads of
            // Onglet = 1 and Onglet RDS = 4 show.
            if (byClose)
                settings.FormClose(1, 4);
            else
                settings.ClasseurRDSChange(1, 4);
            if (uninstall) {
                EXPECT_EQ(contents(), "<missing>");
                continue;
            }
            EXPECT_EQ(file.KeyNames(general), (QList<QByteArray>{"Onglet", "Onglet RDS"}));
            EXPECT_EQ(file.ReadInteger(general, settings::OuterPage.key(), -1), 1);
            EXPECT_EQ(file.ReadInteger(general, settings::InnerPage.key(), -1), 4);
        }
    }
}

TEST_F(WindowSettingsTest, FailedWriteRaisesExceptOnClose) {
    const QByteArray unwritable = pathOf("missing-folder/reglages.ini");
    IniFile file(unwritable);
    ProgramState state;
    // With the start flag cleared the position handler is not skipped, so its write failure can
    // show.
    state.DemarrageEnCours = false;
    GeneralSettings settings(file, state);
    try {
        settings.ClasseurRDSChange(0, 1);
        ADD_FAILURE() << "no error raised";
    } catch (const EIniWrite& e) {
        // The literal is split so that the hex escape ends after E9 and does not absorb the
        // following "c".
        EXPECT_EQ(e.Message(), "Impossible d'\xE9"
                               "crire dans " +
                                   unwritable);
    }
    EXPECT_THROW(settings.WMWindowPosChanged(QRect(0, 0, 500, 485)), EIniWrite);
    // FormClose swallows its write failure where the other two handlers raise EIniWrite.
    EXPECT_NO_THROW(settings.FormClose(0, 1));
}

} // namespace
