/*
 * Tests CheckSettingsFile, which reads a settings file and sorts its problems into errors, which
 * make ok() false, and warnings, which do not. Each test builds a file with the fixture's write
 * helper and passes its path. It then looks for a fragment of the expected message in the joined
 * errors or warnings.
 */
#include "app/settingscheck.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SettingsCheck : public ::testing::Test {
protected:
    // The settings file with body in its "Titrage" section, with a title file and a port that exist unless
    // body names its own.
    QByteArray write(const QByteArray& body) {
        // An empty title file is created each time, so the default Source names a file that
        // exists.
        QFile title(dir.filePath("titre.txt"));
        EXPECT_TRUE(title.open(QIODevice::WriteOnly));
        QFile file(dir.filePath("s.ini"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Titrage]\r\n");
        if (!body.contains("Source=")) file.write("Source=" + QFile::encodeName(title.fileName()) + "\r\n");
        file.write(body);
        // An existing port is appended unless body has its own [COM], so only the problem a case
        // plants is expected.
        if (!body.contains("[COM]")) file.write("[COM]\r\nPort=/dev/null\r\n");
        // Owner-only permissions keep the file unreadable by others; the token test widens them on
        // purpose.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return QFile::encodeName(file.fileName());
    }
    QTemporaryDir dir;
};

TEST_F(SettingsCheck, AFileWithKnownKeysAndValuesIsUsable) {
    // A comment line is accepted, a list key may be written "ligne 12" in lower case beside "Ligne
    // 1", and a value may itself contain "=", as in DPS=X.
    const SettingsProblems problems =
        CheckSettingsFile(write("; a comment\r\nPrefixe=\xFERadio \xFE\r\n[Commandes]\r\nLigne 1=DPS=X\r\nligne "
                                "12=Y\r\n[COM]\r\nPort=/dev/null\r\nVitesse=19200\r\n"
                                "[Service]\r\nAdresse d'\xE9"
                                "coute=127.0.0.1:8642\r\n"));
    EXPECT_TRUE(problems.errors.isEmpty()) << problems.errors.join('\n').constData();
    EXPECT_TRUE(problems.warnings.isEmpty()) << problems.warnings.join('\n').constData();
}

TEST_F(SettingsCheck, EachKindOfMistakeIsAnErrorThatNamesIt) {
    // Besides unknown sections, unknown keys and unreadable lines, values are checked against what
    // the port and the encoder profile accept. A listen address needs a host and a port. An
    // address open to the network needs a token.
    const struct {
        const char* trap;
        QByteArray body;
        QByteArray said;
    } cases[] = {
        {"a section misspelt", "[Titre]\r\nX=1\r\n", "Section inconnue \xAB Titre \xBB (ligne 3)"},
        {"a section saved as UTF-8", "[G\xC3\xA9n\xC3\xA9ral]\r\n", "Section inconnue"},
        {"a key misspelt", "Prefix=x\r\n", "Cl\xE9 inconnue \xAB Prefix \xBB dans la section \xAB Titrage \xBB"},
        {"a list key without its number", "[Commandes]\r\nLigne=x\r\n", "Cl\xE9 inconnue \xAB Ligne \xBB"},
        {"a line that is nothing", "just words\r\n", "Ligne incomprise (ligne 3)"},
        {"a number that is none", "Intervalle=cinq\r\n", "Valeur incorrecte \xAB cinq \xBB pour \xAB Intervalle \xBB"},
        {"a switch that is no number", "Majuscules=oui\r\n", "pour \xAB Majuscules \xBB"},
        {"a speed the port does not offer", "[COM]\r\nPort=/dev/null\r\nVitesse=12345\r\n",
         "\xAB 12345 \xBB pour \xAB Vitesse \xBB"},
        {"a character set the encoder profile does not know", "[Encodeur]\r\nJeu de caract\xE8res=UTF8\r\n",
         "\xAB UTF8 \xBB pour \xAB Jeu de caract\xE8res \xBB"},
        {"a line end of another name", "[Encodeur]\r\nFin de ligne=CRLF \r\nOrdre RT+=Titre-Artiste\r\n",
         "\xAB Titre-Artiste \xBB pour \xAB Ordre RT+ \xBB"},
        {"a listen address of another form",
         "[Service]\r\nAdresse d'\xE9"
         "coute=8642\r\n",
         "incorrecte \xAB 8642 \xBB"},
        {"the network without a token",
         "[Service]\r\nAdresse d'\xE9"
         "coute=0.0.0.0:8642\r\n",
         "Jeton \xBB est obligatoire"},
    };
    // Each planted mistake must make ok() false and appear in the joined errors; the trap text
    // names the failing case.
    for (const auto& c : cases) {
        const SettingsProblems problems = CheckSettingsFile(write(c.body));
        EXPECT_FALSE(problems.ok()) << c.trap;
        EXPECT_TRUE(problems.errors.join('\n').contains(c.said))
            << c.trap << ": " << problems.errors.join('\n').constData();
    }
}

TEST_F(SettingsCheck, WhatTheServiceLivesWithIsAWarning) {
    const struct {
        const char* trap;
        QByteArray body;
        QByteArray said;
    } cases[] = {
        {"a port not there", "[COM]\r\nPort=ttyNOWHERE9\r\n",
         "Le port \xAB ttyNOWHERE9 \xBB n'existe pas (/dev/ttyNOWHERE9)"},
        {"a title file not there", "Source=/nowhere/titre.txt\r\n", "Le fichier de titres \xAB /nowhere/titre.txt"},
    };
    // A missing port or title file is only a warning, so ok() stays true; a bare port name is
    // looked up under /dev.
    for (const auto& c : cases) {
        const SettingsProblems problems = CheckSettingsFile(write(c.body));
        EXPECT_TRUE(problems.ok()) << c.trap << ": " << problems.errors.join('\n').constData();
        EXPECT_TRUE(problems.warnings.join('\n').contains(c.said))
            << c.trap << ": " << problems.warnings.join('\n').constData();
    }
}

TEST_F(SettingsCheck, ATokenInAFileOthersMayReadIsToldWithoutShowingIt) {
    const QByteArray path = write("[Service]\r\nAdresse d'\xE9"
                                  "coute=0.0.0.0:8642\r\nJeton=s3cret\r\n");
    // The file is now readable by others while it holds a token. The warning suggests chmod o-r,
    // and neither list may repeat the token's value.
    QFile(QFile::decodeName(path)).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadOther);
    const SettingsProblems problems = CheckSettingsFile(path);
    EXPECT_TRUE(problems.ok()) << problems.errors.join('\n').constData();
    EXPECT_TRUE(problems.warnings.join('\n').contains("chmod o-r"));
    EXPECT_FALSE((problems.errors + problems.warnings).join('\n').contains("s3cret"));
}

TEST_F(SettingsCheck, AMissingFileIsAnError) {
    const SettingsProblems problems = CheckSettingsFile(QFile::encodeName(dir.filePath("absent.ini")));
    // An unreadable file gives exactly one error, the read failure.
    ASSERT_EQ(problems.errors.size(), 1);
    EXPECT_TRUE(problems.errors.first().startsWith("Impossible de lire le fichier de param\xE8tres"));
}

} // namespace
