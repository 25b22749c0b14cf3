#pragma once
// A station for the service's end-to-end tests: an encoder simulator on a pseudo-terminal, a title file and
// a settings file naming both, in a private folder.

#include "simulator/encodersimulator.h"
#include "support/service_run.h"
#include "support/wait.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testsupport {

class ServiceStation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.start(QFile::encodeName(dir.filePath("ttyRDS")))) << sim.errorString().constData();
        writeTitle("Hello World");
    }

    QByteArray path(const char* name) const { return QFile::encodeName(dir.filePath(name)); }

    void writeTitle(const QByteArray& title) {
        QFile file(dir.filePath("titre.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(title + "\r\n");
    }

    // The settings file (Windows-1252), with the given prefix and "Service" lines.
    void writeSettings(const QByteArray& prefix = "", const QByteArray& service = "") {
        QFile file(dir.filePath("studio.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Titrage]\r\nSource=" + path("titre.txt") + "\r\nPrefixe=\xFE" + prefix + "\xFE\r\n");
        file.write("[COM]\r\nPort=" + path("ttyRDS") + "\r\nEtat=1\r\n");
        if (!service.isEmpty()) file.write("[Service]\r\n" + service);
    }

    QByteArray settingsBytes() {
        QFile file(dir.filePath("studio.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool start(ServiceRun& run) { return run.start({"--config", dir.filePath("studio.ini")}); }
    // Starts run with the status server on a free loopback port (and token when given), once the first
    // title reached the encoder; returns the base address ("" when the server did not come).
    QString startWithStatus(ServiceRun& run, const QByteArray& token = "") {
        writeSettings("", "Adresse d'\xE9"
                          "coute=127.0.0.1:0\r\n" +
                              (token.isEmpty() ? QByteArray() : "Jeton=" + token + "\r\n"));
        if (!start(run)) return {};
        const quint16 port = run.statusPort();
        if (port == 0 || !titleIs("HELLO WORLD")) return {};
        return QString("http://127.0.0.1:%1").arg(port);
    }
    bool titleIs(const QByteArray& title) {
        return waitUntil([&] { return sim.value("PS_TEXT") == title; }, 15000);
    }

    QTemporaryDir dir;
    EncoderSimulator sim;
};

} // namespace testsupport
