// The titling flow end to end on the serial side: a title file change reaches the encoder simulator as the
// command line and its read-back query, under the conditions that allow sending.

#include "core/captions.h"
#include "pagetitragestate_fixture.h"

#include "core/text.h"
#include "support/first_of.h"
#include "support/table.h"

#include <QDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::ageFile;
using testsupport::firstOf;
using testsupport::processEventsFor;
using testsupport::Queued;
using testsupport::waitUntil;
using testsupport::writeBytes;

class TitleFlowTest : public testsupport::TitlingTest {};

// The announcement as the flow sees it: active or not, as the test says.
class AnnouncementDouble : public AnnouncementState {
public:
    bool AnnouncementActive() const override { return active; }
    bool active = false;
};

// The trigger-text event as the flow sees it: notes each raw title checked and answers as the test says.
class EventDouble : public TriggerEvent {
public:
    bool VerifierEvenement(const QByteArray& rawTitle) override {
        checked.append(rawTitle);
        return detected;
    }
    bool WithholdTitle() const override { return withholdTitle; }
    QByteArrayList checked;
    bool detected = false;
    bool withholdTitle = false;
};

class TitleChangeTest : public testsupport::TitlingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TitleChangeTest, AChangedTitleFileReachesTheEncoderWithItsReadBackQuery) {
    responseWaitOff = GetParam();
    const QByteArray title = path("Ondaline.txt");
    ASSERT_TRUE(writeBytes(title, "Previous\r\n"));
    titling.setPrefix("RADIO - ");
    port.Open();
    armOn(title);
    forgetSoFar();

    ASSERT_TRUE(writeBytes(title, "No\xEBl \xE0 Paris\r\nnext line\r\n"));
    QByteArrayList expected{"PS_TEXT=RADIO - NOEL A PARIS"};
    if (!responseWaitOff) expected.append("PS_TEXT?");
    ASSERT_TRUE(encoderGot(int(expected.size())));
    processEventsFor(300);
    EXPECT_EQ(received(), expected);
    EXPECT_EQ(titling.CurrentTitle(), (StyledCaption{"RADIO - NOEL A PARIS", LabelStyle::BoldItalic}));
}

INSTANTIATE_TEST_SUITE_P(ResponseWait, TitleChangeTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& row) { return row.param ? "DelaiOff" : "DelaiOn"; });

struct TemplateRow {
    std::string name;
    QByteArray pattern;
    std::vector<Queued> expected;
};
using testsupport::operator<<;

class CommandTemplateTest : public testsupport::TitlingTest, public ::testing::WithParamInterface<TemplateRow> {};

TEST_P(CommandTemplateTest, TheTemplateGivesTheCommandName) {
    const QByteArray title = path("Ondaline.txt");
    ASSERT_TRUE(writeBytes(title, "Rock & Roll\n"));
    titling.setCommand(GetParam().pattern);
    port.Open();
    armOn(title);
    EXPECT_EQ(queued, GetParam().expected);
    std::vector<QByteArray> sentLines;
    for (const Queued& q : GetParam().expected)
        sentLines.push_back(q.text);
    ASSERT_TRUE(encoderGot(int(sentLines.size())));
    const QByteArrayList got = received();
    EXPECT_EQ(std::vector<QByteArray>(got.begin(), got.end()), sentLines);
    // The current title is shown whatever the template.
    EXPECT_EQ(titling.CurrentTitle(), (StyledCaption{"ROCK && ROLL", LabelStyle::BoldItalic}));
}

INSTANTIATE_TEST_SUITE_P(
    Templates, CommandTemplateTest,
    ::testing::Values(TemplateRow{"Plain",
                                  "PS_TEXT",
                                  {{"PS_TEXT=ROCK & ROLL", AnswerTarget::None}, {"PS_TEXT?", AnswerTarget::Com_PS}}},
                      TemplateRow{"TrailingEquals",
                                  "PS_TEXT=",
                                  {{"PS_TEXT=ROCK & ROLL", AnswerTarget::None}, {"PS_TEXT?", AnswerTarget::Com_PS}}},
                      TemplateRow{"TwoTrailingEqualsKeepOne",
                                  "PS_TEXT==",
                                  {{"PS_TEXT==ROCK & ROLL", AnswerTarget::None}, {"PS_TEXT=?", AnswerTarget::Com_PS}}},
                      TemplateRow{"InnerSpacesKeptOuterTrimmed",
                                  " \tRT TEXT = ",
                                  {{"RT TEXT =ROCK & ROLL", AnswerTarget::None}, {"RT TEXT ?", AnswerTarget::Com_PS}}},
                      TemplateRow{"Empty", "", {}}, TemplateRow{"OnlyBlanksAndEquals", "  = ", {}}),
    testsupport::rowName<TemplateRow>);

