// The priority announcement wired as in the main window: a real port on an encoder simulator, the real queue
// and title flow, the announcement file on disk. Each evaluation's commands are checked in order, then what
// the encoder received.

#include "core/settings_table.h"
#include "pagetitragestate_fixture.h"
#include "support/first_of.h"
#include "titling/pageannoncestate.h"
#include "titling/widgets/pageannonce.h"

#include <QDir>
#include <QLabel>

namespace {

using testsupport::ageFile;
using testsupport::firstOf;
using testsupport::Queued;
using testsupport::waitUntil;
using testsupport::writeBytes;

// The fixture builds on TitlingTest and uses its port, queue, recorder, settings and state. The
// announcement is registered with the title flow so that the flow can withhold song titles while
// an announcement lasts, as the checks after NotificationODLChanged show.
class PageAnnonceStateTest : public testsupport::TitlingTest {
protected:
    void SetUp() override {
        TitlingTest::SetUp();
        titling.setAnnouncement(announcement);
        title = path("Ondaline.txt");
        file = path("annonce.ini");
        // The title file holds "Noel a Paris". After an announcement ends, the flow sends it
        // upper-cased as "PS_TEXT=NOEL A PARIS", as the expected commands show.
        ASSERT_TRUE(writeBytes(title, "Noel a Paris\r\n"));
        // The announcement file starts with an empty information and prioritaire=0, so nothing is
        // on air until a test writes its own values.
        ASSERT_TRUE(writeBytes(file, "[diffusion]\r\ninformation=\r\nprioritaire=0\r\n"));
        announcement.FichierAnnonce = file;
        // Start and stop texts are set through the change handlers, as the page sets them, not by
        // assigning the fields.
        announcement.AnnonceOuvertureChange("FLASH");
        announcement.AnnonceFermetureChange("FIN");
        titling.SelectSource(titling.AddSource(title));
    }
    void TearDown() override {
        // The watcher is stopped before the base fixture's own teardown runs.
        announcement.NotificationAnnonce.Stop();
        TitlingTest::TearDown();
    }

    // Rewrites the whole file with the only two values the tests vary. It keeps the section and
    // key layout that SetUp writes.
    void write(const QByteArray& information, int prioritaire) {
        ASSERT_TRUE(writeBytes(file, "[diffusion]\r\ninformation=" + information +
                                         "\r\nprioritaire=" + QByteArray::number(prioritaire) + "\r\n"));
    }
    // Writes the file, evaluates it and returns what the evaluation queued.
    std::vector<Queued> evaluate(const QByteArray& information, int prioritaire) {
        write(information, prioritaire);
        // Clearing after the write and before the handler means the returned vector holds only
        // what this one evaluation queued.
        queued.clear();
        // Calls the handler directly instead of waiting for the file watcher, so the result is
        // available as soon as the call returns.
        announcement.NotificationAnnonceChanged();
        return queued;
    }
    // Green first, then red. A priority announcement lights both; a plain one lights only green.
    std::pair<TLedState, TLedState> leds() const {
        return {announcement.AnnonceLedGreen.State(), announcement.AnnonceLedRed.State()};
    }
    // Opens the port, then lets ActualiserAnnonce arm the watcher and read the file. What that
    // produced is forgotten, so encoderGot(6) in the first test counts only the six lines sent
    // afterwards.
    void openAddress() {
        port.Open();
        announcement.ActualiserAnnonce();
        forgetSoFar();
    }

