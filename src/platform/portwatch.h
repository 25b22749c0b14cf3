#pragma once
// Tells when serial devices may have come or gone, without polling: inotify on the device folder, on its
// serial/ folder and on serial/by-id/ (where udev keeps the adapters' stable names). Folders that do not
// exist yet (serial/ appears with the first USB adapter) are watched as soon as they do. A burst of events
// (a device that comes and goes many times a second) gives at most one changed() per SettleMs.
//
// Window thread only: the events are read by the event loop.

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <map>
#include <memory>

class QSocketNotifier;

namespace platform {

class PortWatch : public QObject {
    Q_OBJECT

public:
    static constexpr int SettleMs = 150;

    // devRoot is normally /dev; tests give a folder of their own.
    explicit PortWatch(const QByteArray& devRoot, QObject* parent = nullptr);
    ~PortWatch() override;

    // False when the system refused a watch on devRoot (missing folder, no inotify left): no changed() then.
    bool Active() const { return watches_.count(devRoot_) != 0; }

signals:
    // The device folders changed since the last signal.
    void changed();

private:
    void addMissingWatches();
    void readEvents();

    QByteArray devRoot_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::map<QByteArray, int> watches_; // folder -> watch descriptor
    QTimer settle_;
};

} // namespace platform