TEST_F(TitleFlowTest, WithThePortClosedNothingIsQueuedButTheTitleIsShown) {
    const QByteArray title = path("Ondaline.txt");
    ASSERT_TRUE(writeBytes(title, "Artist - Song\n"));
    std::vector<StyledCaption> comText;
    QObject::connect(&titling, &PageTitrageState::comTextChanged,
                     [&](const StyledCaption& l) { comText.push_back(l); });
    armOn(title);
    EXPECT_TRUE(queued.empty());
    EXPECT_TRUE(comText.empty());
    EXPECT_EQ(titling.CurrentTitle(), (StyledCaption{"ARTIST - SONG", LabelStyle::BoldItalic}));

    // Opening the port and running the flow again sends the same title: repeats are not suppressed.
    port.Open();
    titling.ActualiserTitrage();
    titling.ActualiserTitrage();
    const std::vector<Queued> once{{"PS_TEXT=ARTIST - SONG", AnswerTarget::None}, {"PS_TEXT?", AnswerTarget::Com_PS}};
    std::vector<Queued> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(queued, twice);
    EXPECT_EQ(comText, std::vector<StyledCaption>(2, StyledCaption{"ARTIST - SONG", LabelStyle::BoldItalic}));
}

// A gibibyte title file without a line end (holes, so it costs no disk): only its start is read and the title
// goes out as for any other file.
TEST_F(TitleFlowTest, AGibibyteTitleFileWithoutLineEndIsSent) {
    const QByteArray title = path("Ondaline.txt");
    ASSERT_TRUE(writeBytes(title, "Artist - Song"));
    ASSERT_EQ(::truncate(title.constData(), off_t(1) << 30), 0);
    port.Open();
    armOn(title);
    ASSERT_FALSE(queued.empty());
    EXPECT_TRUE(queued.front().text.startsWith("PS_TEXT=ARTIST - SONG")) << queued.front().text.constData();
    ASSERT_TRUE(encoderGot(int(queued.size())));
    EXPECT_TRUE(received().front().startsWith("PS_TEXT=ARTIST - SONG"));
}

TEST_F(TitleFlowTest, CurrentTitleAndTransmittedTitleLabels) {
    struct Row {
        const char* name;
        const char* file; // nullptr: no file at all
        QByteArray contents;
        QByteArray prefix;
        StyledCaption current;
        QByteArray command;
    };
    const QByteArray undefined = captions::Undefined;
    const Row rows[] = {
        {"title",
         "a.txt",
         "No\xEBl \xE0 Paris\r\n",
         "RADIO - ",
         {"RADIO - NOEL A PARIS", LabelStyle::BoldItalic},
         "PS_TEXT=RADIO - NOEL A PARIS"},
        {"ampersand doubled",
         "b.txt",
         "Rock & Roll",
         "",
         {"ROCK && ROLL", LabelStyle::BoldItalic},
         "PS_TEXT=ROCK & ROLL"},
        {"empty file shows the prefix",
         "c.txt",
         "",
         "RADIO - ",
         {"RADIO -", LabelStyle::BoldItalic},
         "PS_TEXT=RADIO -"},
        {"missing file sends the prefix alone",
         nullptr,
         "",
         "RADIO - ",
         {undefined, LabelStyle::Italic},
         "PS_TEXT=RADIO -"},
        // An empty text is not sent: the read-back alone goes, and Com_Text says why.
        {"missing file and no prefix", nullptr, "", "", {undefined, LabelStyle::Italic}, "PS_TEXT?"},
    };
    port.Open();
    for (const Row& row : rows) {
        const QByteArray file = path(row.file ? row.file : "missing.txt");
        if (row.file) {
            ASSERT_TRUE(writeBytes(file, row.contents));
        }
        titling.setPrefix(row.prefix);
        std::vector<StyledCaption> comText;
        const auto link = QObject::connect(&titling, &PageTitrageState::comTextChanged,
                                           [&](const StyledCaption& l) { comText.push_back(l); });
        queued.clear();
        armOn(file);
        QObject::disconnect(link);
        EXPECT_EQ(titling.CurrentTitle(), row.current) << row.name;
        ASSERT_FALSE(queued.empty()) << row.name;
        EXPECT_EQ(queued.front().text, row.command) << row.name;
        const QByteArray sentTitle = row.command.mid(int(sizeof("PS_TEXT=")) - 1);
        const StyledCaption shown = row.command.endsWith('?')
                                        ? StyledCaption{kEmptyTextWithheld, LabelStyle::Italic}
                                        : StyledCaption{textrules::doubleAmpersands(sentTitle), LabelStyle::BoldItalic};
        EXPECT_EQ(comText, std::vector<StyledCaption>{shown}) << row.name;
    }
}

