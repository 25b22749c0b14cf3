#include "serial/linksupervisor.h"

#include "core/apperror.h"
#include "core/programstate.h"
#include "serial/ecomport.h"
#include "serial/exchangejournal.h"
#include "serial/journal_line.h"
#include "serial/tcomport.h"
#include "simulator/encodersimulator.h"

#include <QDateTime>
#include <QTimer>

LinkSupervisor::LinkSupervisor(TCustomComPort& port, const ProgramState& state, QObject* parent)
    : QObject(parent), Reconnexion(port, state), port_(&port) {
    Reconnexion.OnPerte = [this](const EComPort& erreur) { perte(erreur); };
    Reconnexion.OnEchecEssai = [this](const EComPort& erreur) { echecEssai(erreur); };
    Reconnexion.OnRetabli = [this] { retabli(); };
    Silence.OnSonde = [this] {
        if (port_ && port_->Connected()) emit probeWanted();
    };
}

void LinkSupervisor::LierJournal(JournalEchanges& journal) {
    journal_ = &journal;
}

bool LinkSupervisor::SurSimulateur() const {
    const EncoderSimulator* sim = simulateur_.Simulator();
    return port_ && port_->Connected() && sim && simulateur_.IsRunning() && port_->Port() == sim->slavePath();
}

LinkStatus LinkSupervisor::Status() const {
    if (port_ && port_->Connected()) {
        LinkStatus status{"Connect\xE9"};
        if (SurSimulateur()) status.text += " (simulateur)";
        if (Silence.Silencieux()) status = {status.text + " \x96 sans r\xE9ponse", true};
        return status;
    }
    if (Reconnexion.EnCours()) return {"Reconnexion\x85", true};
    return {"Arr\xEAt\xE9"};
}

void LinkSupervisor::journaliser(const QByteArray& evenement) {
    if (journal_) journal_->Ajouter(LigneEvenement(QDateTime::currentDateTime(), evenement, SurSimulateur()));
}

void LinkSupervisor::PortOpenedOrClosed() {
    if (!port_) return;
    Silence.Reinitialiser();
    journaliser((port_->Connected() ? "Port ouvert : " : "Port ferm\xE9 : ") + port_->Port());
}

void LinkSupervisor::EchangeTermine(const ResultatEchange& echange, const QByteArray& erreur) {
    if (journal_) journal_->Ajouter(LigneEchange(QDateTime::currentDateTime(), echange, erreur, SurSimulateur()));
    if (!erreur.isEmpty()) {
        erreurJournalisee_ = erreur;
        return;
    }
    changementSilence(Silence.Echange(!echange.recu.isEmpty()));
}

void LinkSupervisor::PortError(const AppError& erreur) {
    if (erreur.Message() != std::exchange(erreurJournalisee_, {})) journaliser("Erreur du port : " + erreur.Message());
    // A failed exchange may be the first sign that the device went away.
    if (dynamic_cast<const EComPort*>(&erreur)) Reconnexion.Verifier();
}

bool LinkSupervisor::StopReconnection() {
    if (!Reconnexion.EnCours()) return false;
    Reconnexion.Arreter();
    journaliser("Reconnexion abandonn\xE9"
                "e");
    return true;
}

bool LinkSupervisor::PortChosen() {
    if (!Reconnexion.EnCours() || !port_ || port_->Port() == Reconnexion.PortPerdu()) return false;
    return StopReconnection();
}

void LinkSupervisor::changementSilence(SilenceEncodeur::Changement changement) {
    if (changement == SilenceEncodeur::Changement::Aucun) return;
    if (changement == SilenceEncodeur::Changement::Silencieux) {
        journaliser("Encodeur sans r\xE9ponse : " + QByteArray::number(SilenceEncodeur::Seuil) +
                    " \xE9"
                    "changes de suite sans un octet en retour");
    } else {
        journaliser("L'encodeur r\xE9pond de nouveau : le titre courant est renvoy\xE9"
                    ".");
        // Outside the exchange that heard the answer: the encoder catches up with the title on air.
        QTimer::singleShot(0, this, [this] { emit titleWanted(); });
    }
    emit statusChanged();
}

void LinkSupervisor::perte(const EComPort& erreur) {
    erreurEssai_.clear();
    journaliser("Liaison perdue (" + erreur.Message() + ") : nouvel essai toutes les " +
                QByteArray::number(ReconnexionPort::IntervalleEssaiMs / 1000) + " s sur " + Reconnexion.PortPerdu());
    emit linkError(erreur.Message());
    emit statusChanged();
}

// Each distinct failure of the retries is shown and journalled once, not every 2 s.
void LinkSupervisor::echecEssai(const EComPort& erreur) {
    if (erreur.Message() == erreurEssai_) return;
    erreurEssai_ = erreur.Message();
    journaliser("Nouvel essai sans succ\xE8s : " + erreur.Message());
    emit linkError(erreur.Message());
}

void LinkSupervisor::retabli() {
    erreurEssai_.clear();
    journaliser("Liaison r\xE9tablie sur " + (port_ ? port_->Port() : QByteArray()));
    emit statusChanged();
}
