/*
 * Runs a simulated encoder on one worker thread that serves either a pseudo-terminal master or a
 * connected TCP peer. start or listenTcp opens the line under the mutex and calls begin, which
 * launches run. run polls the line, an eventfd used for wake-ups and the listener. It hands input
 * to readInput, which cuts lines and gives each to completeLine for a scripted or composed reply.
 * Setters change shared state under the mutex and use wakeUp where the thread may be blocked. stop
 * sets stopping, wakes and joins the thread, and only then closes the descriptors.
 */
#include "simulator/encodersimulator.h"

#include "core/cp1252.h"
#include "core/rds_charset.h"

#include "platform/posix_retry.h"
#include "platform/serial_speed.h"
#include "simulator/encoder_dialect.h"
#include "simulator/tcplistener.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr QByteArrayView kTalk = "BLA BLA BLA\r\n";

// Rounds up, so 0.3 ms left becomes a 1 ms poll instead of a busy 0 ms one; a time already past
// gives 0.
int msUntil(Clock::time_point t) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(t - Clock::now()).count();
    return left < 0 ? 0 : int(left);
}

// Resets to -1 so a second call, or a later check of fd >= 0, finds it closed.
void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

} // namespace

struct EncoderSimulator::Impl {
    mutable std::mutex mutex;
    mutable std::condition_variable linesChanged;
    std::thread thread;
    // These two are atomic because pause, writeAll and run test them without the mutex.
    std::atomic<bool> stopping{false};
    std::atomic<bool> vanishRequested{false};
    // An eventfd: wakeUp adds to it and the thread drains it, to cut short any poll the thread is
    // in.
    int wake = -1;

    // Network mode: set before the thread starts. The listener is closed only by the thread, under the mutex,
    // or once the thread has ended.
    bool network = false;
    TcpListener listener;

    // Guarded by mutex.
    int master = -1; // the terminal's master side, or the connected peer in network mode
    int slave = -1;  // kept open so that the master never sees the line hang up when the program closes
    bool running = false;
    bool vanished = false;
    QByteArray slavePath, linkPath, error;
    encoder_sim::ReplyStyle style;
    int replyDelayMs = 0;
    int bursts = 1;
    int burstPauseMs = 0;
    bool talk = false;
    int talkPeriodMs = 20;
    // Each queued reply answers one line, in order, ahead of composed replies.
    std::deque<QByteArray> rawReplies;
    // Compared with lineNumber, which setVanishOnLine resets to 0.
    int vanishOnLine = 0;
    int lineNumber = 0;
    std::map<QByteArray, QByteArray> values;
    QList<ReceivedLine> lines;
    QByteArray bytes;

    TextSet textSet = TextSet::Windows1252;
    // Atomic because readInput tests it for every byte without the mutex.
    std::atomic<bool> lfEndsLines{false};

    // Thread only.
    QByteArray partial;
    bool afterCr = false; // the last byte ended a line with CR: an LF right after it ends nothing

    bool begin();
    void run();
    void acceptPeer();
    void dropPeer(int fd);
    void readInput(int fd);
    void completeLine(const QByteArray& line);
    bool pause(int ms);
    bool writeAll(QByteArrayView data);
    void sendReply(const QByteArray& reply, int pieces, int pauseMs);
    void doVanish();
    void wakeUp() const {
        const std::uint64_t one = 1;
        (void)platform::retryOnInterrupt([&] { return ::write(wake, &one, sizeof one); });
    }
    void drainWake() const {
        std::uint64_t v;
        (void)platform::retryOnInterrupt([&] { return ::read(wake, &v, sizeof v); });
    }
    // Runs f under the mutex and returns its result, so each accessor is a single locked read.
    template <typename F> auto locked(F f) const {
        std::lock_guard lock(mutex);
        return f();
    }
    int masterFd() const {
        return locked([&] { return master; });
    }
};

