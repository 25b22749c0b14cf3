// Latency of a title change: from the moment the host closes its title file to the moment the title command
// has been fully received on the encoder's side of the serial line. The real chain (file watcher with its
// 100 ms merge window, title flow, send queue, serial port, encoder simulator on a pseudo-terminal) runs side
// by side with a minimal chain written here (inotify, read, write to the terminal), which shows the floor the
// system itself sets. Prints the median and the 99th percentile of each over the same number of titles.

#include "core/inifile.h"
#include "core/programstate.h"
#include "serial/sendqueue.h"
#include "serial/tcomport.h"
#include "simulator/encodersimulator.h"
#include "titling/pagetitragestate.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTitles = 200;

// Writes the title file as the host does: open, write, close; returns the moment of the close.
Clock::time_point writeTitle(const QByteArray& path, const QByteArray& title) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const QByteArray line = title + "\r\n";
    if (fd < 0 || ::write(fd, line.constData(), size_t(line.size())) != line.size()) std::abort();
    ::close(fd);
    return Clock::now();
}

// Runs events until the simulator has received a line equal to expected; returns when it arrived.
Clock::time_point waitForLine(const EncoderSimulator& sim, const QByteArray& expected) {
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        for (const EncoderSimulator::ReceivedLine& line : sim.receivedLines())
            if (line.text == expected) return line.at;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    std::fprintf(stderr, "line never arrived: %s\n", expected.constData());
    std::abort();
}

void runEvents(const std::function<bool()>& until) {
    const QDeadlineTimer deadline(10000);
    while (!until() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

struct Figures {
    double median;
    double p99;
};

Figures figures(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size() - 1) + 0.5))]; };
    return {at(0.5), at(0.99)};
}

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

QByteArray titleNumber(int n) {
    return "ARTIST " + QByteArray::number(n) + " - SONG " + QByteArray::number(n);
}

std::vector<double> measureProgram(const QByteArray& folder) {
    EncoderSimulator sim;
    if (!sim.start()) std::abort();
    IniFile settings(folder + "/settings.ini");
    TComPort port;
    port.SetPort(sim.slavePath());
    ProgramState state;
    const SendSettings sendSettings{0, 50, true};
    SendQueue queue(port, state, sendSettings);
    PageTitrageState titling(port, queue, sendSettings, settings, state);
    const QByteArray path = folder + "/Ondaline.txt";
    writeTitle(path, "START");
    port.Open();
    titling.SelectSource(titling.AddSource(path));
    titling.ActualiserTitrage();
    runEvents([&] { return queue.isEmpty(); });

    std::vector<double> latencies;
    for (int n = 0; n < kTitles; ++n) {
        const QByteArray title = titleNumber(n);
        const Clock::time_point closed = writeTitle(path, title);
        latencies.push_back(msBetween(closed, waitForLine(sim, "PS_TEXT=" + title)));
        runEvents([&] { return queue.isEmpty(); });
        sim.clearReceived();
    }
    return latencies;
}

// The floor: one thread waits on inotify for the file's folder, reads the first line and writes the command
// straight to the terminal.
std::vector<double> measureBaseline(const QByteArray& folder) {
    EncoderSimulator sim;
    if (!sim.start()) std::abort();
    const int tty = ::open(sim.slavePath().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw{};
    ::tcgetattr(tty, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(tty, TCSANOW, &raw);
    const QByteArray path = folder + "/Baseline.txt";
    writeTitle(path, "START");
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ::inotify_add_watch(watch, folder.constData(), IN_CLOSE_WRITE | IN_MOVED_TO);
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        char events[4096];
        while (!stop) {
            pollfd p{watch, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            while (::read(watch, events, sizeof events) > 0) {
            }
            char buffer[512];
            const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            const ssize_t n = fd < 0 ? 0 : ::read(fd, buffer, sizeof buffer);
            if (fd >= 0) ::close(fd);
            QByteArray line(buffer, std::max<ssize_t>(n, 0));
            line.truncate(line.indexOf('\r') < 0 ? line.size() : line.indexOf('\r'));
            const QByteArray command = "PS_TEXT=" + line + "\r\n";
            if (::write(tty, command.constData(), size_t(command.size())) < 0) break;
        }
    });
    std::vector<double> latencies;
    for (int n = 0; n < kTitles; ++n) {
        const QByteArray title = titleNumber(n);
        const Clock::time_point closed = writeTitle(path, title);
        latencies.push_back(msBetween(closed, waitForLine(sim, "PS_TEXT=" + title)));
        sim.clearReceived();
    }
    stop = true;
    worker.join();
    ::close(watch);
    ::close(tty);
    return latencies;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    const Figures program = figures(measureProgram(folder));
    const Figures baseline = figures(measureBaseline(folder));
    std::printf("title file closed -> title command received, %d titles, milliseconds\n", kTitles);
    std::printf("%-36s %10s %10s\n", "", "median", "p99");
    std::printf("%-36s %10.2f %10.2f\n", "program (watcher, flow, queue, port)", program.median, program.p99);
    std::printf("%-36s %10.2f %10.2f\n", "baseline (inotify, read, write)", baseline.median, baseline.p99);
    return 0;
}
