// The real program against an encoder simulator listed as a machine port: the host rewrites its title file and
// the station's tools rewrite the announcement file, and the encoder's record shows, in order, what the
// trigger-text event and the priority announcement send. The program's trace tells when it has read each
// change, so that "nothing sent" is seen after the change was handled.

#include "core/inifile.h"
#include "support/files.h"
#include "support/machine_ports.h"
#include "support/real_program.h"
#include "support/wait.h"

#include <QProcess>

namespace {

using testsupport::waitUntil;
using testsupport::writeBytes;

constexpr int deadlineMs = 20000;

class EventAnnouncementE2eTest : public testing::Test {
protected:
    void SetUp() override {
        enc = &machine.addEncoder("ttyV0");
        ASSERT_TRUE(writeBytes(title, "Noel a Paris\r\n"));
    }

    QByteArray trace() const { return program.trace(); }
    // Starts the program on a port left open and waits for the start's own sending: the status query, title
    // and read-back at the opening, again at the response-wait switch, and the status query.
    void launch(const QByteArray& more) {
        ASSERT_TRUE(writeBytes(settingsPath, "[Titrage]\r\nSource=" + title + "\r\n[COM]\r\nPort=" +
                                                 machine.path("ttyV0") + "\r\nEtat=1\r\n" + more));
        program.launch();
        ASSERT_TRUE(waitUntil([&] { return enc->receivedLines().size() >= 6; }, deadlineMs));
        enc->clearReceived();
    }
    // The lines the encoder received once there are count of them (and no more after the change was read).
    QByteArrayList lines(int count) {
        EXPECT_TRUE(waitUntil([&] { return enc->receivedLines().size() >= count; }, deadlineMs))
            << enc->receivedLines().size();
        QByteArrayList out;
        for (const auto& l : enc->receivedLines())
            out.append(l.text);
        enc->clearReceived();
        return out;
    }
    // Rewrites a watched file and waits until the program has read it (its trace gains one more line of the
    // kind).
    void change(const QByteArray& file, const QByteArray& contents, const QByteArray& got) {
        const qsizetype before = trace().count(got);
        ASSERT_TRUE(writeBytes(file, contents));
        ASSERT_TRUE(waitUntil([&] { return trace().count(got) > before; }, deadlineMs)) << got.constData();
    }
    void setTitle(const QByteArray& rawTitle) { change(title, rawTitle + "\r\n", "title read\n"); }
    void announce(const QByteArray& information, int prioritaire) {
        change(announcement,
               "[diffusion]\r\ninformation=" + information + "\r\nprioritaire=" + QByteArray::number(prioritaire) +
                   "\r\n",
               "announcement read\n");
    }

