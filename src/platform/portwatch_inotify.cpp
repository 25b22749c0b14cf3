// inotify on the device folders. udev creates a device node, then sets its group and mode, then adds its
// by-id link: creations, removals, renames and attribute changes all count, so that a port the user could not
// open a moment ago is tried again once its permissions are set.

#include "platform/portwatch.h"

#include "platform/posix_retry.h"

#include <QSocketNotifier>

#include <array>
#include <climits>
#include <sys/inotify.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr uint32_t kMask =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

} // namespace

PortWatch::PortWatch(const QByteArray& devRoot, QObject* parent) : QObject(parent), devRoot_(devRoot) {
    settle_.setSingleShot(true);
    settle_.setInterval(SettleMs);
    connect(&settle_, &QTimer::timeout, this, &PortWatch::changed);
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &PortWatch::readEvents);
    addMissingWatches();
}

PortWatch::~PortWatch() {
    notifier_.reset();
    if (fd_ >= 0) ::close(fd_);
}

void PortWatch::addMissingWatches() {
    for (const QByteArray& folder : {devRoot_, devRoot_ + "/serial", devRoot_ + "/serial/by-id"}) {
        if (watches_.count(folder)) continue;
        const int wd = inotify_add_watch(fd_, folder.constData(), kMask);
        if (wd >= 0) watches_[folder] = wd;
    }
}

void PortWatch::readEvents() {
    alignas(inotify_event) std::array<char, 16 * (sizeof(inotify_event) + NAME_MAX + 1)> buffer{};
    for (;;) {
        const ssize_t length = retryOnInterrupt([&] { return ::read(fd_, buffer.data(), buffer.size()); });
        if (length <= 0) break;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            // A removed folder's watch is gone; it is watched again when the folder comes back.
            if (event->mask & IN_IGNORED) std::erase_if(watches_, [&](const auto& w) { return w.second == event->wd; });
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    addMissingWatches();
    // At most one signal per settle time, however fast the events come.
    if (!settle_.isActive()) settle_.start();
}

} // namespace platform
