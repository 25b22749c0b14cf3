#pragma once
// The baseline processes of bench_program, run by the same executable in a child mode:
//   bare window: a Qt Widgets program that shows an empty window and, once its event loop runs, writes one
//                command to the encoder's line; then idles. The floor of any Qt program that talks to a port.
//   feeder:      a program without Qt that says it is ready with a status query, then waits on inotify for the
//                title file's folder and writes each first line to the encoder's line as a command. The floor
//                of a title feeder.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace bench {

inline int openRawLine(const char* path) {
    const int fd = ::open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw{};
    if (fd >= 0 && ::tcgetattr(fd, &raw) == 0) {
        ::cfmakeraw(&raw);
        ::tcsetattr(fd, TCSANOW, &raw);
    }
    return fd;
}

inline bool writeLine(int fd, const std::string& command) {
    const std::string line = command + "\r\n";
    return ::write(fd, line.data(), line.size()) == ssize_t(line.size());
}

inline int runBareWindow(int argc, char** argv, const char* linePath) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(488, 485);
    window.show();
    const int line = openRawLine(linePath);
    QTimer::singleShot(0, [line] { writeLine(line, "PS_TEXT"); });
    return app.exec();
}

// The first line of the file, without its CR LF (4 KiB at most: a title).
inline std::string firstLine(const std::string& path) {
    char buffer[4096];
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t n = fd < 0 ? 0 : ::read(fd, buffer, sizeof buffer);
    if (fd >= 0) ::close(fd);
    std::string text(buffer, size_t(n > 0 ? n : 0));
    return text.substr(0, text.find_first_of("\r\n"));
}

inline int runFeeder(const char* folder, const char* file, const char* linePath) {
    const int line = openRawLine(linePath);
    const int watch = ::inotify_init1(IN_CLOEXEC);
    if (line < 0 || watch < 0 || ::inotify_add_watch(watch, folder, IN_CLOSE_WRITE | IN_MOVED_TO) < 0) return 1;
    const std::string path = std::string(folder) + "/" + file;
    if (!writeLine(line, "PS_TEXT")) return 1; // ready: watching
    char events[4096];
    for (;;) {
        if (::read(watch, events, sizeof events) <= 0) return 1;
        // Everything that piled up meanwhile is one change: read the file once for all of it.
        pollfd p{watch, POLLIN, 0};
        while (::poll(&p, 1, 0) > 0 && ::read(watch, events, sizeof events) > 0) {
        }
        if (!writeLine(line, "PS_TEXT=" + firstLine(path))) return 1;
    }
}

} // namespace bench
