// Figures of the real program beside a baseline, each pair measured in the same run on the same machine, the
// program offscreen with its stored port open on a simulated encoder (a pseudo-terminal listed in a private
// /dev), every user folder private:
//   start   from starting the process to its first command on the encoder's line (median of --runs starts);
//           baseline: a bare Qt Widgets program that shows a window and then writes one command
//   idle    CPU ticks, resident memory, threads and descriptors over --idle-seconds left alone, port open;
//           baseline: the bare Qt Widgets program, idle beside it over the same seconds
//   burst   --rewrites rewrites of the title file as fast as a host can write: time from the first rewrite to
//           the last title on the line, commands sent, memory, threads and descriptors before and after;
//           baseline: a minimal inotify-to-serial feeder process (baselines.h)
// Usage: bench_program [--runs N] [--idle-seconds S] [--rewrites N]

#include "app/dossier_donnees.h"
#include "baselines.h"
#include "process_figures.h"
#include "simulator/encodersimulator.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kDeadlineMs = 60000;

struct Options {
    int runs = 10;
    int idleSeconds = 30;
    int rewrites = 1000;
};

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs = kDeadlineMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition())
        if (deadline.hasExpired())
            return false;
        else
            QThread::msleep(1);
    return true;
}

void writeFile(const QByteArray& path, const QByteArray& data) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, data.constData(), size_t(data.size())) != data.size()) std::abort();
    ::close(fd);
}

// Private user folders, a private /dev with two simulated encoders (one for the program, one for its
// baseline), a title file for each, and the program's settings naming its port, open, and its title file.
struct Bench {
    QTemporaryDir dir;
    EncoderSimulator encoder, baselineEncoder;
    QByteArray folder, titles, baselineTitles;
    QProcessEnvironment env;

    Bench() {
        folder = QFile::encodeName(dir.path());
        for (const char* sub : {"config", "run", "data", "home", "sys", "dev", "titles", "baseline"})
            QDir(dir.path()).mkdir(sub);
        QFile::setPermissions(dir.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!encoder.start(folder + "/dev/ttyV0") || !baselineEncoder.start(folder + "/dev/ttyV1")) std::abort();
        titles = folder + "/titles/Ondaline.txt";
        baselineTitles = folder + "/baseline/Ondaline.txt";
        writeFile(titles, "START\r\n");
        writeFile(baselineTitles, "START\r\n");
        qputenv("XDG_CONFIG_HOME", folder + "/config");
        const QByteArray program = ONDALINE_PROGRAM;
        const QByteArray settings = SettingsPath(ComputeDataFolder(FolderOf(program)), program);
        QDir().mkpath(QFile::decodeName(FolderOf(settings)));
        writeFile(settings,
                  "[Titrage]\r\nSource=" + titles + "\r\n[COM]\r\nPort=" + folder + "/dev/ttyV0\r\nEtat=1\r\n");
        env = bench::privateEnvironment(QDir(dir.path()));
    }

    // Starts a process that talks to encoder; returns the milliseconds to its first command there and waits
    // until lines commands arrived in all (the program's start sequence sends six).
    double start(QProcess& process, const QString& executable, const QStringList& args, EncoderSimulator& on,
                 int lines) {
        on.clearReceived();
        process.setProcessEnvironment(env);
        const Clock::time_point launched = Clock::now();
        process.start(executable, args);
        if (!process.waitForStarted(kDeadlineMs) || !on.waitForLines(lines, kDeadlineMs)) std::abort();
        return msBetween(launched, on.receivedLines().first().at);
    }
    double startProgram(QProcess& p) { return start(p, ONDALINE_PROGRAM, {}, encoder, 6); }
    double startBareWindow(QProcess& p) {
        return start(p, QCoreApplication::applicationFilePath(),
                     {"--bare-window", QFile::decodeName(baselineEncoder.slavePath())}, baselineEncoder, 1);
    }
    void startFeeder(QProcess& p) {
        start(p, QCoreApplication::applicationFilePath(),
              {"--feeder", dir.filePath("baseline"), "Ondaline.txt", QFile::decodeName(baselineEncoder.slavePath())},
              baselineEncoder, 1);
    }
};

