/*
 * Follows one MPRIS player's metadata over D-Bus. start watches the bus name and matches its
 * PropertiesChanged signal; every trigger (start, the player reappearing, a Metadata change) only
 * starts merge_, whose time-out asks for Metadata asynchronously. metadataArrived turns the answer
 * into takeMetadata or a failure. running_ makes start and stop idempotent and drops answers that
 * arrive after stop.
 */
#include "titling/mpristitlesource.h"

#include "titling/nowplayinganswer.h"
#include "titling/titlesourceaddress.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

const QString kPath = "/org/mpris/MediaPlayer2";
const QString kPlayer = "org.mpris.MediaPlayer2.Player";
const QString kProperties = "org.freedesktop.DBus.Properties";

enum FailureKind { Absent = 1, NoAnswer, EmptyTitle };

// Metadata arrives as a D-Bus dictionary that Qt hands over unconverted.
QVariantMap asMap(const QVariant& value) {
    if (value.canConvert<QDBusArgument>()) return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    return value.toMap();
}

QStringList asStrings(const QVariant& value) {
    if (value.canConvert<QDBusArgument>()) return qdbus_cast<QStringList>(value.value<QDBusArgument>());
    // The artist value may come as a single string instead of a list, so it is wrapped as a
    // one-item list.
    if (value.typeId() == QMetaType::QString) return {value.toString()};
    return value.toStringList();
}

} // namespace

MprisTitleSource::MprisTitleSource(const QByteArray& address, const QDBusConnection& bus, QObject* parent)
    : TitleSource(parent), address_(address), busName_(QString::fromUtf8(mprisBusName(address))), bus_(bus) {
    merge_.setSingleShot(true);
    merge_.setInterval(MergeDelayMs);
    connect(&merge_, &QTimer::timeout, this, &MprisTitleSource::askMetadata);
    watcher_.setConnection(bus_);
    watcher_.setWatchMode(QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration);
    // A player coming back is read again after the merge delay; leaving only records a failure, so
    // title_ keeps the last title.
    connect(&watcher_, &QDBusServiceWatcher::serviceRegistered, this, [this] { merge_.start(); });
    connect(&watcher_, &QDBusServiceWatcher::serviceUnregistered, this,
            [this] { setFailure(Absent, "Lecteur absent du bus : " + busName_.toUtf8()); });
}

MprisTitleSource::~MprisTitleSource() {
    stop();
}

void MprisTitleSource::start() {
    if (running_) return;
    running_ = true;
    watcher_.addWatchedService(busName_);
    // The signal is matched on the bus name as given: the bus routes it by the player's unique name, which
    // changes when the player comes back, and Qt follows the owner of the given name.
    bus_.connect(busName_, kPath, kProperties, "PropertiesChanged", this,
                 SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    merge_.start();
}

void MprisTitleSource::stop() {
    if (!running_) return;
    running_ = false;
    merge_.stop();
    watcher_.removeWatchedService(busName_);
    // The disconnect must name the same service, path, interface, signal and slot as the connect
    // in start, or the match stays registered.
    bus_.disconnect(busName_, kPath, kProperties, "PropertiesChanged", this,
                    SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
}

QList<QByteArray> MprisTitleSource::playersOnBus(const QDBusConnection& bus) {
    QList<QByteArray> players;
    const QDBusConnectionInterface* names = bus.interface();
    if (!names) return players;
    // registeredServiceNames() is a blocking call; names are kept only with the MPRIS prefix and
    // sorted so the list order does not depend on the bus.
    for (const QString& name : names->registeredServiceNames().value())
        if (name.startsWith("org.mpris.MediaPlayer2.")) players.append(kMprisPrefix + name.toUtf8());
    std::sort(players.begin(), players.end());
    return players;
}

QByteArray MprisTitleSource::titleFromMetadata(const QVariantMap& metadata) {
    const QString title = metadata.value("xesam:title").toString();
    if (title.isEmpty()) return {};
    const QString artists = asStrings(metadata.value("xesam:artist")).join(", ");
    // Artists ["A", "B"] and title "Song" give "A, B - Song"; an empty title gives "" even when
    // artists exist.
    return firstLineAsTitle((artists.isEmpty() ? title : artists + " - " + title).toUtf8());
}

void MprisTitleSource::propertiesChanged(const QString& interfaceName, const QVariantMap& changed,
                                         const QStringList& invalidated) {
    if (interfaceName != kPlayer) return;
    if (!changed.contains("Metadata") && !invalidated.contains("Metadata")) return;
    // Not restarting an active timer keeps a steady stream of signals from postponing the read
    // indefinitely.
    if (!merge_.isActive()) merge_.start();
}

void MprisTitleSource::askMetadata() {
    QDBusMessage call = QDBusMessage::createMethodCall(busName_, kPath, kProperties, "Get");
    call << kPlayer << QString("Metadata");
    // The call times out after 5000 ms; the watcher is parented to the source and freed in
    // metadataArrived.
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call, 5000), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, &MprisTitleSource::metadataArrived);
}

void MprisTitleSource::metadataArrived(QDBusPendingCallWatcher* call) {
    call->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *call;
    // The watcher is already scheduled for deletion here, so an answer arriving after stop is
    // dropped without leaking it.
    if (!running_) return;
    if (reply.isError()) {
        // ServiceUnknown means no owner of the bus name; any other error, a time-out included,
        // counts as no answer.
        const bool absent = reply.error().type() == QDBusError::ServiceUnknown;
        setFailure(absent ? Absent : NoAnswer,
                   (absent ? "Lecteur absent du bus : " : "Le lecteur ne r\xE9pond pas : ") + busName_.toUtf8());
        return;
    }
    takeMetadata(asMap(reply.value().variant()));
}

void MprisTitleSource::takeMetadata(const QVariantMap& metadata) {
    const QByteArray title = titleFromMetadata(metadata);
    if (title.isEmpty()) return setFailure(EmptyTitle, "Titre vide (le dernier titre est gard\xE9)");
    setFailure(0, {});
    if (title_.exists && title_.title == title) return;
    title_ = {true, title};
    emit changed();
}