    QByteArray title, file;
    PageAnnonceState announcement{port, titling, recorder, sendSettings, settings, state};
};

// Both lights off: the pair expected when nothing is on air, when the port is closed or when
// nothing could be sent.
const std::pair<TLedState, TLedState> kLightsOff{lsOff, lsOff};

TEST_F(PageAnnonceStateTest, APriorityAnnouncementSendsStartTextAnnouncementAndStopTextThenTheSongTitle) {
    openAddress();
    // A priority announcement goes out as the start text, then the announcement upper-cased, then
    // the read-back "PS_TEXT?" whose answer is routed to Com_PS.
    EXPECT_EQ(evaluate("Alerte m\xE9t\xE9o", 1), (std::vector<Queued>{{"PS_TEXT=FLASH", AnswerTarget::None},
                                                                      {"PS_TEXT=ALERTE METEO", AnswerTarget::None},
                                                                      {"PS_TEXT?", AnswerTarget::Com_PS}}));
    EXPECT_EQ(leds(), std::make_pair(lsOn, lsOn));
    EXPECT_TRUE(announcement.AnnouncementActive());

    // Titles are withheld while it lasts.
    queued.clear();
    titling.NotificationODLChanged();
    EXPECT_TRUE(queued.empty());

    // An empty information ends the announcement even though the flag is still 1. The stop text
    // goes first, then the current song title and its read-back.
    EXPECT_EQ(evaluate("", 1), (std::vector<Queued>{{"PS_TEXT=FIN", AnswerTarget::None},
                                                    {"PS_TEXT=NOEL A PARIS", AnswerTarget::None},
                                                    {"PS_TEXT?", AnswerTarget::Com_PS}}));
    EXPECT_EQ(leds(), kLightsOff);
    EXPECT_FALSE(announcement.AnnouncementActive());
    ASSERT_TRUE(encoderGot(6));
    // Six lines in all: three from each evaluation, received in the order they were queued.
    EXPECT_EQ(received(), (QByteArrayList{"PS_TEXT=FLASH", "PS_TEXT=ALERTE METEO", "PS_TEXT?", "PS_TEXT=FIN",
                                          "PS_TEXT=NOEL A PARIS", "PS_TEXT?"}));
}

// Empty texts would blank what listeners read: blank start and stop texts send nothing; the lights and the
// song title behave as usual.
TEST_F(PageAnnonceStateTest, EmptyTextsAreNotSentOnAir) {
    // Two blanks count as empty, so the texts are judged after trimming.
    announcement.AnnonceOuvertureChange("  ");
    announcement.AnnonceFermetureChange("");
    openAddress();
    EXPECT_EQ(evaluate("Alerte", 1),
              (std::vector<Queued>{{"PS_TEXT=ALERTE", AnswerTarget::None}, {"PS_TEXT?", AnswerTarget::Com_PS}}));
    EXPECT_EQ(leds(), std::make_pair(lsOn, lsOn));
    EXPECT_EQ(evaluate("", 1),
              (std::vector<Queued>{{"PS_TEXT=NOEL A PARIS", AnswerTarget::None}, {"PS_TEXT?", AnswerTarget::Com_PS}}));
    EXPECT_EQ(leds(), kLightsOff);
}

TEST_F(PageAnnonceStateTest, AnAnnouncementFileOverOneMebibyteIsRefusedOnceAndTheLastAnnouncementStays) {
    QByteArrayList refused;
    QObject::connect(&announcement, &PageAnnonceState::fileRefused,
                     [&](const QByteArray& message) { refused.append(message); });
    // The page is built before any refusal, so its file-state label can be seen starting hidden
    // and then following the refusal.
    PageAnnonce page(announcement, state);
    EXPECT_FALSE(page.fileState->isVisibleTo(&page));
    openAddress();
    evaluate("Alerte", 1);
    // The padding sits after a ';' comment line. The file would still parse; it is refused on size
    // alone, being over MaxBytes by the length of this header.
    QByteArray huge = "[diffusion]\r\ninformation=Autre\r\nprioritaire=0\r\n;";
    huge.append(QByteArray(AnnouncementFileRead::MaxBytes, 'x'));
    // Read twice: the refusal signal fires once in total, while each reading queues nothing and
    // keeps the last good announcement and its lights.
    for (int reading = 0; reading < 2; ++reading) {
        ASSERT_TRUE(writeBytes(file, huge));
        queued.clear();
        announcement.NotificationAnnonceChanged();
        EXPECT_TRUE(queued.empty()) << reading;
        EXPECT_TRUE(announcement.FileTooLarge());
        EXPECT_EQ(announcement.Current().information, "Alerte");
        EXPECT_TRUE(announcement.AnnouncementActive());
        EXPECT_EQ(leds(), std::make_pair(lsOn, lsOn));
    }
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused.front().endsWith(file));
    // The page says so while it lasts.
    EXPECT_TRUE(page.fileState->isVisibleTo(&page));
    EXPECT_TRUE(page.fileState->text().contains("1 Mo"));

