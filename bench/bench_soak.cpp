// Soak run of the real program: 1,000 title changes from the host and 20 losses of the encoder's device (the
// simulator and its link gone, then back under the same name), with the program left alone to recover. Prints
// the program's resident memory, open descriptors and threads after its start and at the end, and the time
// the run took. Not a ctest: run it by hand (build/bench/bench_soak [titles] [losses]).

#include "app/dossier_donnees.h"
#include "process_figures.h"
#include "simulator/encodersimulator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <deque>

namespace {

// Shared limit, in milliseconds, for the program to start, for each awaited line and for the
// program to finish after being killed.
constexpr int kWaitMs = 30000;

// Each figure stays 0 when /proc gives no value for it.
struct Usage {
    long rssKiB = 0;
    int descriptors = 0;
    int threads = 0;
};

// Reads VmRSS and Threads from /proc/<pid>/status and counts the entries of /proc/<pid>/fd;
// "VmRSS:   12345 kB" becomes "12345 kB" after the label is cut and trimmed, then 12345.
Usage usageOf(qint64 pid) {
    Usage u;
    const QString proc = "/proc/" + QString::number(pid);
    QFile status(proc + "/status");
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:")) u.rssKiB = line.mid(6).trimmed().split(' ').first().toLong();
            if (line.startsWith("Threads:")) u.threads = line.mid(8).trimmed().toInt();
        }
    // QDir::System is needed so that descriptor links whose targets are not files, such as sockets
    // and pipes, are counted too.
    u.descriptors = int(QDir(proc + "/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size());
    return u;
}

// Writes path.tmp, then renames it over path, so the watcher sees the new title appear whole
// rather than a half-written file; returns false if the open, write or rename fails.
bool writeFile(const QByteArray& path, const QByteArray& data) {
    const QByteArray temp = path + ".tmp";
    QFile f(QFile::decodeName(temp));
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size()) return false;
    f.close();
    return ::rename(temp.constData(), path.constData()) == 0;
}

// Waits until sim has received line (from index from on).
bool receives(const EncoderSimulator& sim, const QByteArray& line, qsizetype from = 0) {
    // Rescans from index from on each pass, then blocks up to 200 ms for one more line, so a match
    // is seen within one line of its arrival, for up to kWaitMs.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kWaitMs) {
        const auto lines = sim.receivedLines();
        for (qsizetype i = from; i < lines.size(); ++i)
            if (lines.at(i).text == line) return true;
        sim.waitForLines(int(lines.size()) + 1, 200);
    }
    return false;
}

void print(const char* when, const Usage& u) {
    std::printf("%-8s resident %6ld KiB   descriptors %3d   threads %2d\n", when, u.rssKiB, u.descriptors, u.threads);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int titles = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int losses = argc > 2 ? std::atoi(argv[2]) : 20;

    QTemporaryDir dir;
    for (const char* sub : {"config", "run", "data", "home", "sys", "dev", "titres"})
        QDir(dir.path()).mkdir(sub);
    QFile::setPermissions(dir.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray root = QFile::encodeName(dir.path());
    const QByteArray link = root + "/dev/ttyV0";
    const QByteArray titleFile = root + "/titres/Ondaline.txt";
    qputenv("XDG_CONFIG_HOME", root + "/config");
    const QByteArray program = ONDALINE_PROGRAM;
    const QByteArray data = ComputeDataFolder(FolderOf(program));
    QDir().mkpath(QFile::decodeName(data));
    writeFile(SettingsPath(data, program),
              "[Titrage]\r\nSource=" + titleFile + "\r\n[COM]\r\nPort=" + link + "\r\nEtat=1\r\nD\xE9lai=50\r\n");
    writeFile(titleFile, "Soak 0\r\n");

    // A deque keeps references to its elements valid on emplace_back, so each stopped simulator
    // stays alive beside its replacement.
    std::deque<EncoderSimulator> sims;
    if (!sims.emplace_back().start(link)) return std::fprintf(stderr, "no pseudo-terminal\n"), 1;

    const QProcessEnvironment env = bench::privateEnvironment(QDir(dir.path()));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QString::fromLocal8Bit(program), {});
    // The expected command is the title in capitals, as each change below also expects.
    if (!process.waitForStarted(kWaitMs) || !receives(sims.back(), "PS_TEXT=SOAK 0"))
        return std::fprintf(stderr, "the program did not start talking\n"), 1;
    QThread::msleep(1500); // the start's own exchanges end
    const Usage before = usageOf(process.processId());

    QElapsedTimer clock;
    clock.start();
    // With 1000 titles and 20 losses, a loss comes at every 50th title: 50, 100 and so on up to
    // 1000. With no losses, i never reaches titles + 1. With more losses than titles, a loss comes
    // at every title, capped by lost.
    const int lossEvery = losses > 0 ? std::max(1, titles / losses) : titles + 1;
    int lost = 0;
    for (int i = 1; i <= titles; ++i) {
        EncoderSimulator* sim = &sims.back();
        if (i % lossEvery == 0 && lost < losses) {
            // The old device goes first so the new simulator can take the same link name; a bare
            // PS_TEXT line shows the program reopened the port.
            sim->stop();
            sim = &sims.emplace_back();
            if (!sim->start(link) || !receives(*sim, "PS_TEXT"))
                return std::fprintf(stderr, "no reconnection after loss %d\n", lost + 1), 1;
            ++lost;
        }
        // Only lines after this point count, so an earlier identical title cannot satisfy the
        // wait.
        const qsizetype from = sim->receivedLines().size();
        // Appends i % 7 exclamation marks, so the length varies; 9 gives "Soak 9!!".
        const QByteArray title = "Soak " + QByteArray::number(i) + QByteArray(i % 7, '!');
        writeFile(titleFile, title + "\r\n");
        if (!receives(*sim, "PS_TEXT=" + title.toUpper(), from))
            return std::fprintf(stderr, "title %d did not arrive\n", i), 1;
    }
    QThread::msleep(1500);
    const Usage after = usageOf(process.processId());
    // Whole seconds, truncated.
    const qint64 seconds = clock.elapsed() / 1000;
    process.kill();
    process.waitForFinished(kWaitMs);

    std::printf("%d title changes, %d device losses, %lld s\n", titles, lost, static_cast<long long>(seconds));
    print("before", before);
    print("after", after);
    return 0;
}
