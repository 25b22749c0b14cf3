// The titling flow end to end on the serial side: a title file change reaches the encoder simulator as the
// command line and its read-back query, under the conditions that allow sending.

#include "core/captions.h"
#include "pagetitragestate_fixture.h"

#include "core/text.h"
#include "support/table.h"

#include <QDir>

#include <unistd.h>

namespace {

using testsupport::ageFile;
using testsupport::processEventsFor;
using testsupport::Queued;
using testsupport::waitUntil;
using testsupport::writeBytes;

class TitleFlowTest : public testsupport::TitrageTest {};

// The announcement as the flow sees it: active or not, as the test says.
class AnnouncementDouble : public AnnouncementState {
public:
    bool AnnonceActive() const override { return active; }
    bool active = false;
};

// The trigger-text event as the flow sees it: notes each raw title checked and answers as the test says.
class EventDouble : public TriggerEvent {
public:
    bool VerifierEvenement(const QByteArray& titreBrut) override {
        checked.append(titreBrut);
        return detected;
    }
    bool PasTitrer() const override { return pasTitrer; }
    QByteArrayList checked;
    bool detected = false;
    bool pasTitrer = false;
};

class TitleChangeTest : public testsupport::TitrageTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TitleChangeTest, AChangedTitleFileReachesTheEncoderWithItsReadBackQuery) {
    delaiOff = GetParam();
    const QByteArray title = path("Ondaline.txt");
    ASSERT_TRUE(writeBytes(title, "Previous\r\n"));
    titrage.setPrefixe("RADIO - ");
    port.Open();
    armOn(title);
    forgetSoFar();

    ASSERT_TRUE(writeBytes(title, "No\xEBl \xE0 Paris\r\nnext line\r\n"));
    QByteArrayList expected{"PS_TEXT=RADIO - NOEL A PARIS"};
    if (!delaiOff) expected.append("PS_TEXT?");
    ASSERT_TRUE(encoderGot(int(expected.size())));
    processEventsFor(300);
    EXPECT_EQ(received(), expected);
    EXPECT_EQ(titrage.TitreCourant(), (Libelle{"RADIO - NOEL A PARIS", LabelStyle::BoldItalic}));
}

INSTANTIATE_TEST_SUITE_P(ResponseWait, TitleChangeTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& row) { return row.param ? "DelaiOff" : "DelaiOn"; });

struct TemplateRow {
    std::string name;
    QByteArray modele;
    std::vector<Queued> expected;
};
using testsupport::operator<<;

class CommandTemplateTest : public testsupport::TitrageTest, public ::testing::WithParamInterface<TemplateRow> {};

TEST_P(CommandTemplateTest, TheTemplateGivesTheCommandName) {
    const QByteArray title = path("Ondaline.txt");
    ASSERT_TRUE(writeBytes(title, "Rock & Roll\n"));
    titrage.setCommande(GetParam().modele);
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
    EXPECT_EQ(titrage.TitreCourant(), (Libelle{"ROCK && ROLL", LabelStyle::BoldItalic}));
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
    std::vector<Libelle> comText;
    QObject::connect(&titrage, &TTitrage::comTextChanged, [&](const Libelle& l) { comText.push_back(l); });
    armOn(title);
    EXPECT_TRUE(queued.empty());
    EXPECT_TRUE(comText.empty());
    EXPECT_EQ(titrage.TitreCourant(), (Libelle{"ARTIST - SONG", LabelStyle::BoldItalic}));

    // Opening the port and running the flow again sends the same title: repeats are not suppressed.
    port.Open();
    titrage.ActualiserTitrage();
    titrage.ActualiserTitrage();
    const std::vector<Queued> once{{"PS_TEXT=ARTIST - SONG", AnswerTarget::None}, {"PS_TEXT?", AnswerTarget::Com_PS}};
    std::vector<Queued> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(queued, twice);
    EXPECT_EQ(comText, std::vector<Libelle>(2, Libelle{"ARTIST - SONG", LabelStyle::BoldItalic}));
}

TEST_F(TitleFlowTest, CurrentTitleAndTransmittedTitleLabels) {
    struct Row {
        const char* name;
        const char* file; // nullptr: no file at all
        QByteArray contents;
        QByteArray prefixe;
        Libelle current;
        QByteArray command;
    };
    const QByteArray indefini = captions::Undefined;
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
         {indefini, LabelStyle::Italic},
         "PS_TEXT=RADIO -"},
        {"missing file and no prefix", nullptr, "", "", {indefini, LabelStyle::Italic}, "PS_TEXT="},
    };
    port.Open();
    for (const Row& row : rows) {
        const QByteArray file = path(row.file ? row.file : "missing.txt");
        if (row.file) {
            ASSERT_TRUE(writeBytes(file, row.contents));
        }
        titrage.setPrefixe(row.prefixe);
        std::vector<Libelle> comText;
        const auto link =
            QObject::connect(&titrage, &TTitrage::comTextChanged, [&](const Libelle& l) { comText.push_back(l); });
        queued.clear();
        armOn(file);
        QObject::disconnect(link);
        EXPECT_EQ(titrage.TitreCourant(), row.current) << row.name;
        ASSERT_FALSE(queued.empty()) << row.name;
        EXPECT_EQ(queued.front().text, row.command) << row.name;
        const QByteArray sentTitle = row.command.mid(int(sizeof("PS_TEXT=")) - 1);
        EXPECT_EQ(comText, (std::vector<Libelle>{Libelle{texte::doubleAmpersands(sentTitle), LabelStyle::BoldItalic}}))
            << row.name;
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
    titrage.setAnnouncement(announcement);
    titrage.setTriggerEvent(event);
    port.Open();
    armOn(title);
    EXPECT_TRUE(queued.empty());
    EXPECT_EQ(event.checked.size(), 0) << "the trigger-text check must not run while an announcement holds the encoder";
    EXPECT_EQ(titrage.TitreCourant(), (Libelle{"SONG", LabelStyle::BoldItalic}));

    announcement.active = false;
    titrage.ActualiserTitrage();
    EXPECT_EQ(event.checked.size(), 1);
    EXPECT_EQ(queued, (std::vector<Queued>{{"PS_TEXT=SONG", AnswerTarget::None}, {"PS_TEXT?", AnswerTarget::Com_PS}}));
}

