// The desktop program serves the same status as the service when its settings give "Adresse d'écoute": the
// real program, offscreen, against the encoder simulator, read over HTTP from the test.

#include "support/http_get.h"
#include "support/machine_ports.h"
#include "support/real_program.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

using testsupport::httpRequest;
using testsupport::RealProgram;

class WindowStatusServerE2eTest : public ::testing::Test {
protected:
    // Starts the program with the title file, the encoder's port stored open and the given "Service" lines.
    void launch(const QByteArray& service) {
        const QByteArray titleFile = program.path("titre.txt");
        QFile file(QFile::decodeName(titleFile));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Hello World\r\n");
        file.close();
        program.store("[Titrage]\r\nSource=" + titleFile + "\r\n[COM]\r\nPort=" + machine.path("ttyV0") +
                      "\r\nEtat=1\r\n[Service]\r\n" + service);
        program.launch({{"ONDALINE_SYS_TTY_ROOT", QFile::decodeName(machine.root() + "/sys")},
                        {"ONDALINE_DEV_ROOT", QFile::decodeName(machine.dev())}});
    }
    bool titleReached() {
        return testsupport::waitUntil([&] { return encoder.value("PS_TEXT") == "HELLO WORLD"; },
                                      RealProgram::kDeadlineMs);
    }
    // The status address from the port the program chose, as its trace tells it; "" when none came.
    QString statusBase() {
        const QRegularExpression line("status server on port (\\d+)\n");
        testsupport::waitUntil([&] { return line.match(QString::fromLatin1(program.trace())).hasMatch(); },
                               RealProgram::kDeadlineMs);
        const auto match = line.match(QString::fromLatin1(program.trace()));
        return match.hasMatch() ? "http://127.0.0.1:" + match.captured(1) : QString();
    }
    // Starts the program serving on a loopback port it chooses, with the token line when given, once the first
    // title reached the encoder; the status address, "" when the title or the server did not come.
    QString startServing(const QByteArray& token) {
        launch("Adresse d'\xE9"
               "coute=127.0.0.1:0\r\n" +
               token);
        return titleReached() ? statusBase() : QString();
    }
    static QJsonObject json(const testsupport::HttpAnswer& answer) {
        return QJsonDocument::fromJson(answer.body).object();
    }

    RealProgram program;
    testsupport::MachinePorts machine;
    EncoderSimulator& encoder = machine.addEncoder("ttyV0");
};

TEST_F(WindowStatusServerE2eTest, TheStatusTellsTheTitleTheEncoderReceived) {
    const QString base = startServing("");
    ASSERT_FALSE(base.isEmpty()) << program.trace().constData();
    // The title is fed from the exchange the encoder answered, which may come just after the encoder saw it.
    testsupport::HttpAnswer answer;
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            answer = httpRequest("GET", base + "/api/status");
            return json(answer)["title"] == "HELLO WORLD";
        },
        RealProgram::kDeadlineMs))
        << answer.status << ' ' << answer.body.constData();
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(json(answer)["link"], "connected");
    const testsupport::HttpAnswer metrics = httpRequest("GET", base + "/metrics");
    EXPECT_EQ(metrics.status, 200);
    EXPECT_TRUE(metrics.body.contains("\nondaline_link_up 1\n")) << metrics.body.constData();
    EXPECT_TRUE(program.isRunning());
}

TEST_F(WindowStatusServerE2eTest, ARequestWithoutTheTokenIsRefusedWhenATokenIsSet) {
    const QString base = startServing("Jeton=s3cret-t0ken\r\n");
    ASSERT_FALSE(base.isEmpty()) << program.trace().constData();
    const struct {
        const char* name;
        QByteArray authorization;
        int status;
    } cases[] = {
        {"no token", "", 401}, {"wrong token", "Bearer wrong", 401}, {"the token", "Bearer s3cret-t0ken", 200}};
    for (const auto& c : cases) {
        const testsupport::HttpAnswer answer = httpRequest("GET", base + "/api/status", c.authorization);
        EXPECT_EQ(answer.status, c.status) << c.name;
        // A refused request tells nothing of the station.
        EXPECT_EQ(answer.body.contains("HELLO WORLD"), c.status == 200) << c.name << ' ' << answer.body.constData();
    }
}

TEST_F(WindowStatusServerE2eTest, AnAddressReachableFromTheNetworkWithoutATokenIsRefusedAndTheEncoderIsStillFed) {
    launch("Adresse d'\xE9"
           "coute=0.0.0.0:0\r\n");
    ASSERT_TRUE(testsupport::waitUntil([&] { return program.trace().contains("status server refused\n"); },
                                       RealProgram::kDeadlineMs))
        << program.trace().constData();
    EXPECT_FALSE(program.trace().contains("status server on port"));
    EXPECT_FALSE(program.trace().contains("error box shown"));
    EXPECT_TRUE(titleReached());
    EXPECT_TRUE(program.isRunning());
}

} // namespace
