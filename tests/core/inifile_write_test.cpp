// Writing settings files: round trips, the list save, in-place edits of foreign files, failures, atomicity.

#include "core/apperror.h"
#include "core/inifile.h"
#include "support/ini_fixture.h"

#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

const QByteArray kEvent("Ev\xE9nement");

// Returns the permission bits with setuid, setgid and sticky, or 0 when stat fails, so a missing
// file never matches a wanted mode.
mode_t modeOf(const QByteArray& path) {
    struct stat info {};
    return stat(path.constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

} // namespace

using IniFileWrite = IniFileTest;

TEST_F(IniFileWrite, FirstWriteCreatesFileAndSectionWithCrLf) {
    IniFile ini(path());
    ini.WriteString("G\xE9n\xE9ral", "Largeur", "488");
    // Lines end in CR LF, and the section header is written before its first key.
    EXPECT_EQ(contents(), QByteArray("[G\xE9n\xE9ral]\r\nLargeur=488\r\n"));
    ini.WriteString("COM", "Port", "COM1");
    // The existing section is found in spite of the case change, so Hauteur joins it instead of
    // opening a second section at the end.
    ini.WriteString("G\xE9N\xE9RAL", "Hauteur", "485"); // found without regard to ASCII case
    EXPECT_EQ(contents(), QByteArray("[G\xE9n\xE9ral]\r\nLargeur=488\r\nHauteur=485\r\n[COM]\r\nPort=COM1\r\n"));
}

TEST_F(IniFileWrite, EveryTypeReadsBackAsWritten) {
    IniFile ini(path());
    const QByteArray texts[] = {
        "COM1", "", "a=b=c", "Personnalis\xE9", "[pas une section]", ";pas un commentaire", QByteArray(2047, 'x')};
    // Unlike plain texts, these keep the blanks and quotes at both ends when read back.
    const QByteArray protectedTexts[] = {" PS_TEXT ", "", "  ", "\"entre guillemets\"", "'a'", "\t tab \t"};
    const qint32 integers[] = {0, 1, -1, 100, 2147483647, -2147483647 - 1};
    for (const QByteArray& t : texts) {
        ini.WriteString("T", "Cle", t);
        EXPECT_EQ(ini.ReadString("T", "Cle", "<default>"), t);
    }
    for (const QByteArray& t : protectedTexts) {
        ini.WriteProtectedString("T", "Protege", t);
        EXPECT_EQ(ini.ReadProtectedString("T", "Protege", "<default>"), t);
    }
    for (qint32 v : integers) {
        ini.WriteInteger("T", "Entier", v);
        EXPECT_EQ(ini.ReadInteger("T", "Entier", 12345), v);
    }
    for (bool b : {true, false, true}) {
        ini.WriteBool("T", "Booleen", b);
        EXPECT_EQ(ini.ReadBool("T", "Booleen", !b), b);
    }
    const QList<QByteArray> lines{"PS_TEXT=UN", "  RT=DEUX  ", "\xE9t\xE9"};
    EnregistrerControle(ini, "Commandes", "Ligne", lines);
    // Items are stored as Ligne 1 to 3, but reading back applies the plain-text rule, so the
    // blanks around RT=DEUX are lost.
    EXPECT_EQ(ini.ReadList("Commandes", "Ligne"), (QList<QByteArray>{"PS_TEXT=UN", "RT=DEUX", "\xE9t\xE9"}));
    // Only the last value of each key remains: one line per key.
    EXPECT_EQ(ini.KeyNames("T"), (QList<QByteArray>{"Cle", "Protege", "Entier", "Booleen"}));
}

TEST_F(IniFileWrite, PlainTextsLoseOuterBlanksAndQuotesOnTheWayBack) {
    // The profile functions do this to every value; protected texts exist because of it.
    IniFile ini(path());
    // Outer blanks go, then one matching pair of quotes: "'  b  '" keeps its inner blanks, while
    // "\"x'" has no pair and stays whole.
    const std::pair<QByteArray, QByteArray> rows[] = {
        {" PS_TEXT ", "PS_TEXT"}, {"\"a\"", "a"}, {"'  b  '", "  b  "}, {"\"\"", ""}, {"\"x'", "\"x'"}};
    for (const auto& [written, read] : rows) {
        ini.WriteString("T", "Cle", written);
        EXPECT_EQ(ini.ReadString("T", "Cle"), read) << written.constData();
    }
    ini.WriteProtectedString("T", "Prefixe", "Radio \xFE Libre"); // a þ inside is lost after a restart
    EXPECT_EQ(ini.ReadProtectedString("T", "Prefixe"), QByteArray("Radio  Libre"));
}

TEST_F(IniFileWrite, ReadsAreCappedAt2047Bytes) {
    IniFile ini(path());
    const QByteArray huge(1 << 20, 'A');
    ini.WriteString("T", "Cle", huge);
    EXPECT_EQ(ini.ReadString("T", "Cle"), QByteArray(2047, 'A'));
    ini.WriteProtectedString("T", "Protege", huge);
    EXPECT_EQ(ini.ReadProtectedString("T", "Protege"), QByteArray(2046, 'A')); // the first þ took one byte
    // Whatever the length written, reading stops at 2047 bytes; the list reader caps each item
    // separately, so "b" still comes back whole.
    EnregistrerControle(ini, "L", "Ligne", {huge, "b"});
    EXPECT_EQ(ini.ReadList("L", "Ligne"), (QList<QByteArray>{QByteArray(2047, 'A'), "b"}));
}

TEST_F(IniFileWrite, LineBreaksInAValueCannotForgeKeys) {
    IniFile ini(path());
    ini.WriteString("Titrage", "Source", "/tmp/a\r\n[COM]\r\nPort=/dev/evil\nx\ry");
    // CR and LF each become one space, so each CR LF pair gives two spaces and the forged [COM]
    // line stays inside the Source value.
    EXPECT_EQ(ini.ReadString("Titrage", "Source"), QByteArray("/tmp/a  [COM]  Port=/dev/evil x y"));
    EXPECT_FALSE(ini.SectionExists("COM"));
    EXPECT_EQ(ini.KeyNames("Titrage"), QList<QByteArray>{"Source"});
}

TEST_F(IniFileWrite, ListSaveDeletesThenRenumbers) {
    IniFile ini(path());
    EnregistrerControle(ini, kEvent, "Ligne ouverture", {"O1", "O2"});
    ini.WriteString(kEvent,
                    "Texte d\xE9"
                    "clencheur",
                    "PUB");
    ini.WriteBool(kEvent, "Titrer", false);
    EnregistrerControle(ini, kEvent, "Ligne fermeture", {"F1", "F2", "F3", "F4", "F5"});

    // Shortened to two lines, with blank lines in between that are not stored.
    EnregistrerControle(ini, kEvent, "Ligne fermeture", {"", "NF1", " \t ", "  NF2  ", ""});

    // The five old fermeture keys are deleted and the two new ones written at the section's end,
    // leaving the other keys in place; empty and blank-only items are skipped and the rest
    // renumbered from 1.
    EXPECT_EQ(ini.KeyNames(kEvent), (QList<QByteArray>{"Ligne ouverture 1", "Ligne ouverture 2",
                                                       "Texte d\xE9"
                                                       "clencheur",
                                                       "Titrer", "Ligne fermeture 1", "Ligne fermeture 2"}));
    EXPECT_EQ(ini.ReadList(kEvent, "Ligne fermeture"), (QList<QByteArray>{"NF1", "NF2"}));
    EXPECT_EQ(ini.ReadList(kEvent, "Ligne ouverture"), (QList<QByteArray>{"O1", "O2"}));
    EXPECT_EQ(ini.ReadString(kEvent, "Texte d\xE9"
                                     "clencheur"),
              QByteArray("PUB"));
    EXPECT_FALSE(ini.ReadBool(kEvent, "Titrer", true));
    EXPECT_TRUE(contents().contains("Ligne fermeture 2=  NF2  \r\n")); // the untrimmed line is stored

    // An empty list deletes every key of the prefix and touches nothing else.
    EnregistrerControle(ini, kEvent, "Ligne fermeture", QList<QByteArray>{});
    EXPECT_TRUE(ini.ReadList(kEvent, "Ligne fermeture").isEmpty());
    EXPECT_EQ(ini.ReadList(kEvent, "Ligne ouverture").size(), 2);
}

TEST_F(IniFileWrite, ListSaveRemovesOrphansAfterAGap) {
    writeContents("[Commandes]\r\nLigne 1=a\r\nLigne 3=orpheline\r\nLigne 10=x\r\nAutre=garde\r\n");
    IniFile ini(path());
    EXPECT_EQ(ini.ReadList("Commandes", "Ligne"), QList<QByteArray>{"a"});
    EnregistrerControle(ini, "Commandes", "Ligne", {"a", "b"});
    // ReadList stopped at the gap, but the save deletes every key by prefix, so Ligne 3 and Ligne
    // 10 go and Autre now comes first.
    EXPECT_EQ(contents(), QByteArray("[Commandes]\r\nAutre=garde\r\nLigne 1=a\r\nLigne 2=b\r\n"));
}

TEST_F(IniFileWrite, EmptyListOnMissingFileWritesNothing) {
    IniFile ini(pathOf("absent/reglages.ini"));
    // With nothing to write or delete, no error is raised although the folder is missing, and
    // nothing is created in the test folder.
    EXPECT_NO_THROW(EnregistrerControle(ini, "Commandes", "Ligne", {"", "  "}));
    EXPECT_NO_THROW(ini.DeleteKey("COM", "Port"));
    EXPECT_EQ(entries(), QStringList());
}

TEST_F(IniFileWrite, SingleLineControlIsOneKey) {
    IniFile ini(path());
    // The single-text form writes one unnumbered key with its value untrimmed.
    EnregistrerControle(ini, "Annonce", "Ouverture", QByteArray("  RT=FLASH  "));
    EXPECT_EQ(contents(), QByteArray("[Annonce]\r\nOuverture=  RT=FLASH  \r\n"));
}

TEST_F(IniFileWrite, EditingAForeignFileKeepsEverythingElse) {
    const QByteArray before = "; commentaire\r\n"
                              "[G\xE9n\xE9ral]\n" // LF only
                              "  LARGEUR = 640  \r\n"
                              "Hauteur=485\r" // lone CR
                              "garbage\r\n"
                              "\r\n"
                              "[COM]\r\n"
                              "Port=COM3\r\n"
                              "Port=COM9\r\n"
                              "[COM]\r\n"
                              "Vitesse=9600"; // no final line break
    writeContents(before);
    IniFile ini(path());
    ini.WriteInteger("g\xE9n\xE9ral", "Largeur", 700); // existing key: its line is rewritten in place
    ini.WriteInteger("G\xE9n\xE9ral", "Gauche", 3);    // new key: after the section's last non-blank line
    ini.WriteString("COM", "Port", "COM4");            // the first duplicate is the one that counts
    ini.WriteString("COM", "Vitesse", "19200");        // goes to the first [COM], the second stays hidden
    ini.WriteString("Flux", "Nom", "Radio");           // new section at the end
    // Only the touched lines change: LARGEUR keeps its spelling but loses the blanks around its
    // sign, Gauche lands before the blank line, the LF and lone CR endings stay, and the
    // unterminated Vitesse=9600 gains CR LF once [Flux] follows it.
    EXPECT_EQ(contents(), QByteArray("; commentaire\r\n"
                                     "[G\xE9n\xE9ral]\n"
                                     "LARGEUR=700\r\n"
                                     "Hauteur=485\r"
                                     "garbage\r\n"
                                     "Gauche=3\r\n"
                                     "\r\n"
                                     "[COM]\r\n"
                                     "Port=COM4\r\n"
                                     "Port=COM9\r\n"
                                     "Vitesse=19200\r\n"
                                     "[COM]\r\n"
                                     "Vitesse=9600\r\n"
                                     "[Flux]\r\n"
                                     "Nom=Radio\r\n"));
}

TEST_F(IniFileWrite, DeletingAKeyRemovesItsDuplicatesToo) {
    writeContents("[COM]\r\nPort=COM3\r\nport=COM9\r\nEtat=1\r\n");
    IniFile ini(path());
    // Every line of the key goes, whatever its case, so no later duplicate can surface once the
    // first is deleted.
    ini.DeleteKey("COM", "PORT");
    EXPECT_EQ(ini.ReadString("COM", "Port", "<default>"), QByteArray("<default>"));
    EXPECT_EQ(contents(), QByteArray("[COM]\r\nEtat=1\r\n"));
}

TEST_F(IniFileWrite, FailedWritesRaiseTheSettingsError) {
    writeContents("x");
    const QByteArray paths[] = {
        pathOf("absent/reglages.ini"),  // missing folder
        path() + "/sous.ini",           // parent is a regular file: refused even to root
        QFile::encodeName(dir_.path()), // the path is a folder
    };
    for (const QByteArray& p : paths) {
        IniFile ini(p);
        // Each path must fail with EIniWrite carrying the path in its message, and the list save
        // must fail the same way.
        try {
            ini.WriteString("COM", "Port", "COM1");
            ADD_FAILURE() << "no error for " << p.constData();
        } catch (const EIniWrite& e) {
            EXPECT_EQ(e.Message(), "Impossible d'\xE9"
                                   "crire dans " +
                                       p);
        }
        EXPECT_THROW(EnregistrerControle(ini, "Commandes", "Ligne", QList<QByteArray>{"a"}), EIniWrite);
    }
    // The real settings file stays as it was, even though one path ran through it as a folder.
    EXPECT_EQ(contents(), QByteArray("x"));
}

TEST_F(IniFileWrite, ReadOnlyFileOrFolderRefusesWritesWithoutRoot) {
    if (geteuid() == 0) GTEST_SKIP() << "running as root: permission bits do not stop writes";
    IniFile ini(path());
    ini.WriteString("COM", "Port", "COM1");
    const QByteArray written = contents();

    ASSERT_EQ(chmod(path().constData(), 0444), 0);
    EXPECT_THROW(ini.WriteString("COM", "Port", "COM2"), EIniWrite);
    EXPECT_EQ(contents(), written);
    ASSERT_EQ(chmod(path().constData(), 0644), 0);

    const QByteArray folder = QFile::encodeName(dir_.path());
    // A read-only folder blocks the write even though the file itself is still 0644, so the write
    // creates a new entry in the folder instead of writing the file in place.
    ASSERT_EQ(chmod(folder.constData(), 0555), 0);
    EXPECT_THROW(ini.WriteString("COM", "Port", "COM3"), EIniWrite);
    // The folder is made writable again so that the temporary folder can be removed afterwards.
    chmod(folder.constData(), 0755);
    EXPECT_EQ(contents(), written);
}

TEST_F(IniFileWrite, ReplacingKeepsPermissionsAndLeavesNoTemporaryFile) {
    IniFile ini(path());
    ini.WriteString("COM", "Port", "COM1");
    // Each pass sets a mode, rewrites the file and expects the mode to survive; the mode itself is
    // the stored value, so each write changes the text.
    for (mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0664)}) {
        ASSERT_EQ(chmod(path().constData(), mode), 0);
        ini.WriteInteger("COM", "D\xE9lai", int(mode));
        EXPECT_EQ(modeOf(path()), mode);
        EXPECT_EQ(ini.ReadInteger("COM", "D\xE9lai", 0), int(mode));
    }
    // The folder holds only the settings file afterwards, so no replacement leaves a temporary
    // file behind.
    EXPECT_EQ(entries(), QStringList{"reglages.ini"});
}