TEST_F(TitleFlowTest, ATitleOfTheSameByteLengthIsNoticed) {
    const QByteArray title = path("Ondaline.txt");
    ASSERT_TRUE(writeBytes(title, "ARTIST A - SONG1\r\n"));
    ageFile(title);
    port.Open();
    armOn(title);
    forgetSoFar();
    // Rewritten in place: same name, same size, same creation time; only the last-write time moves.
    ASSERT_TRUE(writeBytes(title, "ARTIST B - SONG2\r\n"));
    ASSERT_TRUE(encoderGot(2));
    EXPECT_EQ(received(), (QByteArrayList{"PS_TEXT=ARTIST B - SONG2", "PS_TEXT?"}));
}

// The settings seams of the announcement and the trigger-text event.
TEST_F(TitleFlowTest, AnActiveAnnouncementHoldsTheTitleBack) {
    const QByteArray title = path("Ondaline.txt");
    ASSERT_TRUE(writeBytes(title, "Song\n"));
    AnnouncementDouble announcement;
    announcement.active = true;
    EventDouble event;
    titling.setAnnouncement(announcement);
    titling.setTriggerEvent(event);
    port.Open();
    armOn(title);
    EXPECT_TRUE(queued.empty());
    EXPECT_EQ(event.checked.size(), 0) << "the trigger-text check must not run while an announcement holds the encoder";
    EXPECT_EQ(titling.CurrentTitle(), (StyledCaption{"SONG", LabelStyle::BoldItalic}));

    announcement.active = false;
    titling.ActualiserTitrage();
    EXPECT_EQ(event.checked.size(), 1);
    EXPECT_EQ(queued, (std::vector<Queued>{{"PS_TEXT=SONG", AnswerTarget::None}, {"PS_TEXT?", AnswerTarget::Com_PS}}));
}

TEST_F(TitleFlowTest, ATitleAtWhichTheTriggerTextAppearsMayBeWithheld) {
    struct Row {
        const char* name;
        bool detected;
        bool withholdTitle;
        bool sent;
    };
    const Row rows[] = {
        {"detected, do not send", true, true, false},
        {"detected, send anyway", true, false, true},
        {"not detected, do not send", false, true, true},
        {"not detected", false, false, true},
    };
    const QByteArray title = path("Ondaline.txt");
    ASSERT_TRUE(writeBytes(title, "PUB - Spot 1\n"));
    port.Open();
    EventDouble event;
    titling.setTriggerEvent(event);
    for (const Row& row : rows) {
        event.checked.clear();
        event.detected = row.detected;
        event.withholdTitle = row.withholdTitle;
        titling.setPrefix("RADIO ");
        queued.clear();
        armOn(title);
        // The check sees the raw line, neither prefixed nor normalised.
        EXPECT_EQ(event.checked, QByteArrayList{"PUB - Spot 1"}) << row.name;
        const std::vector<Queued> all{{"PS_TEXT=RADIO PUB - SPOT 1", AnswerTarget::None},
                                      {"PS_TEXT?", AnswerTarget::Com_PS}};
        EXPECT_EQ(queued, row.sent ? all : std::vector<Queued>{}) << row.name;
    }
}