void stop(QProcess& process) {
    process.kill();
    process.waitForFinished(kDeadlineMs);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void measureStart(Bench& bench, int runs) {
    std::vector<double> program, bare;
    for (int i = 0; i < runs; ++i) {
        QProcess p, b;
        program.push_back(bench.startProgram(p));
        stop(p);
        bare.push_back(bench.startBareWindow(b));
        stop(b);
    }
    std::printf("\nstart: process started -> first command on the line, %d runs, milliseconds\n", runs);
    std::printf("  %-44s median %8.1f   min %8.1f   max %8.1f\n", "program (stored port open, default settings)",
                median(program), *std::min_element(program.begin(), program.end()),
                *std::max_element(program.begin(), program.end()));
    std::printf("  %-44s median %8.1f   min %8.1f   max %8.1f\n", "baseline (bare Qt Widgets window)", median(bare),
                *std::min_element(bare.begin(), bare.end()), *std::max_element(bare.begin(), bare.end()));
}

void printFigures(const char* name, const bench::ProcessFigures& from, const bench::ProcessFigures& to) {
    std::printf("  %-44s %6lld ticks  %8lld kB -> %8lld kB  threads %3d -> %3d  fds %3d -> %3d\n", name,
                to.cpuTicks - from.cpuTicks, from.residentKb, to.residentKb, from.threads, to.threads, from.descriptors,
                to.descriptors);
}

void measureIdle(Bench& bench, int seconds) {
    QProcess p, b;
    bench.startProgram(p);
    bench.startBareWindow(b);
    QThread::sleep(2); // past the start
    const bench::ProcessFigures p0 = bench::figuresOf(pid_t(p.processId())),
                                b0 = bench::figuresOf(pid_t(b.processId()));
    QThread::sleep(seconds);
    const bench::ProcessFigures p1 = bench::figuresOf(pid_t(p.processId())),
                                b1 = bench::figuresOf(pid_t(b.processId()));
    std::printf("\nidle: %d s side by side, CPU ticks at %ld per second, resident memory\n", seconds,
                ::sysconf(_SC_CLK_TCK));
    printFigures("program (port open)", p0, p1);
    printFigures("baseline (bare Qt Widgets window)", b0, b1);
    stop(p);
    stop(b);
}

struct Burst {
    double lastTitleMs;
    int commands;
};

// Rewrites the title file `rewrites` times as a host would (open, write, close) and waits for the last title.
Burst burst(const QByteArray& file, EncoderSimulator& on, int rewrites) {
    on.clearReceived();
    const QByteArray last = "PS_TEXT=TITLE " + QByteArray::number(rewrites - 1);
    const Clock::time_point first = Clock::now();
    for (int n = 0; n < rewrites; ++n)
        writeFile(file, "TITLE " + QByteArray::number(n) + "\r\n");
    Clock::time_point arrived;
    const bool seen = waitFor([&] {
        for (const auto& line : on.receivedLines())
            if (line.text == last) {
                arrived = line.at;
                return true;
            }
        return false;
    });
    if (!seen) std::abort();
    QThread::sleep(2); // anything still on its way
    int commands = 0;
    for (const auto& line : on.receivedLines())
        commands += line.text.startsWith("PS_TEXT=") ? 1 : 0;
    return {msBetween(first, arrived), commands};
}

void measureBurst(Bench& bench, int rewrites) {
    QProcess p, f;
    bench.startProgram(p);
    bench.startFeeder(f);
    QThread::sleep(1);
    const bench::ProcessFigures p0 = bench::figuresOf(pid_t(p.processId())),
                                f0 = bench::figuresOf(pid_t(f.processId()));
    const Burst program = burst(bench.titles, bench.encoder, rewrites);
    const Burst feeder = burst(bench.baselineTitles, bench.baselineEncoder, rewrites);
    const bench::ProcessFigures p1 = bench::figuresOf(pid_t(p.processId())),
                                f1 = bench::figuresOf(pid_t(f.processId()));
    std::printf("\nburst: %d rewrites of the title file -> the last title on the line\n", rewrites);
    std::printf("  %-44s %8.1f ms  %4d title commands\n", "program", program.lastTitleMs, program.commands);
    std::printf("  %-44s %8.1f ms  %4d title commands\n", "baseline (inotify-to-serial feeder)", feeder.lastTitleMs,
                feeder.commands);
    printFigures("program, before -> after", p0, p1);
    printFigures("baseline, before -> after", f0, f1);
    stop(p);
    stop(f);
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--runs") == 0) o.runs = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--idle-seconds") == 0) o.idleSeconds = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--rewrites") == 0) o.rewrites = std::max(1, std::atoi(argv[i + 1]));
    }
    return o;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--bare-window") == 0) return bench::runBareWindow(argc, argv, argv[2]);
    if (argc == 5 && std::strcmp(argv[1], "--feeder") == 0) return bench::runFeeder(argv[2], argv[3], argv[4]);
    QCoreApplication app(argc, argv);
    const Options options = parse(argc, argv);
    Bench bench;
    measureStart(bench, options.runs);
    measureIdle(bench, options.idleSeconds);
    measureBurst(bench, options.rewrites);
    return 0;
}
