/*
 * Turns SIGTERM, SIGHUP and SIGINT into the received signal. The handler writes each signal number
 * as one byte into a nonblocking self-pipe, and readPending, woken by a socket notifier on the
 * read end, emits one signal per byte it reads.
 */
#include "platform/endsignals.h"

#include "platform/posix_retry.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The self-pipe: written by the handler, read on the event loop.
int selfPipe[2] = {-1, -1};
constexpr int signalSet[] = {SIGTERM, SIGHUP, SIGINT};

void handler(int number) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    // Async-signal-safe; a full pipe already holds a request to end.
    [[maybe_unused]] const ssize_t n = ::write(selfPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

EndSignals::EndSignals(QObject* parent) : QObject(parent) {
    // Nonblocking, so the handler never waits on a full pipe. On failure notifier_ stays null, no
    // handler is installed and the destructor does nothing.
    if (::pipe2(selfPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = new QSocketNotifier(selfPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EndSignals::readPending);
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int s : signalSet)
        ::sigaction(s, &action, nullptr);
}

EndSignals::~EndSignals() {
    if (!notifier_) return;
    // The default actions come back before the pipe closes, so a late signal never writes into a
    // closed descriptor.
    for (const int s : signalSet)
        ::signal(s, SIG_DFL);
    ::close(selfPipe[0]);
    ::close(selfPipe[1]);
    selfPipe[0] = selfPipe[1] = -1;
}

void EndSignals::readPending() {
    unsigned char bytes[16];
    const ssize_t n = platform::retryOnInterrupt([&] { return ::read(selfPipe[0], bytes, sizeof bytes); });
    for (ssize_t i = 0; i < n; ++i)
        emit received(bytes[i]);
}
