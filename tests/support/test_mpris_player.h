#pragma once
// An MPRIS player for tests: it owns a bus name on a given bus, answers Properties.Get/GetAll for the
// player's "Metadata" and "PlaybackStatus", and raises PropertiesChanged as a real player does when its track
// or its state changes. It can leave the bus and come back under the same name.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QUuid>

namespace testsupport {

class TestMprisPlayer : public QDBusVirtualObject {
public:
    static constexpr const char* kPath = "/org/mpris/MediaPlayer2";
    static constexpr const char* kPlayer = "org.mpris.MediaPlayer2.Player";

    TestMprisPlayer(QString busAddress, QString busName)
        : busAddress_(std::move(busAddress)), busName_(std::move(busName)) {}
    ~TestMprisPlayer() override { leave(); }

    // Connects to the bus and takes the name; false when the name could not be taken.
    bool join() {
        connection_ = "player-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QDBusConnection bus = QDBusConnection::connectToBus(busAddress_, connection_);
        return bus.registerVirtualObject(kPath, this) && bus.registerService(busName_);
    }
    // Drops the connection, as a player that quits does.
    void leave() {
        if (connection_.isEmpty()) return;
        QDBusConnection::disconnectFromBus(connection_);
        connection_.clear();
    }

    void setTrack(const QStringList& artists, const QString& title) {
        metadata_ = {{"xesam:title", title}};
        if (!artists.isEmpty()) metadata_.insert("xesam:artist", artists);
        announce({{"Metadata", metadata_}});
    }
    void setPlaybackStatus(const QString& status) {
        status_ = status;
        announce({{"PlaybackStatus", status_}});
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != "org.freedesktop.DBus.Properties") return false;
        const QVariantMap all{{"Metadata", metadata_}, {"PlaybackStatus", status_}};
        if (message.member() == "GetAll") return connection.send(message.createReply(all));
        if (message.member() != "Get" || message.arguments().size() != 2) return false;
        const QString name = message.arguments().at(1).toString();
        if (!all.contains(name)) return connection.send(message.createErrorReply(QDBusError::UnknownProperty, name));
        return connection.send(message.createReply(QVariant::fromValue(QDBusVariant(all.value(name)))));
    }

private:
    void announce(const QVariantMap& changed) {
        if (connection_.isEmpty()) return;
        QDBusMessage signal = QDBusMessage::createSignal(kPath, "org.freedesktop.DBus.Properties", "PropertiesChanged");
        signal << QString(kPlayer) << changed << QStringList();
        QDBusConnection(connection_).send(signal);
    }

    QString busAddress_;
    QString busName_;
    QString connection_;
    QVariantMap metadata_;
    QString status_ = "Playing";
};

} // namespace testsupport