void EncoderSimulator::Impl::run() {
    auto nextTalk = Clock::now();
    while (!stopping) {
        int fd, timeout = -1;
        {
            std::lock_guard lock(mutex);
            fd = master;
            // Without endless talk, or with no line, the poll has no time limit: only input, a
            // peer or wakeUp end it.
            if (talk && fd >= 0) timeout = msUntil(nextTalk);
        }
        // With no line or no listener the descriptor is -1, and poll ignores that entry.
        pollfd fds[3] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}, {listener.fd(), POLLIN, 0}};
        // A poll failure other than an interruption ends the loop, and with it the thread.
        if (::poll(fds, 3, timeout) == -1 && errno != EINTR) break;
        if (fds[1].revents & POLLIN) drainWake();
        if (stopping) break;
        // A peer that hung up reads as the end of its data; a terminal never hangs up (we hold the slave).
        const short input = network ? POLLIN | POLLHUP | POLLERR : POLLIN;
        // A pending vanish is handled before any read, so nothing more is read from a line about
        // to close.
        if (vanishRequested)
            doVanish();
        else if (fds[0].revents & input)
            readInput(fd);
        if (fds[2].revents & POLLIN) acceptPeer();
        std::unique_lock lock(mutex);
        if (talk && master >= 0 && Clock::now() >= nextTalk) {
            nextTalk = Clock::now() + std::chrono::milliseconds(talkPeriodMs);
            // writeAll locks the mutex itself through masterFd, so the lock must be released
            // first.
            lock.unlock();
            writeAll(kTalk);
        }
    }
}

void EncoderSimulator::Impl::acceptPeer() {
    const int peer = listener.accept();
    if (peer < 0) return;
    std::lock_guard lock(mutex);
    // A new peer replaces the old one: the old socket is closed and its half-received line is
    // dropped.
    closeFd(master);
    master = peer;
    partial.clear();
}

void EncoderSimulator::Impl::dropPeer(int fd) {
    std::lock_guard lock(mutex);
    // Closes only the peer that was read; a peer that acceptPeer put in its place stays.
    if (master == fd) closeFd(master);
    partial.clear();
}

void EncoderSimulator::Impl::readInput(int fd) {
    char buffer[4096];
    // Reads until the non-blocking descriptor is empty; an empty descriptor reads -1 with EAGAIN,
    // and the loop returns.
    for (;;) {
        const auto n = platform::retryOnInterrupt([&] { return ::read(fd, buffer, sizeof buffer); });
        // In network mode a 0 means the peer closed. Any error other than would-block drops the
        // peer as well.
        if (network && (n == 0 || (n == -1 && errno != EAGAIN && errno != EWOULDBLOCK))) dropPeer(fd);
        if (n <= 0) return;
        {
            std::lock_guard lock(mutex);
            bytes.append(buffer, n);
        }
        for (ssize_t i = 0; i < n; ++i) {
            // CR always ends a line. LF ends one only when enabled and not right after a CR, so
            // with LF on, "A\r\nB\n" gives "A" and "B" and no empty line between. An LF that ends
            // no line is never stored.
            const bool endsLine = buffer[i] == '\r' || (buffer[i] == '\n' && !afterCr && lfEndsLines);
            afterCr = buffer[i] == '\r';
            if (endsLine) {
                completeLine(std::exchange(partial, {}));
                // The reply may have stopped the simulator or made it vanish, or a new peer may
                // have replaced fd; the rest of the buffer then belongs to no line.
                if (stopping || masterFd() != fd) return;
            } else if (buffer[i] != '\n') {
                partial.append(buffer[i]);
            }
        }
    }
}

