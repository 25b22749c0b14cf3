/*
 * Gives each test a fresh temporary folder, asserted valid in SetUp, with helpers that read, write
 * and list files there by their file-system paths.
 */
#pragma once
// A temporary folder holding one settings file, for tests of the INI engine on real files.

#include "core/inifile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

class IniFileTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QByteArray pathOf(const char* name) const { return QFile::encodeName(dir_.filePath(QString::fromUtf8(name))); }
    QByteArray path() const { return pathOf("reglages.ini"); }

    QByteArray contents() const { return contentsOf(path()); }
    static QByteArray contentsOf(const QByteArray& path) {
        std::FILE* file = std::fopen(path.constData(), "rb");
        // A file that cannot be opened reads as "<missing>", so a test can tell an absent file
        // from an empty one.
        if (!file) return "<missing>";
        QByteArray bytes;
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.append(buffer, qsizetype(n));
        std::fclose(file);
        return bytes;
    }
    void writeContents(const QByteArray& bytes) const {
        QFile file(QFile::decodeName(path()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // Hidden entries are included, so a dot-file left beside the settings file is counted too.
    QStringList entries() const {
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir dir_;
};