    // A good file again: the refusal ends and the announcement ends as usual, with its stop text.
    EXPECT_EQ(evaluate("", 1), (std::vector<Queued>{{"PS_TEXT=FIN", AnswerTarget::None},
                                                    {"PS_TEXT=NOEL A PARIS", AnswerTarget::None},
                                                    {"PS_TEXT?", AnswerTarget::Com_PS}}));
    EXPECT_FALSE(announcement.FileTooLarge());
    EXPECT_FALSE(page.fileState->isVisibleTo(&page));
}

// A station's tool may end a priority announcement by emptying its text and clearing its flag in one write:
// the announcement that ends is the priority one, so its stop text still goes out.
TEST_F(PageAnnonceStateTest, APriorityAnnouncementEndedWithItsFlagClearedInTheSameWriteStillSendsTheStopText) {
    // Flag 1 then 0 in one write with an empty text still sends the stop text, because the
    // announcement that ends was the priority one.
    openAddress();
    evaluate("Alerte", 1);
    EXPECT_EQ(evaluate("", 0), (std::vector<Queued>{{"PS_TEXT=FIN", AnswerTarget::None},
                                                    {"PS_TEXT=NOEL A PARIS", AnswerTarget::None},
                                                    {"PS_TEXT?", AnswerTarget::Com_PS}}));
    EXPECT_EQ(leds(), kLightsOff);
}

TEST_F(PageAnnonceStateTest, WithoutPriorityNoStartOrStopText) {
    openAddress();
    EXPECT_EQ(evaluate("Alerte", 0),
              (std::vector<Queued>{{"PS_TEXT=ALERTE", AnswerTarget::None}, {"PS_TEXT?", AnswerTarget::Com_PS}}));
    EXPECT_EQ(leds(), std::make_pair(lsOn, lsOff));
    EXPECT_EQ(evaluate("", 0),
              (std::vector<Queued>{{"PS_TEXT=NOEL A PARIS", AnswerTarget::None}, {"PS_TEXT?", AnswerTarget::Com_PS}}));
    EXPECT_EQ(leds(), kLightsOff);
}

TEST_F(PageAnnonceStateTest, ACaseOnlyChangeSendsNothingAPriorityFlipSendsAgain) {
    openAddress();
    // Sets a plain baseline, so the next evaluations differ from it only in case or flag.
    evaluate("Alerte m\xE9t\xE9o", 0);
    // Only the ASCII letters fold: a changed accented letter is another text.
    EXPECT_TRUE(evaluate("ALERTE m\xE9t\xE9o", 0).empty());
    // Upper-casing the accented letters makes a new text. Two commands go out: the text and its
    // read-back.
    EXPECT_EQ(evaluate("ALERTE M\xC9T\xC9O", 0).size(), 2u);
    // 0 to 1: the start text, and the red light.
    EXPECT_EQ(firstOf(evaluate("ALERTE M\xC9T\xC9O", 1)), (Queued{"PS_TEXT=FLASH", AnswerTarget::None}));
    EXPECT_EQ(leds(), std::make_pair(lsOn, lsOn));
    // 1 to 0: sent again without a stop text, and none when it ends.
    EXPECT_EQ(firstOf(evaluate("ALERTE M\xC9T\xC9O", 0)), (Queued{"PS_TEXT=ALERTE METEO", AnswerTarget::None}));
    EXPECT_EQ(leds(), std::make_pair(lsOn, lsOff));
    EXPECT_EQ(firstOf(evaluate("", 0)), (Queued{"PS_TEXT=NOEL A PARIS", AnswerTarget::None}));
}