// A link placed where the settings file should be (by another user, in a folder he may write to) must not
// lead a write to the file it names: the write fails and both stay as they were.
TEST_F(IniFileWrite, AWriteDoesNotFollowASymbolicLinkInTheFilesPlace) {
    const QByteArray target = pathOf("cible.ini");
    // The file is moved to cible.ini and a link to it is put in its place, so the write would land
    // in cible.ini if the link were followed.
    writeContents("; lien\r\n");
    ASSERT_TRUE(QFile::rename(QFile::decodeName(path()), QFile::decodeName(target)));
    ASSERT_TRUE(QFile::link(QFile::decodeName(target), QFile::decodeName(path())));
    IniFile ini(path());
    EXPECT_THROW(ini.WriteString("COM", "Port", "COM1"), EIniWrite);
    EXPECT_TRUE(QFileInfo(QFile::decodeName(path())).isSymLink());
    EXPECT_EQ(contentsOf(target), QByteArray("; lien\r\n"));
}

TEST_F(IniFileWrite, PathsAreTheFileSystemsOwnBytes) {
    // A folder name in Windows-1252 is not valid UTF-8; it must still work byte for byte.
    const QByteArray folder = QFile::encodeName(dir_.path()) + "/R\xE9glages";
    ASSERT_EQ(mkdir(folder.constData(), 0755), 0);
    // The file name also holds spaces; writing, reading and the raw contents must all agree on the
    // same bytes.
    IniFile ini(folder + "/Ondaline Plugin RDS.ini");
    ini.WriteString("COM", "Port", "COM2");
    EXPECT_EQ(IniFile(folder + "/Ondaline Plugin RDS.ini").ReadString("COM", "Port"), QByteArray("COM2"));
    EXPECT_EQ(contentsOf(folder + "/Ondaline Plugin RDS.ini"), QByteArray("[COM]\r\nPort=COM2\r\n"));
}