void EncoderSimulator::Impl::completeLine(const QByteArray& line) {
    QByteArray reply;
    int delay, pieces, pauseMs;
    {
        std::lock_guard lock(mutex);
        lines.append({line, Clock::now()});
        linesChanged.notify_all();
        // Lines are counted only while vanishOnLine is set. The vanishing line gets no reply and
        // uses up no raw reply.
        if (vanishOnLine > 0 && ++lineNumber == vanishOnLine)
            vanishRequested = true;
        else if (!rawReplies.empty()) {
            reply = rawReplies.front();
            rawReplies.pop_front();
        } else {
            reply = encoder_sim::composeReply(line, style, values);
        }
        // Timing is copied under the lock so that the sleeping and writing below run without
        // holding it.
        delay = replyDelayMs;
        pieces = bursts;
        pauseMs = burstPauseMs;
    }
    // This is also true when vanish() was called from another thread meanwhile; the reply is then
    // dropped.
    if (vanishRequested) {
        doVanish();
        return;
    }
    // An empty reply, from the Silent dialect or an empty raw reply, sends nothing. A delay cut
    // short by stop or vanish drops the reply.
    if (!reply.isEmpty() && pause(delay)) sendReply(reply, pieces, pauseMs);
}

void EncoderSimulator::Impl::sendReply(const QByteArray& reply, int pieces, int pauseMs) {
    // The piece size is rounded up: 10 bytes in 3 pieces gives (10+2)/3 = 4, so the pieces are 4,
    // 4 and 2 bytes.
    const qsizetype size = (reply.size() + pieces - 1) / std::max(1, pieces);
    for (qsizetype at = 0; at < reply.size(); at += size) {
        // Pauses fall between pieces, never before the first.
        if (at > 0 && !pause(pauseMs)) return;
        if (!writeAll(QByteArrayView(reply).sliced(at, std::min(size, reply.size() - at)))) return;
    }
}

// Sleeps ms unless stopped or told to vanish meanwhile; false then.
bool EncoderSimulator::Impl::pause(int ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (!stopping && !vanishRequested) {
        const int left = msUntil(until);
        if (left == 0) return true;
        pollfd fd{wake, POLLIN, 0};
        // Waits on the eventfd so that stop or vanish end the sleep at once.
        if (::poll(&fd, 1, left) > 0) drainWake();
    }
    return false;
}

bool EncoderSimulator::Impl::writeAll(QByteArrayView data) {
    const int fd = masterFd();
    // The descriptor is read once. A stop or vanish ends the loop with data left, so the call
    // returns false.
    while (!data.isEmpty() && !stopping && !vanishRequested && fd >= 0) {
        // A peer that left must not end the process with SIGPIPE.
        const auto n = platform::retryOnInterrupt([&] {
            return network ? ::send(fd, data.data(), size_t(data.size()), MSG_NOSIGNAL)
                           : ::write(fd, data.data(), size_t(data.size()));
        });
        if (n > 0) {
            data = data.sliced(n);
            continue;
        }
        // EAGAIN means the line is full: wait for room, or for a wake-up that lets the loop test
        // stopping and vanishRequested again.
        if (n == -1 && errno != EAGAIN) return false;
        pollfd fds[2] = {{fd, POLLOUT, 0}, {wake, POLLIN, 0}};
        if (::poll(fds, 2, -1) > 0 && (fds[1].revents & POLLIN)) drainWake();
    }
    return data.isEmpty();
}

// Runs on the thread, so closing the listener here keeps the rule given above. The link is removed
// so the path no longer resolves.
void EncoderSimulator::Impl::doVanish() {
    std::lock_guard lock(mutex);
    closeFd(master);
    closeFd(slave);
    listener.close();
    if (!linkPath.isEmpty()) ::unlink(linkPath.constData());
    vanished = true;
    // vanished stays true until the next begin, and stop then leaves the already removed link
    // alone.
    vanishRequested = false;
}

EncoderSimulator::EncoderSimulator() : d(std::make_unique<Impl>()) {}

EncoderSimulator::~EncoderSimulator() {
    stop();
}