TEST_F(PageAnnonceStateTest, TwoPriorityAnnouncementsInARowTheSecondTurnsTheRedLightOff) {
    openAddress();
    // The first priority announcement sets both lights. The second is sent without a start text,
    // and the red light goes off.
    evaluate("Un", 1);
    EXPECT_EQ(evaluate("Deux", 1),
              (std::vector<Queued>{{"PS_TEXT=DEUX", AnswerTarget::None}, {"PS_TEXT?", AnswerTarget::Com_PS}}));
    EXPECT_EQ(leds(), std::make_pair(lsOn, lsOff));
}

TEST_F(PageAnnonceStateTest, StartAndStopTextsComeFromThePreviousEvaluation) {
    openAddress();
    announcement.AnnonceOuvertureChange("NOUVEAU");
    // NOUVEAU was set before this evaluation, yet FLASH goes out: the start text comes from the
    // record kept from the previous evaluation.
    EXPECT_EQ(firstOf(evaluate("Un", 1)), (Queued{"PS_TEXT=FLASH", AnswerTarget::None}));
    announcement.AnnonceFermetureChange("STOP");
    // Same text and flag, so nothing is sent, but the record now takes STOP. The next ending
    // therefore sends STOP.
    evaluate("Un", 1);
    EXPECT_EQ(firstOf(evaluate("", 1)), (Queued{"PS_TEXT=STOP", AnswerTarget::None}));
}

TEST_F(PageAnnonceStateTest, WhileDisconnectedBothLightsGoOffNothingIsSentButTheRecordMoves) {
    port.Open();
    announcement.ActualiserAnnonce();
    evaluate("Un", 1);
    forgetSoFar();
    port.Close();
    // With the port closed nothing is queued and both lights go off. The record still moves to
    // "Deux", so reopening and evaluating the same text sends nothing.
    EXPECT_TRUE(evaluate("Deux", 1).empty());
    EXPECT_EQ(leds(), kLightsOff);
    EXPECT_EQ(announcement.Previous().information, "Deux");
    // Connected again: the same text is not sent; the title flow still withholds titles.
    port.Open();
    EXPECT_TRUE(evaluate("Deux", 1).empty());
    queued.clear();
    titling.NotificationODLChanged();
    // Titles stay withheld after reconnecting, because the announcement is still counted as
    // active.
    EXPECT_TRUE(queued.empty());
}

TEST_F(PageAnnonceStateTest, AnEmptyTemplateSendsNothing) {
    // A template blank on both sides of '=' yields nothing to send, even with the port open, and
    // the lights stay off.
    titling.setCommand(" = ");
    port.Open();
    forgetSoFar();
    EXPECT_TRUE(evaluate("Un", 1).empty());
    EXPECT_EQ(leds(), kLightsOff);
}

TEST_F(PageAnnonceStateTest, ResponseWaitOffSendsNoReadBack) {
    // With response wait off, the read-back "PS_TEXT?" is not queued.
    responseWaitOff = true;
    openAddress();
    EXPECT_EQ(evaluate("Un", 0), (std::vector<Queued>{{"PS_TEXT=UN", AnswerTarget::None}}));
}