    testsupport::MachinePorts machine;
    EncoderSimulator* enc = nullptr;
    testsupport::RealProgram program; // stopped before the simulator goes
    const QByteArray settingsPath = program.settingsPath();
    const QByteArray title = program.path("Ondaline.txt");
    const QByteArray announcement = program.path("annonce.ini");
};

// The trigger "PUB", opening commands with a blank line, a line of blanks (quoted to survive the settings
// file) and blanks around a command.
const QByteArray kEvent = "[Ev\xE9nement]\r\nTexte d\xE9"
                          "clencheur=PUB\r\n"
                          "Ligne ouverture 1=OUVRE 1\r\nLigne ouverture 2=\"   \"\r\n"
                          "Ligne ouverture 3=\"  OUVRE 2  \"\r\nLigne fermeture 1=FERME\r\n";

TEST_F(EventAnnouncementE2eTest, TheTriggerSendsOpeningCommandsOnceAndClosingCommandsOnce) {
    launch(kEvent + "Titrer=1\r\n");
    // The indicator lights: its change handler asks the encoder's status; then the commands, then the title.
    setTitle("PUB - Spot 1");
    EXPECT_EQ(lines(5), (QByteArrayList{"PS_TEXT", "OUVRE 1", "OUVRE 2", "PS_TEXT=PUB - SPOT 1", "PS_TEXT?"}));
    setTitle("PUB - Spot 2");
    EXPECT_EQ(lines(2), (QByteArrayList{"PS_TEXT=PUB - SPOT 2", "PS_TEXT?"}));
    setTitle("Artiste - Chanson");
    EXPECT_EQ(lines(4), (QByteArrayList{"PS_TEXT", "FERME", "PS_TEXT=ARTISTE - CHANSON", "PS_TEXT?"}));
    // A trigger in another case is another text.
    setTitle("pub - Spot 3");
    EXPECT_EQ(lines(2), (QByteArrayList{"PS_TEXT=PUB - SPOT 3", "PS_TEXT?"}));
}

TEST_F(EventAnnouncementE2eTest, WithoutTitlesAtTheDetectionTheFirstTitleIsWithheld) {
    launch(kEvent + "Titrer=0\r\n");
    setTitle("PUB - Spot 1");
    EXPECT_EQ(lines(3), (QByteArrayList{"PS_TEXT", "OUVRE 1", "OUVRE 2"}));
    setTitle("PUB - Spot 2");
    EXPECT_EQ(lines(2), (QByteArrayList{"PS_TEXT=PUB - SPOT 2", "PS_TEXT?"}));
    setTitle("Artiste - Chanson");
    EXPECT_EQ(lines(4), (QByteArrayList{"PS_TEXT", "FERME", "PS_TEXT=ARTISTE - CHANSON", "PS_TEXT?"}));
}

const QByteArray kAnnouncement = "[Annonce]\r\nOuverture=FLASH\r\nFermeture=FIN\r\nFichier=";

TEST_F(EventAnnouncementE2eTest, APriorityAnnouncementReplacesTheTitleUntilItEnds) {
    ASSERT_TRUE(writeBytes(announcement, "[diffusion]\r\ninformation=\r\nprioritaire=0\r\n"));
    launch(kAnnouncement + announcement + "\r\n");
    announce("Alerte m\xE9t\xE9o", 1);
    EXPECT_EQ(lines(3), (QByteArrayList{"PS_TEXT=FLASH", "PS_TEXT=ALERTE METEO", "PS_TEXT?"}));
    // The same text in other letter case: nothing. A new title: withheld.
    announce("ALERTE m\xE9t\xE9o", 1);
    setTitle("Noel a Rouen");
    // Only the priority flag changes (same size): sent again without a start text, then with one.
    announce("ALERTE m\xE9t\xE9o", 0);
    EXPECT_EQ(lines(2), (QByteArrayList{"PS_TEXT=ALERTE METEO", "PS_TEXT?"}));
    announce("ALERTE m\xE9t\xE9o", 1);
    EXPECT_EQ(lines(3), (QByteArrayList{"PS_TEXT=FLASH", "PS_TEXT=ALERTE METEO", "PS_TEXT?"}));
    // The end: the stop text, then the song title on air now.
    announce("", 1);
    EXPECT_EQ(lines(3), (QByteArrayList{"PS_TEXT=FIN", "PS_TEXT=NOEL A ROUEN", "PS_TEXT?"}));
}

TEST_F(EventAnnouncementE2eTest, AnAnnouncementWithoutPrioritySendsNoStartOrStopText) {
    ASSERT_TRUE(writeBytes(announcement, "[diffusion]\r\ninformation=\r\nprioritaire=0\r\n"));
    launch(kAnnouncement + announcement + "\r\n");
    announce("Alerte m\xE9t\xE9o", 0);
    EXPECT_EQ(lines(2), (QByteArrayList{"PS_TEXT=ALERTE METEO", "PS_TEXT?"}));
    announce("alerte M\xE9t\xE9o", 0);
    setTitle("Noel a Rouen");
    announce("", 0);
    EXPECT_EQ(lines(2), (QByteArrayList{"PS_TEXT=NOEL A ROUEN", "PS_TEXT?"}));
}

} // namespace
