// The real program with an encoder profile, checked on the wire: the same accented title in each character
// set and line end, RadioText and RT+ lines after each title and during an announcement, a refused command in
// the journal, and the default profile sending the bytes of a program without one (an empty text aside).

#include "support/files.h"
#include "support/machine_ports.h"
#include "support/real_program.h"
#include "support/table.h"

#include <QFile>

namespace {

using testsupport::waitUntil;
using testsupport::writeBytes;

constexpr int kDeadlineMs = testsupport::RealProgram::kDeadlineMs;

class EncoderProfileE2eTest : public testing::Test {
protected:
    void SetUp() override { enc = &machine.addEncoder("ttyV0"); }

    // Starts the program on a port left open with title as the title file's line, extra keys for its
    // "Titrage" and "COM" sections and more sections, and waits until the encoder has heard the start's
    // read-back of the title command named name.
    void launch(const QByteArray& title, const QByteArray& titling, const QByteArray& com, const QByteArray& more,
                const QByteArray& name = "PS_TEXT") {
        ASSERT_TRUE(writeBytes(titleFile, title + "\r\n"));
        program.store("[Titrage]\r\nSource=" + titleFile + "\r\n" + titling + "[COM]\r\nPort=" + machine.path("ttyV0") +
                      "\r\nEtat=1\r\n" + com + more);
        program.launch({{"ONDALINE_SYS_TTY_ROOT", QFile::decodeName(machine.root() + "/sys")},
                        {"ONDALINE_DEV_ROOT", QFile::decodeName(machine.dev())}});
        ASSERT_TRUE(waitUntil([&] { return has(name + '?'); }, kDeadlineMs));
    }
    bool has(const QByteArray& text) const {
        for (const auto& line : enc->receivedLines())
            if (line.text == text) return true;
        return false;
    }
    // Rewrites the title file and waits for a line that starts with first, then one that starts with last;
    // returns the lines from the one to the other (a late line of an earlier title before them is skipped).
    QByteArrayList title(const QByteArray& raw, const QByteArray& first, const QByteArray& last) {
        enc->clearReceived();
        EXPECT_TRUE(writeBytes(titleFile, raw + "\r\n"));
        QByteArrayList lines;
        waitUntil(
            [&] {
                lines.clear();
                for (const auto& line : enc->receivedLines()) {
                    if (lines.isEmpty() && !line.text.startsWith(first)) continue;
                    lines.append(line.text);
                    if (line.text.startsWith(last)) return true;
                }
                return false;
            },
            kDeadlineMs);
        return lines;
    }
    QByteArray journal() const {
        QFile f(QFile::decodeName(FolderOf(program.settingsPath()) + "journal.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    testsupport::MachinePorts machine;
    EncoderSimulator* enc = nullptr;
    testsupport::RealProgram program; // stopped before the simulator goes
    const QByteArray titleFile = program.path("Ondaline.txt");
};

// Options off, so that the accents reach the profile's conversion.
const QByteArray kKeepAccents = "Majuscules=0\r\nAccents=0\r\nNettoyer=0\r\n";
const QByteArray kNoel = "No\xEBl \xE0 Paris"; // "Noël à Paris" in Windows-1252

using testsupport::operator<<;

struct SetCase {
    const char* name;
    QByteArray settings;
    QByteArray wire; // the title command's exact bytes
};

class EncoderProfileSets : public EncoderProfileE2eTest, public testing::WithParamInterface<SetCase> {};

TEST_P(EncoderProfileSets, TheSameAccentedTitleInEachSet) {
    enc->setLfEndsLines(true);
    launch(kNoel, kKeepAccents, "", "[Encodeur]\r\n" + GetParam().settings);
    EXPECT_TRUE(enc->receivedBytes().contains(GetParam().wire)) << enc->receivedBytes().toHex(' ').constData();
    EXPECT_TRUE(program.isRunning());
}

INSTANTIATE_TEST_SUITE_P(Table, EncoderProfileSets,
                         testing::Values(SetCase{"Windows1252", "Jeu de caract\xE8res=Windows-1252\r\n",
                                                 "PS_TEXT=" + kNoel + "\r\n"},
                                         SetCase{"Rds", "Jeu de caract\xE8res=RDS\r\nFin de ligne=CR\r\n",
                                                 "PS_TEXT=No\x93l \x81 Paris\rPS_TEXT?\r"},
                                         SetCase{"Utf8", "Jeu de caract\xE8res=UTF-8\r\nFin de ligne=LF\r\n",
                                                 "PS_TEXT=No\xC3\xABl \xC3\xA0 Paris\nPS_TEXT?\n"}),
                         testsupport::rowName<SetCase>);

const QByteArray kPs = "Commande=\xFEPS\xFE\r\n";
const QByteArray kRadioText = "[Encodeur]\r\nJeu de caract\xE8res=UTF-8\r\n"
                              "Commande RadioText=\xFERT1\xFE\r\nCommande RT+=\xFERTP=\xFE\r\n";

TEST_F(EncoderProfileE2eTest, RadioTextAndTagsAfterEachTitle) {
    enc->setTextSet(EncoderSimulator::TextSet::Utf8);
    launch("Start", kKeepAccents, kPs, kRadioText, "PS");
    // A short title: the longer part first.
    EXPECT_EQ(
        title("Indochine - L'aventurier", "PS=Indo", "RTP="),
        (QByteArrayList{"PS=Indochine - L'aventurier", "RT1=Indochine - L'aventurier", "RTP=1,12,11,4,0,8", "PS?"}.mid(
            0, 3)));
    // Cut at 64 characters, the title part longer than 32: shortened, first.
    const QByteArray longTitle = "Daft Punk - " + QByteArray(60, 'e');
    const QByteArrayList cut = title(longTitle, "PS=Daft", "RTP=");
    ASSERT_EQ(cut.size(), 3) << cut.join('|').constData();
    EXPECT_EQ(cut[1], "RT1=Daft Punk - " + QByteArray(52, 'e'));
    EXPECT_EQ(cut[2], "RTP=1,12,51,4,0,8");
    // Accents in UTF-8: 64 characters, more bytes.
    const QByteArrayList accented = title("Art - " + QByteArray(70, '\xE9'), "PS=Art", "RTP=");
    ASSERT_EQ(accented.size(), 3);
    EXPECT_EQ(enc->text("RT1").size(), 64);
    EXPECT_EQ(accented[2], "RTP=1,6,57,4,0,2");
    // No separator: empty tags, so that receivers drop the last song's.
    EXPECT_EQ(title("Jingle", "PS=Jingle", "RTP=").mid(1), (QByteArrayList{"RT1=Jingle", "RTP=0,0,0,0,0,0"}));
}

TEST_F(EncoderProfileE2eTest, AnAnnouncementSendsEmptyTags) {
    const QByteArray announcement = program.path("annonce.ini");
    ASSERT_TRUE(writeBytes(announcement, "[diffusion]\r\ninformation=\r\nprioritaire=0\r\n"));
    // A song with tags on air first (a late line of it may still come after the clear below).
    launch("Artist - Song", "", kPs, kRadioText + "[Annonce]\r\nFichier=" + announcement + "\r\n", "PS");
    enc->clearReceived();
    ASSERT_TRUE(writeBytes(announcement, "[diffusion]\r\ninformation=Flash info - 12h\r\nprioritaire=0\r\n"));
    ASSERT_TRUE(waitUntil([&] { return has("RTP=0,0,0,0,0,0"); }, kDeadlineMs));
    EXPECT_TRUE(has("PS=FLASH INFO - 12H")) << enc->receivedBytes().constData();
    EXPECT_TRUE(has("RT1=FLASH INFO - 12H"));
}

TEST_F(EncoderProfileE2eTest, ARefusedCommandIsJournalled) {
    enc->setDialect(EncoderSimulator::Dialect::PlusBang);
    launch("Start", "", kPs, "[Encodeur]\r\nCommande RadioText=\xFERT 1\xFE\r\n", "PS");
    title("Artist - Song", "PS=ARTIST", "RT 1=");
    ASSERT_TRUE(waitUntil(
        [&] {
            return journal().contains("Commande refus\xC3\xA9"
                                      "e par l'encodeur : RT 1=ARTIST - SONG (r\xC3\xA9ponse -)");
        },
        kDeadlineMs))
        << journal().constData();
}

// No profile in the settings: the bytes of a program without one. An empty title sends no title command, but
// the read-back still runs.
TEST_F(EncoderProfileE2eTest, TheDefaultProfileSendsTodaysBytesButNoEmptyText) {
    launch("Noel a Paris", "", "", "");
    EXPECT_TRUE(enc->receivedBytes().contains("PS_TEXT=NOEL A PARIS\r\nPS_TEXT?\r\n"));
    // The empty title, then another: whatever the empty one sent has come before the next title's command.
    enc->clearReceived();
    const qsizetype reads = program.trace().count("title read\n");
    ASSERT_TRUE(writeBytes(titleFile, "\r\n"));
    ASSERT_TRUE(waitUntil([&] { return program.trace().count("title read\n") > reads; }, kDeadlineMs));
    ASSERT_TRUE(writeBytes(titleFile, "Fin\r\n"));
    ASSERT_TRUE(waitUntil([&] { return has("PS_TEXT=FIN"); }, kDeadlineMs));
    EXPECT_TRUE(has("PS_TEXT?"));
    EXPECT_FALSE(has("PS_TEXT=")) << enc->receivedBytes().constData();
}

} // namespace
