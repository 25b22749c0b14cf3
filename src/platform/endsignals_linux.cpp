#include "platform/endsignals.h"

#include "platform/posix_retry.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The self-pipe: written by the handler, read on the event loop.
int tube[2] = {-1, -1};
constexpr int signaux[] = {SIGTERM, SIGHUP, SIGINT};

void gestionnaire(int numero) {
    const int sauve = errno;
    const unsigned char octet = static_cast<unsigned char>(numero);
    // Async-signal-safe; a full pipe already holds a request to end.
    [[maybe_unused]] const ssize_t n = ::write(tube[1], &octet, 1);
    errno = sauve;
}

} // namespace

EndSignals::EndSignals(QObject* parent) : QObject(parent) {
    if (::pipe2(tube, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = new QSocketNotifier(tube[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EndSignals::lire);
    struct sigaction action {};
    action.sa_handler = gestionnaire;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int s : signaux)
        ::sigaction(s, &action, nullptr);
}

EndSignals::~EndSignals() {
    if (!notifier_) return;
    for (const int s : signaux)
        ::signal(s, SIG_DFL);
    ::close(tube[0]);
    ::close(tube[1]);
    tube[0] = tube[1] = -1;
}

void EndSignals::lire() {
    unsigned char octets[16];
    const ssize_t n = platform::retryOnInterrupt([&] { return ::read(tube[0], octets, sizeof octets); });
    for (ssize_t i = 0; i < n; ++i)
        emit received(octets[i]);
}
