// The deferred save of the command lists and announcement texts: one save 5 s after a burst of edits, the
// exact keys it writes, the flush at close, and nothing at all once an uninstall is under way.

#include "app/deferredcommandsave.h"
#include "core/inifile.h"
#include "core/programstate.h"
#include "core/settings_table.h"
#include "serial/sendqueue.h"
#include "serial/tcomport.h"
#include "support/files.h"
#include "support/wait.h"
#include "titling/pageactionstate.h"
#include "titling/pageamorcagestate.h"
#include "titling/pageannoncestate.h"
#include "titling/pagetitragestate.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::waitUntil;

// Each test gets a fresh temporary folder, whose settings.ini does not exist until something
// saves, and one set of page states sharing one port, queue, program state and settings file.
class DeferredCommandSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        settings = IniFile(QFile::encodeName(dir.path()) + "/settings.ini");
        // Counting the saved signals lets a test tell one save from several.
        QObject::connect(&saving, &DeferredCommandSave::saved, [this] { ++saves; });
    }

    QByteArray contents() const {
        QFile f(QFile::decodeName(settings.Path()));
        // A file that is missing reads as empty, so comparing with an empty array checks that
        // nothing has been written yet.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Edits every list and both texts as the pages do.
    void burst() {
        // The blank and whitespace-only lines are left out of the save, while " PS=Deux " keeps
        // its spaces, as kSaved shows.
        batch.Commandes_MemoEdit({"RT=Un", "", "  ", " PS=Deux "});
        event.Evenement_OuvertureChange({"OUVRE"});
        event.Evenement_FermetureChange({"\t", "FERME"});
        announcement.AnnonceOuvertureChange("FLASH");
        announcement.AnnonceFermetureChange("FIN");
    }

    QTemporaryDir dir;
    // SetUp assigns to this same object rather than replacing it, so the page states built below
    // keep referring to it.
    IniFile settings{QByteArray()};
    ProgramState state;
    TComPort port;
    SendSettings sendSettings;
    SendQueue queue{port, state, sendSettings};
    PageTitrageState titling{port, queue, sendSettings, settings, state};
    PageActionState event{settings, queue, state};
    PageAmorcageState batch{port, queue};
    PageAnnonceState announcement{port, titling, queue, sendSettings, settings, state};
    DeferredCommandSave saving{settings, batch, event, announcement, state};
    int saves = 0;
};

// The exact bytes of one save: CRLF line ends, one section per owner, and list lines numbered from
// 1 after the blank ones are dropped.
const QByteArray kSaved = "[Commandes]\r\nLigne 1=RT=Un\r\nLigne 2= PS=Deux \r\n"
                          "[Ev\xE9nement]\r\nLigne ouverture 1=OUVRE\r\nLigne fermeture 1=FERME\r\n"
                          "[Annonce]\r\nOuverture=FLASH\r\nFermeture=FIN\r\n";

TEST_F(DeferredCommandSaveTest, ABurstOfEditsGivesOneSaveFiveSecondsAfterTheLast) {
    batch.setDeferredSave(saving);
    event.setDeferredSave(saving);
    announcement.setDeferredSave(saving);
    EXPECT_EQ(saving.HorlogeEnregistrement.interval(), 5000);
    EXPECT_FALSE(saving.HorlogeEnregistrement.isActive());
    burst();
    // Each edit starts the wait again from zero.
    ASSERT_TRUE(saving.HorlogeEnregistrement.isActive());
    // More than 3 s left right after the burst shows that the 5 s wait was started again by the
    // last edit.
    EXPECT_GT(saving.HorlogeEnregistrement.remainingTime(), 3000);
    EXPECT_EQ(contents(), "");
    // The limit is far above 5 s, so the test waits only for the single timeout, which saves
    // counts.
    ASSERT_TRUE(waitUntil([&] { return saves > 0; }, 30000));
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(saving.HorlogeEnregistrement.isActive());
    EXPECT_EQ(contents(), kSaved);
}

TEST_F(DeferredCommandSaveTest, AShortenedListKeepsOnlyItsLinesAndLeavesTheOtherKeysOfItsSection) {
    ASSERT_TRUE(testsupport::writeBytes(
        settings.Path(), "[Ev\xE9nement]\r\nTexte d\xE9"
                         "clencheur=PUB\r\nLigne ouverture 1=a\r\n"
                         "Ligne ouverture 2=b\r\nLigne ouverture 3=c\r\nLigne fermeture 1=z\r\nTitrer=0\r\n"));
    event.Evenement_Ouverture = {"x"};
    event.Evenement_Fermeture = {"z"};
    // Calling the timer's slot directly saves at once, with no wait.
    saving.HorlogeEnregistrementTimer();
    // The old list lines beyond the new lengths are gone, the other keys keep their place, and the
    // rewritten lines follow them.
    EXPECT_EQ(settings.KeyNames(settings::Event), (QByteArrayList{"Texte d\xE9"
                                                                  "clencheur",
                                                                  "Titrer", "Ligne ouverture 1", "Ligne fermeture 1"}));
    EXPECT_EQ(settings.ReadList(settings::OpeningCommands.section(), settings::OpeningCommands.key()),
              QByteArrayList{"x"});
}

TEST_F(DeferredCommandSaveTest, TheFlushWritesAPendingSaveAtOnceAndNothingWhenNoneIsPending) {
    // With nothing pending, the flush writes nothing, not even an empty file.
    saving.Flush();
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(QFile::exists(QFile::decodeName(settings.Path())));
    burst();
    // Arms the pending save directly, because no page state in this test was linked to the saver.
    saving.Commandes_MemoChange();
    saving.Flush();
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(saving.HorlogeEnregistrement.isActive());
    EXPECT_EQ(contents(), kSaved);
}

TEST_F(DeferredCommandSaveTest, EditsWhileLoadingStartNoSave) {
    // While the settings are loading, the edits that loading makes must not count as changes to
    // save.
    state.ChargementEnCours = true;
    saving.Commandes_MemoChange();
    EXPECT_FALSE(saving.HorlogeEnregistrement.isActive());
}

TEST_F(DeferredCommandSaveTest, NothingIsWrittenOnceAnUninstallIsUnderWay) {
    burst();
    saving.Commandes_MemoChange();
    settings.Seal(); // what a confirmed uninstall does to the window's settings
    // Once the settings are sealed, neither the flush nor a direct timer call writes anything or
    // emits saved.
    saving.Flush();
    EXPECT_FALSE(saving.HorlogeEnregistrement.isActive());
    EXPECT_FALSE(QFile::exists(QFile::decodeName(settings.Path())));
    saving.HorlogeEnregistrementTimer();
    EXPECT_FALSE(QFile::exists(QFile::decodeName(settings.Path())));
    EXPECT_EQ(saves, 0);
}

TEST_F(DeferredCommandSaveTest, BlankAndWhitespaceOnlyLinesAreLeftOutAndTheRestNumberedFromOne) {
    QByteArrayList lines;
    for (int i = 0; i < 100; ++i)
        lines.append(i % 3 == 0 ? QByteArray(" \t ")
                                : QByteArray("CMD=") + QByteArray::number(i).rightJustified(4, '0'));
    batch.Commandes_Memo = lines;
    saving.HorlogeEnregistrementTimer();
    const QByteArrayList rereads = settings.ReadList(settings::BatchCommands.section(), settings::BatchCommands.key());
    EXPECT_EQ(rereads.size(), 66);
    EXPECT_EQ(rereads.front(), "CMD=0001");
    EXPECT_EQ(rereads.back(), "CMD=0098");
}

} // namespace
