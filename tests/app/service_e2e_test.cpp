// The service program run for real, with no display, against the encoder simulator on a pseudo-terminal.

#include "simulator/encodersimulator.h"
#include "support/http_get.h"
#include "support/service_run.h"
#include "support/service_station.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace testsupport;

namespace {

// Adds no members: every test relies on the ServiceStation fixture for dir, sim, path(),
// writeSettings(), writeTitle(), titleIs(), start() and startWithStatus().
class ServiceE2eTest : public ServiceStation {};

// An empty result means the maps file could not be opened, which callers tell apart by looking for
// libQt6Core, a library the running service has mapped.
QByteArray mapsOf(qint64 pid) {
    QFile maps(QString("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

TEST_F(ServiceE2eTest, FeedsTheEncoderWithoutDisplayNorQtGuiAndKeepsTheSettingsAsWritten) {
    writeSettings();
    // The settings file is compared byte for byte at the end, so any rewrite by the service, even
    // of the same values, fails the test.
    const QByteArray before = settingsBytes();
    ServiceRun run(dir);
    ASSERT_TRUE(start(run));
    ASSERT_TRUE(titleIs("HELLO WORLD")) << run.errors().constData();
    // Read while the service still runs and after the title reached the encoder, so the libraries
    // it loaded to do that work are mapped.
    const QByteArray maps = mapsOf(run.pid());
    // Without this check an unreadable maps file would let the two negative checks below pass for
    // nothing.
    ASSERT_TRUE(maps.contains("libQt6Core")) << "the maps were not read";
    EXPECT_FALSE(maps.contains("libQt6Gui"));
    EXPECT_FALSE(maps.contains("libQt6Widgets"));
    // The start sequence's read-back query reached the encoder too, and each exchange reached the log.
    EXPECT_TRUE(waitUntil([&] { return sim.receivedLines().size() >= 3; }));
    EXPECT_TRUE(run.waitForLog("> PS_TEXT=HELLO WORLD")) << run.errors().constData();
    EXPECT_TRUE(run.errors().contains("<6>2")) << "an exchange is information";
    EXPECT_EQ(settingsBytes(), before);
}

TEST_F(ServiceE2eTest, TheStoredCommandTemplateNamesTheTitleAndTheStatusQueries) {
    writeSettings();
    QFile file(dir.filePath("studio.ini"));
    ASSERT_TRUE(file.open(QIODevice::Append));
    // Appended after writeSettings, so the key falls in whichever section the fixture wrote last.
    file.write("Commande=\xFERT\xFE\r\n"); // in the "COM" section, last in the file
    file.close();
    ServiceRun run(dir);
    ASSERT_TRUE(start(run));
    // The title arrives under RT and no PS_TEXT is logged, so the stored template replaced the
    // command the service sends otherwise.
    EXPECT_TRUE(waitUntil([&] { return sim.value("RT") == "HELLO WORLD"; })) << run.errors().constData();
    ASSERT_TRUE(run.waitForLog("> RT  <")) << run.errors().constData();
    EXPECT_FALSE(run.errors().contains("PS_TEXT")) << run.errors().constData();
}

// The service runs the encoder profile as the window does: the title in UTF-8 (upper case leaves accented
// letters as they are), its RadioText after it.
TEST_F(ServiceE2eTest, TheEncoderProfileShapesWhatIsSent) {
    // Set before the service starts so the simulator decodes every byte it receives as UTF-8, from
    // the first exchange on.
    sim.setTextSet(EncoderSimulator::TextSet::Utf8);
    // The title file holds one non-ASCII byte; the checks below expect it upper-cased only around
    // that letter and turned into UTF-8.
    writeTitle("No\xEBl - Artiste");
    QFile file(dir.filePath("studio.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The whole file is written here rather than by writeSettings so the encoder section can
    // choose UTF-8 and a RadioText command.
    file.write("[Titrage]\r\nSource=" + path("titre.txt") +
               "\r\nAccents=0\r\nNettoyer=0\r\n[COM]\r\nPort=" + path("ttyRDS") +
               "\r\nEtat=1\r\n[Encodeur]\r\nJeu de caract\xE8res=UTF-8\r\nCommande RadioText=\xFERT\xFE\r\n");
    file.close();
    ServiceRun run(dir);
    ASSERT_TRUE(start(run));
    EXPECT_TRUE(waitUntil([&] { return sim.text("PS_TEXT") == QString::fromUtf8("NOëL - ARTISTE"); }))
        << run.errors().constData();
    EXPECT_TRUE(waitUntil([&] { return sim.text("RT") == QString::fromUtf8("NOëL - ARTISTE"); }))
        << run.errors().constData();
    // Checks the raw bytes, since the decoded comparisons above cannot show which encoding
    // actually crossed the line.
    EXPECT_TRUE(sim.receivedBytes().contains("PS_TEXT=NO\xC3\xABL")) << "UTF-8 on the wire";
}

// Only the prefix differs between the two settings files, so the reread must apply it without
// touching the serial link.
TEST_F(ServiceE2eTest, SighupWithAChangedPrefixChangesTheNextTitle) {
    writeSettings();
    ServiceRun run(dir);
    ASSERT_TRUE(start(run));
    ASSERT_TRUE(titleIs("HELLO WORLD")) << run.errors().constData();
    writeSettings("RADIO ");
    // Waiting for the "Relecture" log line before writing the next title makes sure that title is
    // shaped with the new prefix instead of racing the reread.
    run.signal(SIGHUP);
    ASSERT_TRUE(run.waitForLog("Relecture")) << run.errors().constData();
    writeTitle("Second song");
    EXPECT_TRUE(titleIs("RADIO SECOND SONG")) << run.errors().constData();
    EXPECT_EQ(run.process().state(), QProcess::Running); // SIGHUP does not end the service
    // The port's settings did not change: it was not closed.
    EXPECT_EQ(run.errors().count("Port ouvert"), 1) << run.errors().constData();
    EXPECT_FALSE(run.errors().contains("Port ferm"));
}

TEST_F(ServiceE2eTest, SighupWithAChangedSpeedReopensThePortAtThatSpeed) {
    writeSettings();
    ServiceRun run(dir);
    ASSERT_TRUE(start(run));
    ASSERT_TRUE(titleIs("HELLO WORLD")) << run.errors().constData();
    ASSERT_EQ(sim.lineSettings().baudRate, 9600);
    QFile file(dir.filePath("studio.ini"));
    const QByteArray settings = settingsBytes();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The speed is inserted right after Etat=1, in the same section; the rest of the file stays as
    // the fixture wrote it.
    file.write(QByteArray(settings).replace("Etat=1", "Etat=1\r\nVitesse=19200"));
    file.close();
    run.signal(SIGHUP);
    // A new speed makes the service close the port and open it again: the second "Port ouvert" and
    // the simulator seeing 19200 confirm both steps.
    EXPECT_TRUE(run.waitForLog("Port ferm")) << run.errors().constData();
    EXPECT_TRUE(waitUntil([&] { return run.errors().count("Port ouvert") == 2; })) << run.errors().constData();
    EXPECT_TRUE(waitUntil([&] { return sim.lineSettings().baudRate == 19200; }));
    writeTitle("Faster");
    EXPECT_TRUE(titleIs("FASTER")) << run.errors().constData();
}

TEST_F(ServiceE2eTest, SighupWithABrokenFileKeepsTheSettingsInForceAndSaysWhy) {
    writeSettings("RADIO ");
    ServiceRun run(dir);
    ASSERT_TRUE(start(run));
    ASSERT_TRUE(titleIs("RADIO HELLO WORLD")) << run.errors().constData();
    QFile file(dir.filePath("studio.ini"));
    ASSERT_TRUE(file.open(QIODevice::Append));
    // Adds a second Titrage section with an unknown key and an empty unknown section; the reread
    // must reject the whole file, name the key, and keep the prefix already in force.
    file.write("[Titrage]\r\nPrefix=typo\r\n[Nowhere]\r\n");
    file.close();
    run.signal(SIGHUP);
    ASSERT_TRUE(run.waitForLog("<3>Param\xC3\xA8tres non relus")) << run.errors().constData();
    EXPECT_TRUE(run.errors().contains("<3>Cl\xC3\xA9 inconnue \xC2\xAB Prefix \xC2\xBB"));
    writeTitle("Second song");
    EXPECT_TRUE(titleIs("RADIO SECOND SONG")) << run.errors().constData();
}

TEST_F(ServiceE2eTest, SigtermEndsThroughTheCleanCloseWithTheJournalWritten) {
    writeSettings();
    ServiceRun run(dir);
    ASSERT_TRUE(start(run));
    ASSERT_TRUE(titleIs("HELLO WORLD")) << run.errors().constData();
    // SIGTERM must end with a normal exit and status 0, and the journal under state/ must already
    // hold the line sent before the signal.
    run.signal(SIGTERM);
    ASSERT_TRUE(run.waitForEnd());
    EXPECT_EQ(run.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process().exitCode(), 0);
    QFile journal(dir.filePath("state/journal.txt"));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    EXPECT_TRUE(journal.readAll().contains("> PS_TEXT=HELLO WORLD"));
}

TEST_F(ServiceE2eTest, AMissingSettingsFileEndsWithAnErrorAndStatus1) {
    ServiceRun run(dir);
    // The path given to --config does not exist; the error-level message must be the first thing
    // written to the error stream.
    ASSERT_TRUE(run.start({"--config", dir.filePath("absent.ini")}));
    ASSERT_TRUE(run.waitForEnd());
    EXPECT_EQ(run.process().exitCode(), 1);
    EXPECT_TRUE(run.errors().startsWith("<3>Fichier de param\xC3\xA8tres introuvable")) << run.errors().constData();
}

TEST_F(ServiceE2eTest, APortNotThereYetIsWaitedForAndFedOnceItComes) {
    // With the simulator stopped the port path does not exist yet; the service logs an error,
    // keeps running and feeds the title once the simulator comes back at the same path.
    sim.stop();
    writeSettings();
    ServiceRun run(dir);
    ASSERT_TRUE(start(run));
    ASSERT_TRUE(run.waitForLog("<3>")) << run.errors().constData();
    ASSERT_TRUE(sim.start(path("ttyRDS"))) << sim.errorString().constData();
    EXPECT_TRUE(titleIs("HELLO WORLD")) << run.errors().constData();
}

// A datagram socket standing for systemd's notification socket.
class NotifySocket {
public:
    // Binds a non-blocking datagram socket at path; bound() reports whether bind succeeded, and
    // the destructor closes it and removes the path so a later test can bind the same name.
    explicit NotifySocket(const QByteArray& path) : path_(path) {
        fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The path must be shorter than sun_path: address is zero-filled, so the byte after the
        // copied path ends the name.
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        bound_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~NotifySocket() {
        ::close(fd_);
        ::unlink(path_.constData());
    }
    bool bound() const { return bound_; }
    // Everything received so far, one datagram a line.
    QByteArray received() {
        char buffer[4096];
        ssize_t size;
        // Drains every datagram waiting and stops when the non-blocking recv has nothing more;
        // results pile up in received_, so each call returns every datagram since construction.
        while ((size = ::recv(fd_, buffer, sizeof(buffer), 0)) > 0)
            received_ += QByteArray(buffer, size) + '\n';
        return received_;
    }

private:
    QByteArray path_;
    int fd_ = -1;
    bool bound_ = false;
    QByteArray received_;
};

TEST_F(ServiceE2eTest, TheNotifySocketHearsReadyStatusAndTheWatchdog) {
    writeSettings();
    NotifySocket notify(path("notify"));
    ASSERT_TRUE(notify.bound());
    ServiceRun run(dir);
    run.environment().insert("NOTIFY_SOCKET", dir.filePath("notify"));
    // 400000 microseconds is 0.4 s, short enough that three watchdog datagrams arrive within the
    // wait's deadline.
    run.environment().insert("WATCHDOG_USEC", "400000");
    ASSERT_TRUE(start(run));
    EXPECT_TRUE(waitUntil([&] { return notify.received().contains("READY=1"); })) << run.errors().constData();
    EXPECT_TRUE(waitUntil([&] {
        return notify.received().contains("STATUS=Liaison connect\xC3\xA9"
                                          "e, titre : HELLO WORLD");
    })) << notify.received().constData();
    EXPECT_TRUE(waitUntil([&] { return notify.received().count("WATCHDOG=1") >= 3; })) << notify.received().constData();
}

TEST_F(ServiceE2eTest, ANotifySocketPointingNowhereDoesNotStopTheService) {
    writeSettings();
    ServiceRun run(dir);
    // Nothing is bound at this path, so every notification fails to send; the title must still
    // reach the encoder and the process keep running.
    run.environment().insert("NOTIFY_SOCKET", dir.filePath("nobody-listens"));
    run.environment().insert("WATCHDOG_USEC", "400000");
    ASSERT_TRUE(start(run));
    EXPECT_TRUE(titleIs("HELLO WORLD")) << run.errors().constData();
    EXPECT_EQ(run.process().state(), QProcess::Running);
}

// A failed request or a body that is not JSON gives an empty object, so the lookups in the waits
// compare unequal and the polling goes on.
QJsonObject statusOf(const QString& base) {
    const HttpAnswer answer = httpRequest("GET", base + "/api/status");
    return QJsonDocument::fromJson(answer.body).object();
}

TEST_F(ServiceE2eTest, TheJsonStatusFollowsATitleChangeAndALostLink) {
    ServiceRun run(dir);
    const QString base = startWithStatus(run);
    ASSERT_FALSE(base.isEmpty()) << run.errors().constData();
    EXPECT_TRUE(waitUntil([&] { return statusOf(base)["title"] == "HELLO WORLD"; })) << run.errors().constData();
    EXPECT_EQ(statusOf(base)["link"], "connected");
    // The title file holds one accented byte; the status is expected to report CAFE NOIR, accent
    // dropped and text upper-cased under the fixture's settings.
    writeTitle("Caf\xE9 noir");
    EXPECT_TRUE(waitUntil([&] { return statusOf(base)["title"] == "CAFE NOIR"; }));
    const QJsonObject status = statusOf(base);
    EXPECT_TRUE(QDateTime::fromString(status["since"].toString(), Qt::ISODateWithMs).isValid());
    EXPECT_TRUE(status["journal"].toArray().last().toString().contains("PS_TEXT"))
        << status["journal"].toArray().size();
    // After vanish() the link may take a while to be declared lost, hence the 20 s deadline;
    // lastError must then carry a message.
    sim.vanish();
    EXPECT_TRUE(waitUntil([&] { return statusOf(base)["link"] == "lost"; }, 20000)) << run.errors().constData();
    EXPECT_FALSE(statusOf(base)["lastError"].toString().isEmpty());
}

TEST_F(ServiceE2eTest, TheMetricsAreReadByThePrometheusClientParser) {
    ServiceRun run(dir);
    const QString base = startWithStatus(run);
    ASSERT_FALSE(base.isEmpty()) << run.errors().constData();
    // A title the encoder refuses ("-") is counted as refused, not as sent. The start's status query, title
    // and read-back are answered first, so that the refusal answers the new title.
    ASSERT_TRUE(waitUntil([&] { return sim.receivedLines().size() >= 3; }));
    sim.queueRawReply("-\r\n");
    writeTitle("Refused title");
    ASSERT_TRUE(waitUntil([&] {
        // The surrounding newlines keep a longer metric name or a value such as 10 from matching.
        return httpRequest("GET", base + "/metrics").body.contains("\nondaline_commands_refused_total 1\n");
    })) << httpRequest("GET", base + "/metrics").body.constData();
    const QByteArray metrics = httpRequest("GET", base + "/metrics").body;
    QProcess python;
    // Debian's interpreter, which the package python3-prometheus-client serves.
    python.start("/usr/bin/python3", {"-c", "import sys\n"
                                            "from prometheus_client.parser import text_string_to_metric_families\n"
                                            "for f in text_string_to_metric_families(sys.stdin.read()):\n"
                                            "    for s in f.samples: print(s.name, s.value)\n"});
    ASSERT_TRUE(python.waitForStarted(10000));
    python.write(metrics);
    python.closeWriteChannel();
    ASSERT_TRUE(python.waitForFinished(30000));
    // A non-zero exit means the parser rejected the text; the message shows both the Python error
    // and the metrics it was given.
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData() << metrics.constData();
    const QByteArray samples = python.readAllStandardOutput();
    // The refused title is not counted, so only HELLO WORLD counts as sent: 1, printed by Python
    // as the float 1.0.
    EXPECT_TRUE(samples.contains("ondaline_titles_sent_total 1.0")) << samples.constData();
    EXPECT_TRUE(samples.contains("ondaline_link_up 1.0")) << samples.constData();
    for (const char* name : {"ondaline_commands_refused_total", "ondaline_reconnections_total",
                             "ondaline_silences_total", "ondaline_last_accepted_timestamp_seconds"})
        EXPECT_TRUE(samples.contains(name)) << name;
}

TEST_F(ServiceE2eTest, WithATokenEveryRequestNeedsItAndTheResendActsOnlyWithIt) {
    ServiceRun run(dir);
    const QString base = startWithStatus(run, "s3cret-token");
    ASSERT_FALSE(base.isEmpty()) << run.errors().constData();
    for (const char* endpoint : {"/", "/api/status", "/metrics"}) {
        EXPECT_EQ(httpRequest("GET", base + endpoint).status, 401) << endpoint;
        EXPECT_EQ(httpRequest("GET", base + endpoint, "Bearer wrong").status, 401) << endpoint;
        EXPECT_EQ(httpRequest("GET", base + endpoint, "Bearer s3cret-token").status, 200) << endpoint;
    }
    // Basic authentication is accepted when its password part is the token; the user name x is
    // arbitrary.
    EXPECT_EQ(httpRequest("GET", base + "/api/status", "Basic " + QByteArray("x:s3cret-token").toBase64()).status, 200);
    const HttpAnswer refused = httpRequest("POST", base + "/api/resend", "Bearer wrong");
    EXPECT_EQ(refused.status, 401);
    // A refused request carries an authentication challenge header.
    EXPECT_FALSE(refused.authenticate.isEmpty());
    writeTitle("First");
    ASSERT_TRUE(titleIs("FIRST"));
    // Counts the FIRST commands the simulator received: one from the title file, and a second only
    // after the accepted resend.
    const auto firsts = [&] {
        const auto lines = sim.receivedLines();
        return std::count_if(lines.begin(), lines.end(), [](const auto& line) { return line.text == "PS_TEXT=FIRST"; });
    };
    EXPECT_EQ(httpRequest("POST", base + "/api/resend", "Bearer s3cret-token").status, 204);
    EXPECT_TRUE(waitUntil([&] { return firsts() == 2; })) << firsts();
    // The token must never appear in the service's log.
    EXPECT_FALSE(run.errors().contains("s3cret-token"));
}

TEST_F(ServiceE2eTest, TheResendIsRefusedOnLoopbackWithoutAToken) {
    ServiceRun run(dir);
    const QString base = startWithStatus(run);
    ASSERT_FALSE(base.isEmpty()) << run.errors().constData();
    writeTitle("First");
    ASSERT_TRUE(titleIs("FIRST"));
    // With no token set, reads stay open on loopback but the resend is refused.
    EXPECT_EQ(httpRequest("POST", base + "/api/resend").status, 401);
    EXPECT_EQ(httpRequest("GET", base + "/api/status").status, 200);
    // A resend would have queued the title again before the next one: the queue keeps its order.
    writeTitle("Next");
    ASSERT_TRUE(titleIs("NEXT"));
    // A single FIRST line proves the refused resend queued nothing.
    const auto lines = sim.receivedLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const auto& line) { return line.text == "PS_TEXT=FIRST"; }),
              1);
}

TEST_F(ServiceE2eTest, AHugeRequestLineIdleConnectionsAndASlowClientLeaveTheAirAlone) {
    ServiceRun run(dir);
    const QString base = startWithStatus(run);
    ASSERT_FALSE(base.isEmpty()) << run.errors().constData();
    const quint16 port = QUrl(base).port();
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    const auto connectOne = [&] {
        auto& socket = clients.emplace_back(std::make_unique<QTcpSocket>());
        socket->connectToHost(QHostAddress::LocalHost, port);
        return socket.get();
    };
    // A thousand silent connections, one request whose path is 1 << 20 bytes, and one request cut
    // short; the title must still reach the encoder while they are all open.
    for (int i = 0; i < 1000; ++i)
        connectOne();
    connectOne()->write("GET /" + QByteArray(1 << 20, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n");
    connectOne()->write("GET /api/sta"); // and never more
    writeTitle("Still on air");
    EXPECT_TRUE(titleIs("STILL ON AIR")) << run.errors().constData();
    // Once the idle clients go, the status is served again.
    clients.clear();
    EXPECT_TRUE(waitUntil([&] { return httpRequest("GET", base + "/api/status").status == 200; }, 20000));
    EXPECT_EQ(run.process().state(), QProcess::Running);
}

TEST_F(ServiceE2eTest, AnAddressInUseOrOpenToTheNetworkWithoutTokenIsRefusedAndTheEncoderStillFed) {
    QTcpServer taken;
    // Port 0 lets the system pick a free port, and keeping this server listening holds it, so the
    // service finds the address in use.
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    const struct {
        QByteArray address, error, title;
    } cases[] = {
        {"127.0.0.1:" + QByteArray::number(taken.serverPort()), "<3>Serveur d'\xC3\xA9tat impossible", "IN USE"},
        {"0.0.0.0:0", "<3>Serveur d'\xC3\xA9tat refus\xC3\xA9", "OPEN WITHOUT TOKEN"},
    };
    for (const auto& c : cases) {
        // The literal is split after \xE9 because the following c is a hex digit and would
        // otherwise join the escape.
        writeSettings("", "Adresse d'\xE9"
                          "coute=" +
                              c.address + "\r\n");
        writeTitle(c.title);
        ServiceRun run(dir);
        // A fresh service for each case; each must log its status-server error and still send the
        // case's title.
        ASSERT_TRUE(start(run));
        EXPECT_TRUE(run.waitForLog(c.error)) << run.errors().constData();
        EXPECT_TRUE(titleIs(c.title)) << run.errors().constData();
    }
}

} // namespace