TEST_F(PageAnnonceStateTest, TheWatcherSeesAPriorityFlipOfTheSameSizeAndARecreatedFile) {
    openAddress();
    write("Alerte", 0);
    ageFile(file);
    // These waits go through the real file watcher, not evaluate, so each is bounded at 20000 ms.
    ASSERT_TRUE(waitUntil([&] { return announcement.AnnouncementActive(); }, 20000));
    ASSERT_TRUE(waitUntil([&] { return queue.isEmpty(); }));
    queued.clear();
    // Same size, rewritten in place: only the last-write time changes.
    write("Alerte", 1);
    ASSERT_TRUE(waitUntil([&] { return !queued.empty(); }, 20000));
    EXPECT_EQ(queued.front(), (Queued{"PS_TEXT=FLASH", AnswerTarget::None}));
    // Deleted: the announcement ends; created again: it starts again.
    ASSERT_TRUE(QFile::remove(QFile::decodeName(file)));
    ASSERT_TRUE(waitUntil([&] { return !announcement.AnnouncementActive(); }, 20000));
    write("Retour", 0);
    ASSERT_TRUE(waitUntil([&] { return announcement.Current().information == "Retour"; }, 20000));
}

TEST_F(PageAnnonceStateTest, AnAnnouncementFolderThatComesBackIsWatchedAgain) {
    // The folder does not exist when the watcher is armed, so the watcher starts inactive.
    const QByteArray shared = path("partage");
    announcement.FichierAnnonce = shared + "/annonce.ini";
    // A 50 ms recovery interval lets the watcher retry soon after the folder is created.
    announcement.NotificationAnnonce.setRecoveryInterval(50);
    openAddress();
    EXPECT_FALSE(announcement.NotificationAnnonce.Active());
    ASSERT_TRUE(QDir().mkdir(QFile::decodeName(shared)));
    file = announcement.FichierAnnonce;
    write("Alerte", 0);
    EXPECT_TRUE(waitUntil([&] { return announcement.Current().information == "Alerte"; }, 20000));
    EXPECT_TRUE(announcement.NotificationAnnonce.Active());
}

TEST_F(PageAnnonceStateTest, ActualiserReArmsOnlyOnAnotherPath) {
    // Arming on the file path from SetUp makes the watcher active on exactly that name.
    announcement.ActualiserAnnonce();
    ASSERT_TRUE(announcement.NotificationAnnonce.Active());
    EXPECT_EQ(announcement.NotificationAnnonce.FileName(), file);
    announcement.FichierAnnonce.clear();
    announcement.ActualiserAnnonce();
    // An empty path: the watcher is armed on nothing and stays silent.
    EXPECT_FALSE(announcement.NotificationAnnonce.Active());
    EXPECT_FALSE(announcement.AnnouncementActive());
}

// Same fixture, with the counting dialogs installed so the tests can both observe and steer
// FichierAnnonce_SourceClick.
class SourceClickTest : public PageAnnonceStateTest {
protected:
    void SetUp() override {
        PageAnnonceStateTest::SetUp();
        announcement.setDialogs(boxes);
    }
    // The page's boxes: counts the questions and the error boxes, and answers as the test says.
    class CountingBoxes : public AnnouncementDialogs {
    public:
        // The comma operator counts the question, then returns the answer the test configured.
        bool confirmCreation() override { return ++questions, yes; }
        void reportCreationError() override { ++errors; }
        int questions = 0, errors = 0;
        bool yes = true;
    } boxes;
    // The references let tests set the answer and read the counts without going through boxes.
    int& questions = boxes.questions;
    int& errors = boxes.errors;
    bool& yes = boxes.yes;
};

TEST_F(SourceClickTest, ANewFileIsCreatedOnYesSavedAndWatched) {
    const QByteArray fresh = path("nouveau.ini");
    announcement.FichierAnnonce_SourceClick(fresh);
    EXPECT_EQ(questions, 1);
    QFile f(QFile::decodeName(fresh));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The created file has the same default layout SetUp writes: empty information, no priority.
    EXPECT_EQ(f.readAll(), "[diffusion]\r\ninformation=\r\nprioritaire=0\r\n");
    // The chosen path is stored in settings and the watcher is armed on it.
    EXPECT_EQ(settings.ReadString(settings::AnnouncementFile.section(), settings::AnnouncementFile.key()), fresh);
    EXPECT_EQ(announcement.NotificationAnnonce.FileName(), fresh);
    EXPECT_TRUE(announcement.NotificationAnnonce.Active());
}