TEST_F(TitleFlowTest, ATitleAtWhichTheTriggerTextAppearsMayBeWithheld) {
    struct Row {
        const char* name;
        bool detected;
        bool pasTitrer;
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
    titrage.setTriggerEvent(event);
    for (const Row& row : rows) {
        event.checked.clear();
        event.detected = row.detected;
        event.pasTitrer = row.pasTitrer;
        titrage.setPrefixe("RADIO ");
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
    ASSERT_TRUE(titrage.NotificationODL.Active());
    const QStringList threadsBefore = QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot);

    // The same entry again: the list keeps one entry and the watcher goes on with the thread it had.
    titrage.SelectionnerSource(titrage.AjouterSource(title));
    titrage.ActualiserTitrage();
    EXPECT_EQ(titrage.Sources(), QByteArrayList{title});
    EXPECT_EQ(titrage.NotificationODL.FileName(), title);
    EXPECT_EQ(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot), threadsBefore);

    // Another source does re-arm it (on a new worker thread).
    const QByteArray other = path("other.txt");
    ASSERT_TRUE(writeBytes(other, "Two\n"));
    armOn(other);
    EXPECT_EQ(titrage.NotificationODL.FileName(), other);
    EXPECT_TRUE(titrage.NotificationODL.Active());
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
    EXPECT_EQ(titrage.Sources(), (QByteArrayList{lower, upper}));
    EXPECT_EQ(titrage.Source(), upper);
    EXPECT_EQ(titrage.NotificationODL.FileName(), upper);
    EXPECT_TRUE(titrage.NotificationODL.Active());
    EXPECT_EQ(titrage.TitreCourant().caption, "UPPER");

    // The watcher follows the chosen file, not its namesake.
    ASSERT_TRUE(writeBytes(upper, "Changed\n"));
    EXPECT_TRUE(waitUntil([&] { return titrage.TitreCourant().caption == "CHANGED"; }));
    armOn(lower);
    EXPECT_EQ(titrage.Sources().size(), 2);
    EXPECT_EQ(titrage.NotificationODL.FileName(), lower);
    EXPECT_EQ(titrage.TitreCourant().caption, "LOWER");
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

    ASSERT_EQ(::unlink(title.constData()), 0);
    ASSERT_TRUE(encoderGot(2));
    EXPECT_EQ(received().first(), "PS_TEXT=");
    EXPECT_EQ(titrage.TitreCourant(), (Libelle{captions::Undefined, LabelStyle::Italic}));
    forgetSoFar();

    ASSERT_TRUE(writeBytes(title, "Back again\n"));
    ASSERT_TRUE(encoderGot(2));
    EXPECT_EQ(received().first(), "PS_TEXT=BACK AGAIN");
    forgetSoFar();

    // Turned into a FIFO: read as empty, without waiting for a writer.
    ASSERT_EQ(::unlink(title.constData()), 0);
    ASSERT_EQ(::mkfifo(title.constData(), 0644), 0);
    ASSERT_TRUE(encoderGot(2));
    titrage.ActualiserTitrage();
    EXPECT_EQ(titrage.TitreCourant(), (Libelle{"", LabelStyle::BoldItalic}));
    for (const Queued& q : queued)
        if (q.destination == AnswerTarget::None) {
            EXPECT_EQ(q.text, "PS_TEXT=");
        }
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
    ASSERT_TRUE(waitUntil([&] { return titrage.TitreCourant().style == LabelStyle::Italic; }));
    // Nothing spins: the flow answers at once and the window's thread keeps running.
    ASSERT_TRUE(encoderGot(2));
    processEventsFor(300);
    const size_t afterDeletion = queued.size();
    titrage.ActualiserTitrage();
    EXPECT_EQ(queued.size(), afterDeletion + 2);
    EXPECT_EQ(titrage.TitreCourant(), (Libelle{captions::Undefined, LabelStyle::Italic}));
}

TEST_F(TitleFlowTest, AFolderOrAnUnreadableFileAsSourceCountsAsEmptyWithoutRoot) {
    const QByteArray folderSource = path("Ondaline.txt");
    ASSERT_EQ(::mkdir(folderSource.constData(), 0755), 0);
    titrage.setPrefixe("P ");
    port.Open();
    armOn(folderSource);
    EXPECT_EQ(titrage.TitreCourant(), (Libelle{captions::Undefined, LabelStyle::Italic}));
    EXPECT_EQ(queued.front().text, "PS_TEXT=P");
    if (::geteuid() == 0) return; // root reads files whatever their mode
    const QByteArray locked = path("locked.txt");
    ASSERT_TRUE(writeBytes(locked, "Secret\n"));
    ASSERT_EQ(::chmod(locked.constData(), 0), 0);
    queued.clear();
    armOn(locked);
    EXPECT_EQ(titrage.TitreCourant(), (Libelle{"P", LabelStyle::BoldItalic}));
    EXPECT_EQ(queued.front().text, "PS_TEXT=P");
}

} // namespace