TEST_F(TitleFlowTest, ReselectingTheArmedSourceKeepsItsWatcher) {
    const QByteArray title = path("Ondaline.txt");
    ASSERT_TRUE(writeBytes(title, "One\n"));
    armOn(title);
    ASSERT_TRUE(titling.NotificationODL.Active());
    const QStringList threadsBefore = QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot);

    // The same entry again: the list keeps one entry and the watcher goes on with the thread it had.
    titling.SelectSource(titling.AddSource(title));
    titling.ActualiserTitrage();
    EXPECT_EQ(titling.Sources(), QByteArrayList{title});
    EXPECT_EQ(titling.NotificationODL.FileName(), title);
    EXPECT_EQ(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot), threadsBefore);

    // Another source does re-arm it (on a new worker thread).
    const QByteArray other = path("other.txt");
    ASSERT_TRUE(writeBytes(other, "Two\n"));
    armOn(other);
    EXPECT_EQ(titling.NotificationODL.FileName(), other);
    EXPECT_TRUE(titling.NotificationODL.Active());
    EXPECT_NE(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot), threadsBefore);
}

// File names differ by letter case alone: two entries, two files. Choosing the second selects it, watches
// it and reads it; the first stays listed and is no longer watched.
TEST_F(TitleFlowTest, PathsDifferingOnlyInCaseAreDistinctSources) {
    const QByteArray lower = path("Ondaline.txt");
    const QByteArray upper = path("ONDALINE.txt");
    ASSERT_TRUE(writeBytes(lower, "Lower\n"));
    ASSERT_TRUE(writeBytes(upper, "Upper\n"));
    armOn(lower);
    armOn(upper);
    EXPECT_EQ(titling.Sources(), (QByteArrayList{lower, upper}));
    EXPECT_EQ(titling.Source(), upper);
    EXPECT_EQ(titling.NotificationODL.FileName(), upper);
    EXPECT_TRUE(titling.NotificationODL.Active());
    EXPECT_EQ(titling.CurrentTitle().caption, "UPPER");

    // The watcher follows the chosen file, not its namesake.
    ASSERT_TRUE(writeBytes(upper, "Changed\n"));
    EXPECT_TRUE(waitUntil([&] { return titling.CurrentTitle().caption == "CHANGED"; }));
    armOn(lower);
    EXPECT_EQ(titling.Sources().size(), 2);
    EXPECT_EQ(titling.NotificationODL.FileName(), lower);
    EXPECT_EQ(titling.CurrentTitle().caption, "LOWER");
}

// The host's share may vanish and come back (a network mount, a folder the host makes again): the flow
// watches the title file again by itself and sends the next titles, the one after that included.
TEST_F(TitleFlowTest, ATitleFolderDeletedAndMadeAgainBringsTheNextTitles) {
    const QByteArray share = path("share");
    const QByteArray title = share + "/Ondaline.txt";
    ASSERT_EQ(::mkdir(share.constData(), 0755), 0);
    ASSERT_TRUE(writeBytes(title, "Noel a Paris\n"));
    titling.NotificationODL.setRecoveryInterval(50);
    port.Open();
    armOn(title);
    ASSERT_TRUE(waitUntil([&] { return received().contains("PS_TEXT=NOEL A PARIS"); }));
    ASSERT_TRUE(QDir(QFile::decodeName(share)).removeRecursively());
    ASSERT_TRUE(waitUntil([&] { return !titling.NotificationODL.Active(); }));
    forgetSoFar();

    ASSERT_EQ(::mkdir(share.constData(), 0755), 0);
    ASSERT_TRUE(writeBytes(title, "Noel a Rouen\n"));
    EXPECT_TRUE(waitUntil([&] { return received().contains("PS_TEXT=NOEL A ROUEN"); }));
    EXPECT_TRUE(titling.NotificationODL.Active());
    forgetSoFar();
    ASSERT_TRUE(writeBytes(title, "Noel a Lyon\n"));
    EXPECT_TRUE(waitUntil([&] { return received().contains("PS_TEXT=NOEL A LYON"); }));
}