TEST_F(SourceClickTest, NoKeepsThePathAndCreatesNothing) {
    yes = false;
    const QByteArray fresh = path("non.ini");
    announcement.FichierAnnonce_SourceClick(fresh);
    EXPECT_EQ(questions, 1);
    // On "no" the file is not created, but the path is still kept and stored. The announcement
    // stays inactive.
    EXPECT_FALSE(QFile::exists(QFile::decodeName(fresh)));
    EXPECT_EQ(announcement.FichierAnnonce, fresh);
    EXPECT_EQ(settings.ReadString(settings::AnnouncementFile.section(), settings::AnnouncementFile.key()), fresh);
    EXPECT_FALSE(announcement.AnnouncementActive());
}

TEST_F(SourceClickTest, AnExistingFileIsNotQuestioned) {
    announcement.FichierAnnonce_SourceClick(file);
    // A file that already exists raises no question and no error box.
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(errors, 0);
}

TEST_F(SourceClickTest, AFailedCreationShowsTheErrorBoxAndKeepsThePath) {
    // A regular file named "plain" makes creating a file beneath it fail, which drives the error
    // box.
    ASSERT_TRUE(writeBytes(path("plain"), "x"));
    const QByteArray impossible = path("plain/annonce.ini");
    announcement.FichierAnnonce_SourceClick(impossible);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(announcement.FichierAnnonce, impossible);
    EXPECT_EQ(settings.ReadString(settings::AnnouncementFile.section(), settings::AnnouncementFile.key()), impossible);
}

TEST_F(SourceClickTest, CancelEmptiesThePathAndSilencesTheWatcher) {
    announcement.ActualiserAnnonce();
    // std::nullopt plays a cancelled dialog. The path is emptied and the watcher silenced.
    announcement.FichierAnnonce_SourceClick(std::nullopt);
    EXPECT_EQ(announcement.FichierAnnonce, "");
    EXPECT_TRUE(settings.SectionExists(settings::Announcement));
    // The "unset" default is not returned, so the key is written with an empty value rather than
    // removed.
    EXPECT_EQ(settings.ReadString(settings::AnnouncementFile.section(), settings::AnnouncementFile.key(), "unset"), "");
    EXPECT_FALSE(announcement.NotificationAnnonce.Active());
}

TEST_F(SourceClickTest, DuringAnUninstallNothingIsWrittenOrEvaluated) {
    // After a confirmed uninstall, the settings file is never created and the watcher is not
    // armed.
    state.ConfirmUninstall();
    announcement.FichierAnnonce_SourceClick(file);
    EXPECT_FALSE(QFile::exists(QFile::decodeName(settings.Path())));
    EXPECT_FALSE(announcement.NotificationAnnonce.Active());
}

TEST_F(PageAnnonceStateTest, RestoreFillsBothRecordsSoTheFirstEvaluationSendsTheStoredStartText) {
    ASSERT_TRUE(
        writeBytes(settings.Path(), "[Annonce]\r\nFichier=" + file + "\r\nOuverture=DEBUT\r\nFermeture=ARRET\r\n"));
    // Reset and clearing the path first mean every value checked afterwards came from the settings
    // file alone.
    announcement.Reset();
    announcement.FichierAnnonce.clear();
    announcement.Restore(settings);
    EXPECT_EQ(announcement.FichierAnnonce, file);
    EXPECT_EQ(announcement.AnnonceOuverture, "DEBUT");
    EXPECT_EQ(announcement.AnnonceFermeture, "ARRET");
    port.Open();
    forgetSoFar();
    write("Un", 1);
    queued.clear();
    // ActualiserAnnonce reads the file, and that first evaluation already sends the stored start
    // text DEBUT. This shows Restore filled the record that start texts are taken from.
    announcement.ActualiserAnnonce();
    ASSERT_FALSE(queued.empty());
    EXPECT_EQ(queued.front(), (Queued{"PS_TEXT=DEBUT", AnswerTarget::None}));
}

} // namespace
