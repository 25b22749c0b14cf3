/*
 * Stands between the send queue, the port reconnector and the silence watch. Each exchange report
 * is journalled, counted by the silence watch when it did not fail, and then passed on through
 * signals. Port errors are journalled once and a serial error starts a lost-device check.
 * Reconnector and silence callbacks become journal lines, linkError and statusChanged for the
 * page.
 */
#include "serial/linksupervisor.h"

#include "core/apperror.h"
#include "core/programstate.h"
#include "serial/ecomport.h"
#include "serial/exchangejournal.h"
#include "serial/journal_line.h"
#include "serial/port_error_text.h"
#include "serial/tcomport.h"
#include "simulator/encodersimulator.h"

#include <QDateTime>
#include <QTimer>

LinkSupervisor::LinkSupervisor(TCustomComPort& port, const ProgramState& state, QObject* parent)
    : QObject(parent), Reconnection(port, state, *this), port_(&port) {
    Silence.setObserver(this);
}

void LinkSupervisor::ProbeDue() {
    if (port_ && port_->Connected()) emit probeWanted();
}

void LinkSupervisor::BindJournal(ExchangeJournal& journal) {
    journal_ = &journal;
}

bool LinkSupervisor::UsesSimulator() const {
    const EncoderSimulator* sim = simulator_.Simulator();
    // The open port counts as the simulator only while the simulator runs and the port's path
    // equals the simulator's slave path.
    return port_ && port_->Connected() && sim && simulator_.IsRunning() && port_->Port() == sim->slavePath();
}

LinkStatus LinkSupervisor::Status() const {
    if (port_ && port_->Connected()) {
        LinkStatus status{"Connect\xE9"};
        if (UsesSimulator()) status.text += " (simulateur)";
        // Silence replaces the status with the alert flag set, keeping the connected text as its
        // prefix.
        if (Silence.Silent()) status = {status.text + " \x96 sans r\xE9ponse", true};
        return status;
    }
    if (Reconnection.Active()) return {"Reconnexion\x85", true};
    return {"Arr\xEAt\xE9"};
}

void LinkSupervisor::logEvent(const QByteArray& event) {
    if (journal_) journal_->Add(EventLine(QDateTime::currentDateTime(), event, UsesSimulator()));
}

void LinkSupervisor::PortOpenedOrClosed() {
    if (!port_) return;
    Silence.Reset();
    logEvent((port_->Connected() ? "Port ouvert : " : "Port ferm\xE9 : ") + port_->Port());
}

void LinkSupervisor::ExchangeDone(const ExchangeResult& exchange, const QByteArray& error) {
    if (journal_) journal_->Add(ExchangeLine(QDateTime::currentDateTime(), exchange, error, UsesSimulator()));
    // A failed exchange does not count for the silence watch; its message is kept so PortError
    // does not journal it a second time.
    if (!error.isEmpty()) {
        journaledError_ = error;
    } else {
        silenceChanged(Silence.Exchange(!exchange.received.isEmpty()));
        emit answerHeard(exchange);
    }
    emit exchangeDone(exchange, error);
}

void LinkSupervisor::PortError(const AppError& error) {
    // std::exchange empties journaledError_ on every call, so only the next error is matched: an
    // exchange fails with "X" and is journalled, PortError("X") adds no line, and a later
    // PortError("X") is journalled.
    if (error.Message() != std::exchange(journaledError_, {})) logEvent("Erreur du port : " + error.Message());
    // A failed exchange may be the first sign that the device went away.
    if (dynamic_cast<const EComPort*>(&error)) Reconnection.Check();
}

bool LinkSupervisor::StopReconnection() {
    if (!Reconnection.Active()) return false;
    Reconnection.Stop();
    logEvent("Reconnexion abandonn\xE9"
             "e");
    return true;
}

bool LinkSupervisor::PortChosen() {
    // Choosing the very port that was lost leaves its retries running.
    if (!Reconnection.Active() || !port_ || port_->Port() == Reconnection.LostPort()) return false;
    return StopReconnection();
}

void LinkSupervisor::OpenStoredPort() {
    if (!port_ || port_->Connected()) return;
    try {
        port_->Open();
    } catch (const EComPort& error) {
        // A port that will not open is handed to the reconnector, which then retries it as a lost
        // link.
        Reconnection.WaitFor(error);
    }
}

void LinkSupervisor::PortsChanged() {
    guarded([this] { Reconnection.RetryNow(); });
}

// Only a change between silent and answering is journalled and refreshes the status.
void LinkSupervisor::silenceChanged(EncoderSilence::Change change) {
    if (change == EncoderSilence::Change::NoChange) return;
    if (change == EncoderSilence::Change::Silent) {
        logEvent("Encodeur sans r\xE9ponse : " + QByteArray::number(EncoderSilence::Threshold) +
                 " \xE9"
                 "changes de suite sans un octet en retour");
    } else {
        logEvent("L'encodeur r\xE9pond de nouveau : le titre courant est renvoy\xE9"
                 ".");
        // Outside the exchange that heard the answer: the encoder catches up with the title on air.
        QTimer::singleShot(0, this, [this] { emit titleWanted(); });
    }
    emit statusChanged();
}

void LinkSupervisor::PortLost(const EComPort& error) {
    // Cleared so that the first failed retry after a new loss is shown even when its message
    // equals one from an earlier loss.
    retryError_.clear();
    logEvent("Liaison perdue (" + error.Message() + ") : nouvel essai toutes les " +
             QByteArray::number(PortReconnector::RetryIntervalMs / 1000) + " s sur " + Reconnection.LostPort());
    emit linkError(PortErrorText(error, SerialDeviceGroup(Reconnection.LostPort())));
    emit statusChanged();
}

// Each distinct failure of the retries is shown and journalled once, not every 2 s.
void LinkSupervisor::RetryFailed(const EComPort& error) {
    // Retries failing with the same message as the previous one add no journal line and no
    // linkError.
    if (error.Message() == retryError_) return;
    retryError_ = error.Message();
    logEvent("Nouvel essai sans succ\xE8s : " + error.Message());
    emit linkError(PortErrorText(error, SerialDeviceGroup(Reconnection.LostPort())));
}

void LinkSupervisor::PortRestored() {
    // Cleared so that failures after a later loss are reported afresh.
    retryError_.clear();
    logEvent("Liaison r\xE9tablie sur " + (port_ ? port_->Port() : QByteArray()));
    emit statusChanged();
}