bool EncoderSimulator::start(const QByteArray& linkPath) {
    // The previous line and thread are shut first, so calling start again restarts the simulator.
    stop();
    std::lock_guard lock(d->mutex);
    d->error.clear();
    char name[256] = {};
    // name receives the slave's path, which becomes slavePath and the link's target.
    if (::openpty(&d->master, &d->slave, name, nullptr, nullptr) == -1) {
        d->error = "openpty: " + QByteArray(std::strerror(errno));
        return false;
    }
    ::fcntl(d->master, F_SETFL, ::fcntl(d->master, F_GETFL) | O_NONBLOCK);
    ::fcntl(d->master, F_SETFD, FD_CLOEXEC);
    ::fcntl(d->slave, F_SETFD, FD_CLOEXEC);
    // Raw from the start: a fresh terminal echoes, and our answers would come back to us as commands.
    termios t{};
    if (::tcgetattr(d->slave, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(d->slave, TCSANOW, &t);
    }
    d->slavePath = name;
    d->wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (!linkPath.isEmpty()) {
        struct stat st {};
        // Only a symbolic link is removed: a regular file at that path makes symlink fail, and
        // start returns false with error set.
        if (::lstat(linkPath.constData(), &st) == 0 && S_ISLNK(st.st_mode)) ::unlink(linkPath.constData());
        if (::symlink(name, linkPath.constData()) == -1) {
            d->error = "symlink " + linkPath + ": " + QByteArray(std::strerror(errno));
            closeFd(d->master);
            closeFd(d->slave);
            closeFd(d->wake);
            return false;
        }
    }
    d->linkPath = linkPath;
    d->network = false;
    return d->begin();
}

bool EncoderSimulator::listenTcp(const QByteArray& host, quint16 port) {
    stop();
    std::lock_guard lock(d->mutex);
    d->error.clear();
    // listen fills error itself when it fails.
    if (!d->listener.listen(host, port, d->error)) return false;
    d->slavePath.clear();
    d->linkPath.clear();
    d->wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    d->network = true;
    return d->begin();
}

// Starts answering; the caller holds the mutex and has opened the line.
bool EncoderSimulator::Impl::begin() {
    // Reset under the caller's lock before the thread starts, so run never sees a stop left over
    // from an earlier session.
    stopping = false;
    vanishRequested = false;
    vanished = false;
    running = true;
    thread = std::thread([this] { run(); });
    return true;
}

void EncoderSimulator::stop() {
    {
        std::lock_guard lock(d->mutex);
        // When not running there is nothing to close, so a second stop, or a stop before any
        // start, does nothing.
        if (!d->running) return;
    }
    // The mutex is not held while joining, because the thread takes it on every pass.
    d->stopping = true;
    d->wakeUp();
    d->thread.join();
    std::lock_guard lock(d->mutex);
    closeFd(d->master);
    closeFd(d->slave);
    closeFd(d->wake);
    d->listener.close();
    // After a vanish the link is already gone.
    if (!d->linkPath.isEmpty() && !d->vanished) ::unlink(d->linkPath.constData());
    d->running = false;
}

bool EncoderSimulator::isRunning() const {
    std::lock_guard lock(d->mutex);
    return d->running;
}

QByteArray EncoderSimulator::errorString() const {
    return d->locked([&] { return d->error; });
}
QByteArray EncoderSimulator::slavePath() const {
    return d->locked([&] { return d->slavePath; });
}
QByteArray EncoderSimulator::linkPath() const {
    return d->locked([&] { return d->linkPath; });
}
quint16 EncoderSimulator::tcpPort() const {
    return d->locked([&] { return d->network ? d->listener.port() : quint16(0); });
}
bool EncoderSimulator::hasPeer() const {
    return d->locked([&] { return d->network && d->master >= 0; });
}
bool EncoderSimulator::hasVanished() const {
    return d->locked([&] { return d->vanished; });
}
QList<EncoderSimulator::ReceivedLine> EncoderSimulator::receivedLines() const {
    return d->locked([&] { return d->lines; });
}
QByteArray EncoderSimulator::receivedBytes() const {
    return d->locked([&] { return d->bytes; });
}

void EncoderSimulator::setDialect(Dialect dialect) {
    d->locked([&] { d->style.dialect = dialect; });
}
void EncoderSimulator::setReplyDelay(int ms) {
    d->locked([&] { d->replyDelayMs = std::max(0, ms); });
}
void EncoderSimulator::setBursts(int count, int pauseMs) {
    d->locked([&] {
        d->bursts = std::max(1, count);
        d->burstPauseMs = std::max(0, pauseMs);
    });
}
void EncoderSimulator::setEcho(bool on) {
    d->locked([&] { d->style.echo = on; });
}
void EncoderSimulator::setZeroByteInReply(bool on) {
    d->locked([&] { d->style.zeroByte = on; });
}
void EncoderSimulator::setEndlessTalk(bool on, int periodMs) {
    d->locked([&] {
        d->talk = on;
        d->talkPeriodMs = std::max(1, periodMs);
    });
    d->wakeUp(); // the thread may be waiting without a time limit
}
void EncoderSimulator::queueRawReply(const QByteArray& bytes) {
    d->locked([&] { d->rawReplies.push_back(bytes); });
}
void EncoderSimulator::setVanishOnLine(int n) {
    d->locked([&] {
        d->vanishOnLine = n;
        d->lineNumber = 0;
    });
}
void EncoderSimulator::vanish() {
    d->vanishRequested = true;
    d->wakeUp();
}
void EncoderSimulator::setValue(const QByteArray& name, const QByteArray& value) {
    d->locked([&] { d->values[name] = value; });
}
QByteArray EncoderSimulator::value(const QByteArray& name) const {
    return d->locked([&] {
        const auto it = d->values.find(name);
        return it == d->values.end() ? QByteArray() : it->second;
    });
}

void EncoderSimulator::setLfEndsLines(bool on) {
    d->lfEndsLines = on;
}

void EncoderSimulator::setTextSet(TextSet set) {
    d->locked([&] { d->textSet = set; });
}

QString EncoderSimulator::text(const QByteArray& name) const {
    const QByteArray bytes = value(name);
    switch (d->locked([&] { return d->textSet; })) {
    case TextSet::Rds:
        return rds_charset::decode(bytes);
    case TextSet::Utf8:
        return QString::fromUtf8(bytes);
    case TextSet::Windows1252:
        break;
    }
    return cp1252::toUnicode(bytes);
}

void EncoderSimulator::clearReceived() {
    d->locked([&] {
        d->lines.clear();
        d->bytes.clear();
    });
}

// Counts every line since the last clearReceived, so a count already reached returns true at once.
bool EncoderSimulator::waitForLines(int count, int timeoutMs) const {
    std::unique_lock lock(d->mutex);
    return d->linesChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [&] { return d->lines.size() >= count; });
}

