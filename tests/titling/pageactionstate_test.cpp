// The trigger-text event on its own: what each title of a sequence queues, the indicator and its change
// handler, the settings it writes and restores.

#include "commandrecorder.h"
#include "core/inifile.h"
#include "core/programstate.h"
#include "core/settings_table.h"
#include "support/files.h"
#include "titling/pageactionstate.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The deferred save as the event sees it: counts the requests.
class CountingSave : public DeferredSave {
public:
    void Commandes_MemoChange() override { ++requests; }
    int requests = 0;
};

// The port indicator's handlers as the event sees them: a change is logged with the indicator's state among
// the queued commands, as the window's queues the encoder's status; clicks are counted.
class RecordingSwitch : public PortSwitch {
public:
    RecordingSwitch(std::vector<testsupport::Queued>& journal, const LinkIndicator& led)
        : journal_(journal), led_(led) {}
    void Com_LedChange() override {
        journal_.push_back({"<led " + QByteArray::number(int(led_.State())) + ">", AnswerTarget::None});
    }
    void Com_LedClick() override { ++clicks; }
    int clicks = 0;

private:
    std::vector<testsupport::Queued>& journal_;
    const LinkIndicator& led_;
};

class PageActionStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        settings = IniFile(QFile::encodeName(dir.path()) + "/settings.ini");
        // The port indicator's change handler queues the encoder's status as the window's does.
        event.setPortSwitch(portSwitch);
        event.Evenement_Texte = "PUB";
        event.Evenement_Ouverture = {"  OUVRE 1 ", "", " \t ", "OUVRE 2"};
        event.Evenement_Fermeture = {"FERME 1", "   ", "\tFERME 2\t"};
    }

    // Runs the check on each title and returns what each run queued, plus its result.
    QByteArrayList run(const QByteArray& title, bool* result = nullptr) {
        journal.clear();
        const bool r = event.VerifierEvenement(title);
        if (result) *result = r;
        QByteArrayList texts;
        for (const testsupport::Queued& q : journal)
            texts.append(q.text);
        return texts;
    }

    QTemporaryDir dir;
    IniFile settings{QByteArray()};
    // What the event queued, and the indicator's changes, in order.
    std::vector<testsupport::Queued> journal;
    testsupport::CommandRecorder recorder{journal};
    ProgramState state;
    PageActionState event{settings, recorder, state};
    RecordingSwitch portSwitch{journal, event.Evenement_Led};
};

TEST_F(PageActionStateTest, OpeningCommandsOnceAtTheFirstTitleClosingCommandsOnceAtTheFirstTitleWithout) {
    bool r = false;
    EXPECT_EQ(run("PUB - Spot 1", &r), (QByteArrayList{"<led 1>", "OUVRE 1", "OUVRE 2"}));
    EXPECT_TRUE(r);
    EXPECT_TRUE(event.EvenementActif());
    EXPECT_EQ(run("PUB - Spot 2", &r), QByteArrayList{});
    EXPECT_FALSE(r);
    EXPECT_EQ(run("Artiste - Chanson", &r), (QByteArrayList{"<led 0>", "FERME 1", "FERME 2"}));
    EXPECT_FALSE(r);
    EXPECT_FALSE(event.EvenementActif());
    EXPECT_EQ(event.Evenement_Led.State(), lsOff);
    EXPECT_EQ(run("Autre - Chanson", &r), QByteArrayList{});
}

TEST_F(PageActionStateTest, TheSearchIsCaseSensitiveOnTheRawTitleAndTheTriggerIsTrimmed) {
    event.Evenement_Texte = "pub";
    EXPECT_EQ(run("PUB - Spot 1"), QByteArrayList{});
    event.Evenement_Texte = "  PUB \t";
    EXPECT_EQ(run("xxPUBxx").size(), 3);
    // Blanks around the trigger are not searched: "PUB" inside a word still counts.
    EXPECT_TRUE(event.EvenementActif());
}

