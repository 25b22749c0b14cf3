// Idle cost of a now-playing address polled every 5 s, beside the file watcher: the real program, port open
// on a simulated encoder, takes its title from a JSON address served here on the loopback address, and is
// left alone for --seconds; then the same with a title file. Prints the CPU ticks each spent, as a share of
// one core, and the polls the server answered.
// Usage: bench_source_poll [--seconds S]

#include "app/dossier_donnees.h"
#include "process_figures.h"
#include "simulator/encodersimulator.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kDeadlineMs = 60000;

// Answers every request with the same small now-playing document.
class NowPlayingServer {
public:
    NowPlayingServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n")) return;
                    ++requests;
                    const QByteArray body = R"({"now":{"text":"Idle title"}})";
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QByteArray url() const { return "http://127.0.0.1:" + QByteArray::number(server_.serverPort()) + "/now"; }
    int requests = 0;

private:
    QTcpServer server_;
};

void runEvents(int ms) {
    QTimer::singleShot(ms, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
}

// Starts the program with titling settings, leaves it alone for seconds, returns its CPU ticks meanwhile.
long long idleTicks(const QByteArray& titling, int seconds) {
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    for (const char* sub : {"config", "run", "data", "home", "sys", "dev"})
        QDir(dir.path()).mkdir(sub);
    QFile::setPermissions(dir.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EncoderSimulator encoder;
    if (!encoder.start(folder + "/dev/ttyV0")) std::abort();
    qputenv("XDG_CONFIG_HOME", folder + "/config");
    const QByteArray program = ONDALINE_PROGRAM;
    const QByteArray settings = SettingsPath(ComputeDataFolder(FolderOf(program)), program);
    QDir().mkpath(QFile::decodeName(FolderOf(settings)));
    QFile file(QFile::decodeName(settings));
    if (!file.open(QIODevice::WriteOnly)) std::abort();
    file.write("[Titrage]\r\n" + titling + "[COM]\r\nPort=" + folder + "/dev/ttyV0\r\nEtat=1\r\n");
    file.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* sub : {"XDG_CONFIG_HOME:config", "XDG_RUNTIME_DIR:run", "XDG_DATA_HOME:data", "HOME:home",
                            "ONDALINE_SYS_TTY_ROOT:sys", "ONDALINE_DEV_ROOT:dev"}) {
        const QList<QByteArray> pair = QByteArray(sub).split(':');
        env.insert(QString::fromLatin1(pair[0]), dir.filePath(QString::fromLatin1(pair[1])));
    }
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QString::fromLatin1(program), {});
    if (!process.waitForStarted(kDeadlineMs)) std::abort();
    // The start sequence and the first title (six lines): the server answers only while events run here.
    for (int waited = 0; encoder.receivedLines().size() < 6; waited += 100)
        if (waited > kDeadlineMs)
            std::abort();
        else
            runEvents(100);
    runEvents(2000); // past the start
    const bench::ProcessFigures from = bench::figuresOf(pid_t(process.processId()));
    runEvents(seconds * 1000);
    const bench::ProcessFigures to = bench::figuresOf(pid_t(process.processId()));
    process.kill();
    process.waitForFinished(kDeadlineMs);
    return to.cpuTicks - from.cpuTicks;
}

void print(const char* name, long long ticks, int seconds) {
    const double share = 100.0 * double(ticks) / double(seconds * ::sysconf(_SC_CLK_TCK));
    std::printf("  %-44s %6lld ticks  %6.3f %% of one core\n", name, ticks, share);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int seconds = 60;
    if (argc == 3 && std::strcmp(argv[1], "--seconds") == 0) seconds = std::max(1, std::atoi(argv[2]));
    NowPlayingServer server;
    const long long polled = idleTicks("Source=" + server.url() + "\r\nChamp=now.text\r\nIntervalle=5\r\n", seconds);
    QTemporaryDir titles;
    const QByteArray titleFile = QFile::encodeName(titles.filePath("Ondaline.txt"));
    QFile f(QFile::decodeName(titleFile));
    if (!f.open(QIODevice::WriteOnly)) std::abort();
    f.write("Idle title\r\n");
    f.close();
    const long long watched = idleTicks("Source=" + titleFile + "\r\n", seconds);
    std::printf("\nidle: %d s, port open, CPU ticks at %ld per second\n", seconds, ::sysconf(_SC_CLK_TCK));
    print("now-playing address polled every 5 s", polled, seconds);
    print("title file (watcher)", watched, seconds);
    std::printf("  requests answered: %d\n", server.requests);
    return 0;
}
