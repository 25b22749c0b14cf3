// Idle cost of the service program beside the desktop program, measured in the same run on the same machine:
// each with its stored port open on a simulated encoder (a pseudo-terminal) and a title file that does not
// change; the service with its status server on (loopback). After their start, both are left alone for
// --seconds: CPU ticks (user + system), resident memory, threads and descriptors.
// Usage: bench_service [--seconds S]

#include "app/dossier_donnees.h"
#include "process_figures.h"
#include "simulator/encodersimulator.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kDeadlineMs = 60000;

void writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size()) std::abort();
}

QByteArray settingsFor(const QByteArray& titles, const QByteArray& port, const QByteArray& service) {
    return "[Titrage]\r\nSource=" + titles + "\r\n[COM]\r\nPort=" + port + "\r\nEtat=1\r\n" + service;
}

void printFigures(const char* name, const bench::ProcessFigures& from, const bench::ProcessFigures& to) {
    std::printf("  %-40s %6lld ticks  %8lld kB -> %8lld kB  threads %3d -> %3d  fds %3d -> %3d\n", name,
                to.cpuTicks - from.cpuTicks, from.residentKb, to.residentKb, from.threads, to.threads, from.descriptors,
                to.descriptors);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    int seconds = 30;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::max(1, std::atoi(argv[i + 1]));

    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    for (const char* sub : {"config", "run", "data", "home", "state", "sys", "dev"})
        QDir(dir.path()).mkdir(sub);
    QFile::setPermissions(dir.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EncoderSimulator serviceEncoder, programEncoder;
    if (!serviceEncoder.start(folder + "/dev/ttyS") || !programEncoder.start(folder + "/dev/ttyP")) std::abort();
    writeFile(dir.filePath("titre.txt"), "ON AIR\r\n");
    const QByteArray titles = folder + "/titre.txt";
    writeFile(dir.filePath("service.ini"), settingsFor(titles, folder + "/dev/ttyS",
                                                       "[Service]\r\nAdresse d'\xE9"
                                                       "coute=127.0.0.1:0\r\n"));
    qputenv("XDG_CONFIG_HOME", folder + "/config");
    const QByteArray program = ONDALINE_PROGRAM;
    const QByteArray settings = SettingsPath(ComputeDataFolder(FolderOf(program)), program);
    QDir().mkpath(QFile::decodeName(FolderOf(settings)));
    writeFile(QFile::decodeName(settings), settingsFor(titles, folder + "/dev/ttyP", ""));

    // The desktop program offers only the ports it lists: the private /dev holds both encoders.
    QProcessEnvironment env = bench::privateEnvironment(QDir(dir.path()));
    env.insert("STATE_DIRECTORY", dir.filePath("state"));
    QProcess service, desktop;
    service.setProcessEnvironment(env);
    desktop.setProcessEnvironment(env);
    service.start(ONDALINE_SERVICE, {"--config", dir.filePath("service.ini")});
    desktop.start(ONDALINE_PROGRAM, {});
    if (!serviceEncoder.waitForLines(2, kDeadlineMs) || !programEncoder.waitForLines(2, kDeadlineMs)) std::abort();
    QThread::sleep(2); // past the start
    const bench::ProcessFigures s0 = bench::figuresOf(pid_t(service.processId())),
                                d0 = bench::figuresOf(pid_t(desktop.processId()));
    QThread::sleep(seconds);
    const bench::ProcessFigures s1 = bench::figuresOf(pid_t(service.processId())),
                                d1 = bench::figuresOf(pid_t(desktop.processId()));
    std::printf("\nidle: %d s side by side, no title change, CPU ticks at %ld per second\n", seconds,
                sysconf(_SC_CLK_TCK));
    printFigures("service (file source, status server on)", s0, s1);
    printFigures("desktop program (offscreen, same source)", d0, d1);
    service.terminate();
    desktop.kill();
    service.waitForFinished(kDeadlineMs);
    desktop.waitForFinished(kDeadlineMs);
    return 0;
}