TEST_F(PageActionStateTest, AnEmptyOrBlankTriggerChangesNothingAndKeepsTheIndicator) {
    run("PUB");
    ASSERT_TRUE(event.EvenementActif());
    for (const QByteArray& blank : {QByteArray(), QByteArray("   "), QByteArray(" \t\r\n ")}) {
        event.Evenement_Texte = blank;
        bool r = true;
        EXPECT_EQ(run("Artiste - Chanson", &r), QByteArrayList{});
        EXPECT_FALSE(r);
        EXPECT_TRUE(event.EvenementActif());
        EXPECT_EQ(event.Evenement_Led.State(), lsOn);
    }
    // A trigger entered again and a title without it close the event.
    event.Evenement_Texte = "PUB";
    EXPECT_EQ(run("Artiste - Chanson"), (QByteArrayList{"<led 0>", "FERME 1", "FERME 2"}));
}

TEST_F(PageActionStateTest, ATitleOfBlanksOnlyNeverHoldsTheTrigger) {
    event.Evenement_Texte = " ";
    EXPECT_EQ(run("   "), QByteArrayList{});
    EXPECT_FALSE(event.EvenementActif());
}

TEST_F(PageActionStateTest, AClickOnTheIndicatorRunsThePortIndicatorsClickHandler) {
    event.Evenement_LedClick();
    EXPECT_EQ(portSwitch.clicks, 1);
}

TEST_F(PageActionStateTest, TexteChangeWritesTheTextAsTypedAndTheOppositeOfTheBox) {
    event.Evenement_Texte = " PUB ";
    event.Evenement_PasTitrer = true;
    event.Evenement_TexteChange();
    QByteArray contents;
    {
        QFile f(QFile::decodeName(settings.Path()));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        contents = f.readAll();
    }
    EXPECT_EQ(contents, "[Ev\xE9nement]\r\nTexte d\xE9"
                        "clencheur= PUB \r\nTitrer=0\r\n");
    // Written as typed: the blanks come back only as far as the settings file keeps them.
    EXPECT_EQ(settings.ReadString(settings::TriggerText.section(), settings::TriggerText.key()), "PUB");
}

TEST_F(PageActionStateTest, TexteChangeWritesNothingWhileLoadingOrUninstalling) {
    state.ChargementEnCours = true;
    event.Evenement_TexteChange();
    state.ChargementEnCours = false;
    settings.Seal(); // what a confirmed uninstall does to the window's settings
    event.Evenement_TexteChange();
    EXPECT_FALSE(QFile::exists(QFile::decodeName(settings.Path())));
}

TEST_F(PageActionStateTest, RestoreReadsListsTriggerAndOptionAndTheEventStartsOff) {
    ASSERT_TRUE(testsupport::writeBytes(settings.Path(),
                                        "[Ev\xE9nement]\r\nLigne ouverture 1=A\r\nLigne ouverture 2= B \r\n"
                                        "Ligne fermeture 1=C\r\nLigne fermeture 3=orphan\r\n"
                                        "Texte d\xE9"
                                        "clencheur=PUB\r\nTitrer=0\r\n"));
    int changes = 0;
    QObject::connect(&event, &PageActionState::changed, [&] { ++changes; });
    event.RestoreLists(settings);
    event.RestoreTrigger(settings);
    EXPECT_EQ(event.Evenement_Ouverture, (QByteArrayList{"A", "B"}));
    EXPECT_EQ(event.Evenement_Fermeture, (QByteArrayList{"C"}));
    EXPECT_EQ(event.Evenement_Texte, "PUB");
    EXPECT_TRUE(event.Evenement_PasTitrer);
    EXPECT_FALSE(event.EvenementActif());
    EXPECT_GE(changes, 1);
    // Missing keys: an empty trigger and titles sent.
    IniFile empty(QFile::encodeName(dir.path()) + "/none.ini");
    event.RestoreTrigger(empty);
    EXPECT_EQ(event.Evenement_Texte, "");
    EXPECT_FALSE(event.Evenement_PasTitrer);
}

TEST_F(PageActionStateTest, ListEditsAskForTheDeferredSave) {
    CountingSave save;
    event.setDeferredSave(save);
    event.Evenement_OuvertureChange({"X"});
    event.Evenement_FermetureChange({"Y", ""});
    EXPECT_EQ(save.requests, 2);
    EXPECT_EQ(event.Evenement_Ouverture, QByteArrayList{"X"});
    EXPECT_EQ(event.Evenement_Fermeture, (QByteArrayList{"Y", ""}));
}

} // namespace