EncoderSimulator::LineSettings EncoderSimulator::lineSettings() const {
    std::lock_guard lock(d->mutex);
    LineSettings s;
    termios t{};
    // On a pseudo-terminal the master reports the slave's settings: those the program applied.
    if (d->master < 0 || ::tcgetattr(d->master, &t) == -1) return s;
    (void)platform::readSpeed(d->master, s.baudRate);
    // CSIZE masks the character size; anything other than CS5, CS6 or CS7 is reported as 8.
    const tcflag_t size = t.c_cflag & CSIZE;
    s.dataBits = size == CS5 ? 5 : size == CS6 ? 6 : size == CS7 ? 7 : 8;
    s.parity = t.c_cflag & PARENB;
    s.twoStopBits = t.c_cflag & CSTOPB;
    s.rtsCts = t.c_cflag & CRTSCTS;
    s.xonXoffOut = t.c_iflag & IXON;
    s.xonXoffIn = t.c_iflag & IXOFF;
    s.xonChar = t.c_cc[VSTART];
    s.xoffChar = t.c_cc[VSTOP];
    // True only when all these flags are off, as cfmakeraw leaves them.
    s.raw = !(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) && !(t.c_oflag & OPOST) &&
            !(t.c_iflag & (ICRNL | INLCR | IGNCR));
    return s;
}