TEST_F(IniFileWrite, AReaderNeverSeesAHalfWrittenFile) {
    // Each write replaces the whole file at once, so a concurrent reader finds either the old or the new
    // text, always complete, never an empty or cut file.
    IniFile ini(path());
    // A 64 KiB value makes each file long enough that a cut copy would be noticed.
    const QByteArray big(64 * 1024, 'v');
    ini.WriteString("A", "Valeur", big);
    // Section Z is written after A, so its text ends every complete version of the file and a cut
    // file would lose it.
    ini.WriteString("Z", "Fin", "1");
    std::atomic<bool> done{false};
    std::atomic<int> torn{0}, reads{0};
    std::thread reader([&] {
        // The reader loops at least once even if the writer is done first, so reads is never 0 at
        // the check.
        while (!done.load() || reads.load() == 0) {
            const QByteArray text = contentsOf(path());
            if (!text.endsWith("[Z]\r\nFin=1\r\n")) ++torn;
            ++reads;
        }
    });
    for (int i = 0; i < 100; ++i)
        ini.WriteString("A", "Valeur", i % 2 ? big : big + "w");
    done = true;
    reader.join();
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(torn.load(), 0);
}

TEST_F(IniFileWrite, SeveralIntegersInOneWriteKeepTheirOrderAndExistingPlaces) {
    IniFile ini(path());
    ini.WriteString("G\xE9n\xE9ral", "Hauteur", "1");
    ini.WriteString("COM", "Port", "COM1");
    // The section is found in spite of the case; Hauteur is rewritten in place and the new keys
    // follow it in the given order, with 0x10 written as decimal 16.
    ini.WriteIntegers("g\xE9n\xE9ral", {{"Largeur", 488}, {"Hauteur", 485}, {"Haut", -3}, {"Gauche", 0x10}});
    EXPECT_EQ(contents(), QByteArray("[G\xE9n\xE9ral]\r\nHauteur=485\r\nLargeur=488\r\nHaut=-3\r\nGauche=16\r\n"
                                     "[COM]\r\nPort=COM1\r\n"));
}
