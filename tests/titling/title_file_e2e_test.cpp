// The real program reads the same title written in Windows-1252, UTF-8 with and without its mark, and UTF-16
// in both byte orders, and sends the encoder the same Windows-1252 bytes each time. The normaliser's options
// are off, so the accents, the euro sign and the typographic quote reach the line as they are.

#include "core/cp1252.h"
#include "support/files.h"
#include "support/machine_ports.h"
#include "support/real_program.h"
#include "support/utf16.h"

#include <QString>

namespace {

using testsupport::utf16;

// «Noël à Paris – l’été 2€» in Windows-1252.
const QByteArray kTitle = "No\xEBl \xE0 Paris \x96 l\x92\xE9t\xE9 2\x80";

TEST(TitleFileE2eTest, TheSameTitleInFiveEncodingsReachesTheEncoderAsTheSameBytes) {
    testsupport::RealProgram program;
    testsupport::MachinePorts machine;
    EncoderSimulator& encoder = machine.addEncoder("ttyV0");
    const QByteArray titleFile = program.path("Ondaline.txt");
    ASSERT_TRUE(testsupport::writeBytes(titleFile, "SEPARATOR\r\n"));
    program.store("[Titrage]\r\nSource=" + titleFile +
                  "\r\nMajuscules=0\r\nAccents=0\r\nNettoyer=0\r\nTronquer=0\r\n[COM]\r\nPort=" +
                  machine.path("ttyV0") + "\r\nEtat=1\r\n");
    program.launch({{"ONDALINE_SYS_TTY_ROOT", QFile::decodeName(machine.root() + "/sys")},
                    {"ONDALINE_DEV_ROOT", QFile::decodeName(machine.dev())}});
    ASSERT_TRUE(encoder.waitForLines(6, testsupport::RealProgram::kDeadlineMs));

    // Rewrites the title file as the host does; returns the first title command sent after it, other than
    // skip (a late copy of the title before).
    const auto sentAfter = [&](const QByteArray& contents, const QByteArray& skip) {
        encoder.clearReceived();
        EXPECT_TRUE(testsupport::writeBytes(titleFile, contents));
        QByteArray command;
        testsupport::waitUntil(
            [&] {
                for (const auto& line : encoder.receivedLines())
                    if (line.text.startsWith("PS_TEXT=") && line.text != skip) {
                        command = line.text;
                        return true;
                    }
                return false;
            },
            testsupport::RealProgram::kDeadlineMs);
        return command;
    };

    const QString title = cp1252::toUnicode(kTitle);
    const struct {
        const char* name;
        QByteArray contents;
    } files[] = {
        {"Windows-1252", kTitle + "\r\n"},
        {"UTF-8", title.toUtf8() + "\r\n"},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + title.toUtf8() + "\r\n"},
        {"UTF-16 little-endian", utf16((title + "\r\n").toStdU16String(), false)},
        {"UTF-16 big-endian", utf16((title + "\r\n").toStdU16String(), true)},
    };
    for (const auto& file : files) {
        // A plain title in between: the command seen next can only come from this file.
        ASSERT_EQ(sentAfter("SEPARATOR\r\n", "PS_TEXT=" + kTitle), "PS_TEXT=SEPARATOR") << file.name;
        EXPECT_EQ(sentAfter(file.contents, "PS_TEXT=SEPARATOR"), "PS_TEXT=" + kTitle) << file.name;
    }
    EXPECT_TRUE(program.isRunning());
}

} // namespace
