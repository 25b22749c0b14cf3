#pragma once
// An MPRIS player on the session bus as a title source: the title is "artist - title" (the artists joined by
// ", "; the title alone when there is no artist), read when the source starts and followed on the player's
// PropertiesChanged signal, without polling. A player that leaves the bus keeps its last title and is
// followed again when it comes back. A burst of signals is merged into one look 100 ms after its first
// signal; a title that is empty or that did not change raises nothing.

#include "titling/titlesource.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QTimer>
#include <QVariantMap>

class QDBusMessage;
class QDBusPendingCallWatcher;

class MprisTitleSource : public TitleSource {
    Q_OBJECT

public:
    static constexpr int MergeDelayMs = 100;

    // address: "mpris:" + the player's bus name ("mpris:org.mpris.MediaPlayer2.vlc"); bus: where it is looked for.
    explicit MprisTitleSource(const QByteArray& address, const QDBusConnection& bus = QDBusConnection::sessionBus(),
                              QObject* parent = nullptr);
    ~MprisTitleSource() override;

    QByteArray address() const override { return address_; }
    void start() override;
    void stop() override;
    TitleReading read() override { return title_; }

    // The MPRIS players on the session bus now, as sources ("mpris:" + bus name).
    static QList<QByteArray> playersOnBus(const QDBusConnection& bus = QDBusConnection::sessionBus());
    // The title a player's metadata gives ("" when it has no title), in Windows-1252.
    static QByteArray titleFromMetadata(const QVariantMap& metadata);

private slots:
    void propertiesChanged(const QString& interfaceName, const QVariantMap& changed, const QStringList& invalidated);

private:
    void askMetadata();
    void metadataArrived(QDBusPendingCallWatcher* call);
    void takeMetadata(const QVariantMap& metadata);

    QByteArray address_;
    QString busName_;
    QDBusConnection bus_;
    QDBusServiceWatcher watcher_;
    QTimer merge_;
    bool running_ = false;
    TitleReading title_;
};
