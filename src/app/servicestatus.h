#pragma once
// What the status server tells of a running engine: the title last sent, the encoder's last answer, the link
// state, the last error, the time of the last change, the last journal lines and the counters of the metrics.
// A plain model: the service feeds it from the engine's signals, the server only reads it.
//
// Texts come in as Windows-1252 and go out as Unicode (JSON) or UTF-8 (metrics). Window thread only.

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QStringList>

enum class LinkState { Closed, Connected, Lost, Silent };

// "closed", "connected", "lost", "silent".
const char* linkStateName(LinkState state);
// The same in French, for people (Windows-1252): "fermée", "connectée", "perdue", "encodeur muet".
QByteArray linkStateText(LinkState state);

class ServiceStatus : public QObject {
    Q_OBJECT

public:
    static constexpr int JournalLines = 50;

    explicit ServiceStatus(QObject* parent = nullptr);

    // A title the encoder accepted (the text after "name=").
    void TitleSent(const QByteArray& title, const QDateTime& when);
    // An exchange the encoder accepted (answered, not "NO"), and one it refused or that failed.
    void CommandAccepted(const QDateTime& when);
    void CommandRefused();
    // The encoder's answer as shown ("&&" stands for one "&").
    void Answered(const QByteArray& caption, const QDateTime& when);
    // The link's state now; a lost link coming back counts a reconnection, each start of a silence a silence.
    void SetLink(LinkState state, const QDateTime& when);
    void ErrorReported(const QByteArray& message, const QDateTime& when);
    // A line of the exchange journal (already Unicode).
    void JournalLine(const QString& line);

    LinkState Link() const { return link_; }
    QJsonObject Json() const;
    // The Prometheus text format.
    QByteArray Metrics() const;

signals:
    void changed();

private:
    void touch(const QDateTime& when);

    QString title_;
    QString answer_;
    QString lastError_;
    LinkState link_ = LinkState::Closed;
    QDateTime since_;
    QStringList journal_;
    quint64 titlesSent_ = 0;
    quint64 commandsRefused_ = 0;
    quint64 reconnections_ = 0;
    quint64 silences_ = 0;
    QDateTime lastAccepted_;
};