// What the host (or anyone) may do to the title file while it is watched: every change is read again,
// nothing blocks, and a source that cannot be read counts as empty.
TEST_F(TitleFlowTest, TheTitleFileReplacedDeletedAndRecreated) {
    const QByteArray title = path("Ondaline.txt");
    ASSERT_TRUE(writeBytes(title, "First\n"));
    port.Open();
    armOn(title);
    forgetSoFar();

    const QByteArray temporary = path("Ondaline.tmp");
    ASSERT_TRUE(writeBytes(temporary, "Renamed in\n"));
    ASSERT_EQ(::rename(temporary.constData(), title.constData()), 0);
    ASSERT_TRUE(encoderGot(2));
    EXPECT_EQ(received().first(), "PS_TEXT=RENAMED IN");
    forgetSoFar();

    // Gone: an empty text, which is not sent; the read-back still is.
    ASSERT_EQ(::unlink(title.constData()), 0);
    ASSERT_TRUE(encoderGot(1));
    EXPECT_EQ(received(), QByteArrayList{"PS_TEXT?"});
    EXPECT_EQ(titling.CurrentTitle(), (StyledCaption{captions::Undefined, LabelStyle::Italic}));
    forgetSoFar();

    ASSERT_TRUE(writeBytes(title, "Back again\n"));
    ASSERT_TRUE(encoderGot(2));
    EXPECT_EQ(received().first(), "PS_TEXT=BACK AGAIN");
    forgetSoFar();

    // Turned into a FIFO: read as empty, without waiting for a writer.
    ASSERT_EQ(::unlink(title.constData()), 0);
    ASSERT_EQ(::mkfifo(title.constData(), 0644), 0);
    ASSERT_TRUE(encoderGot(1));
    titling.ActualiserTitrage();
    EXPECT_EQ(titling.CurrentTitle(), (StyledCaption{"", LabelStyle::BoldItalic}));
    ASSERT_FALSE(queued.empty());
    for (const Queued& q : queued)
        EXPECT_EQ(q.text, "PS_TEXT?"); // the empty text is not sent
}

TEST_F(TitleFlowTest, TheWatchedFolderDeletedWhileWatched) {
    const QByteArray sub = path("Ondaline");
    ASSERT_EQ(::mkdir(sub.constData(), 0755), 0);
    const QByteArray title = sub + "/Ondaline.txt";
    ASSERT_TRUE(writeBytes(title, "Song\n"));
    port.Open();
    armOn(title);
    forgetSoFar();
    ASSERT_TRUE(QDir(QFile::decodeName(sub)).removeRecursively());
    ASSERT_TRUE(waitUntil([&] { return titling.CurrentTitle().style == LabelStyle::Italic; }));
    // Nothing spins: the flow answers at once and the window's thread keeps running. The title is empty now:
    // only its read-back goes.
    ASSERT_TRUE(encoderGot(1));
    processEventsFor(300);
    const size_t afterDeletion = queued.size();
    titling.ActualiserTitrage();
    EXPECT_EQ(queued.size(), afterDeletion + 1);
    EXPECT_EQ(titling.CurrentTitle(), (StyledCaption{captions::Undefined, LabelStyle::Italic}));
}

TEST_F(TitleFlowTest, AFolderOrAnUnreadableFileAsSourceCountsAsEmptyWithoutRoot) {
    const QByteArray folderSource = path("Ondaline.txt");
    ASSERT_EQ(::mkdir(folderSource.constData(), 0755), 0);
    titling.setPrefix("P ");
    port.Open();
    armOn(folderSource);
    EXPECT_EQ(titling.CurrentTitle(), (StyledCaption{captions::Undefined, LabelStyle::Italic}));
    EXPECT_EQ(firstOf(queued).value_or(Queued{}).text, "PS_TEXT=P");
    if (::geteuid() == 0) return; // root reads files whatever their mode
    const QByteArray locked = path("locked.txt");
    ASSERT_TRUE(writeBytes(locked, "Secret\n"));
    ASSERT_EQ(::chmod(locked.constData(), 0), 0);
    queued.clear();
    armOn(locked);
    EXPECT_EQ(titling.CurrentTitle(), (StyledCaption{"P", LabelStyle::BoldItalic}));
    EXPECT_EQ(firstOf(queued).value_or(Queued{}).text, "PS_TEXT=P");
}

} // namespace
