#pragma once
// The whole engine of a station without a window: port, send queue, link supervisor, title flow, trigger
// event, batch commands, announcement and exchange journal, composed and started from a settings file. The
// service program runs it; it needs Qt Core (and the title sources' Network and D-Bus) only.
//
// The settings file is read, never written: the engine's own writes (the port's open state, the port page's
// save at start) are dropped, so that a file kept by its administrator (read-only under /etc for a system
// service) stays as it was written. Window thread only; errors reaching the event loop are journalled and
// told by errorReported().

#include "core/inifile.h"
#include "core/programstate.h"
#include "serial/exchangejournal.h"
#include "serial/linksupervisor.h"
#include "serial/pageparametragestate.h"
#include "serial/sendqueue.h"
#include "serial/streamnamesource.h"
#include "serial/tcomport.h"
#include "titling/pageactionstate.h"
#include "titling/pageamorcagestate.h"
#include "titling/pageannoncestate.h"
#include "titling/pagetitragestate.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

class AppError;

// The port's line settings as stored: a change of any of them reopens the port at a reload.
struct StoredPortSettings {
    QList<QByteArray> values;
    bool operator==(const StoredPortSettings&) const = default;
    static StoredPortSettings Read(const IniFile& file);
};

class StationEngine : public QObject, public StreamNameSource, public AnswerSink, public ExchangeObserver {
    Q_OBJECT

public:
    // How often a stored-open port that could not be opened is tried again.
    static constexpr int PortRetryMs = 2000;

    explicit StationEngine(QObject* parent = nullptr);
    ~StationEngine() override;

    // Journal in journalFolder (ends with "/"), settings from settingsPath, then the start: stored settings
    // restored, title flow run, the port opened when it was stored open (retried until it is there), the
    // announcement armed. Installs the application-wide error handler.
    void Start(const QByteArray& settingsPath, const QByteArray& journalFolder);
    // Reads the settings file again and applies it; the port is closed and reopened only when its stored
    // line settings or open state changed.
    void Reload();
    // The title on air sent again (the status server's resend).
    void ResendTitle();
    // Where every error of the engine ends: journalled, shown on the port's state, told by errorReported().
    void ReportError(const AppError& error);
    // Writes the journal out (the clean end).
    void Close();

    // The stored stream name (no box to type it in here).
    QByteArray StreamName() const override;
    // AnswerSink: answers go to the port's state, which tells them (answerShown).
    void showInLabel(AnswerTarget label, const QByteArray& caption) override;
    void showInEditBox(AnswerTarget box, const QByteArray& text) override;
    // ExchangeObserver: handed on to the supervisor, which tells them (exchangeDone).
    void ExchangeDone(const ExchangeResult& exchange, const QByteArray& error) override;

    // True while ReportError runs: the journal lines written meanwhile are the error's.
    bool ReportingError() const { return reportingError_; }
    // True while a port stored open is waited for.
    bool WaitingForPort() const { return portRetry_.isActive(); }

    ProgramState State;
    IniFile Settings;
    TComPort ComPort1;
    SendSettings CurrentSendSettings;
    SendQueue FileEnvoi;
    LinkSupervisor Supervisor;
    PageTitrageState Titling;
    PageActionState Event;
    PageAmorcageState Batch;
    PageAnnonceState Announcement;
    // The port's behaviour: settings restored onto the port, link status, the read-back after each title.
    PageParametrageState Port;
    ExchangeJournal Journal;

signals:
    // An error reached the engine (message in Windows-1252).
    void errorReported(const QByteArray& message);
    // The link may have changed state (opened, closed, lost, silent, waited for).
    void linkChanged();

private:
    void Bind();
    // How a restore treats the port: its page's restore (at start), the stored line settings onto the closed
    // port (a reload that changed them), or its send settings only (the port stays as it is).
    enum class PortRestore { ByThePortPage, LineSettings, SendSettingsOnly };
    void RestoreStoredSettings(PortRestore port);
    void RestoreSendSettings();
    void ApplyStoredLineSettings();
    void KeepStoredPort();
    void OpenStoredPort();
    void RetryPort();
    void journal(const QByteArray& line);

    QTimer portRetry_;
    StoredPortSettings storedPort_;
    bool reportingError_ = false;
};
