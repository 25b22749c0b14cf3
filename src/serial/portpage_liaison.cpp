// The port page's care of the link over a long run: a lost device retried until it is back, an encoder that
// answers nothing made visible, and the journal of exchanges and link events.

#include "core/desinstallation.h"
#include "core/fichierini.h"
#include "core/settings_table.h"
#include "core/texte.h"
#include "serial/journalechanges.h"
#include "serial/ligne_journal.h"
#include "serial/portpage.h"
#include "simulator/encodersimulator.h"

#include <QDateTime>
#include <QTimer>

void PortPage::lierLiaison() {
    Reconnexion.OnPerte = [this](const EComPort& erreur) { perte(erreur); };
    Reconnexion.OnEchecEssai = [this](const EComPort& erreur) { echecEssai(erreur); };
    Reconnexion.OnRetabli = [this] { retabli(); };
    // The probe asks for the status alone; its answer is not shown, only heard.
    Silence.OnSonde = [this] {
        if (port_ && port_->Connected() && !Com_Delai_Desactiver)
            liens_.AjouterEnvoi(NomCommande(Com_Commande), AnswerTarget::None);
    };
}

bool PortPage::SurSimulateur() const {
    const EncoderSimulator* sim = simulateur_.Simulator();
    return port_ && port_->Connected() && sim && simulateur_.IsRunning() && port_->Port() == sim->slavePath();
}

void PortPage::LierJournal(JournalEchanges& journal) {
    journal_ = &journal;
}

void PortPage::actualiserEtat() {
    Com_Etat_Alerte = false;
    if (port_ && port_->Connected()) {
        Com_Etat = "Connect\xE9";
        if (SurSimulateur()) Com_Etat += " (simulateur)";
        if (Silence.Silencieux()) {
            Com_Etat += " \x96 sans r\xE9ponse";
            Com_Etat_Alerte = true;
        }
    } else if (Reconnexion.EnCours()) {
        Com_Etat = "Reconnexion\x85";
        Com_Etat_Alerte = true;
    } else {
        Com_Etat = "Arr\xEAt\xE9";
    }
}

void PortPage::journaliser(const QByteArray& evenement) {
    if (journal_) journal_->Ajouter(LigneEvenement(QDateTime::currentDateTime(), evenement, SurSimulateur()));
}

void PortPage::EchangeTermine(const ResultatEchange& echange, const QByteArray& erreur) {
    if (journal_) journal_->Ajouter(LigneEchange(QDateTime::currentDateTime(), echange, erreur, SurSimulateur()));
    if (!erreur.isEmpty()) {
        erreurJournalisee_ = erreur;
        return;
    }
    changementSilence(Silence.Echange(!echange.recu.isEmpty()));
}

void PortPage::changementSilence(SilenceEncodeur::Changement changement) {
    if (changement == SilenceEncodeur::Changement::Aucun) return;
    if (changement == SilenceEncodeur::Changement::Silencieux) {
        journaliser("Encodeur sans r\xE9ponse : " + QByteArray::number(SilenceEncodeur::Seuil) +
                    " \xE9"
                    "changes de suite sans un octet en retour");
    } else {
        journaliser("L'encodeur r\xE9pond de nouveau : le titre courant est renvoy\xE9"
                    ".");
        // Outside the exchange that heard the answer: the encoder catches up with the title on air.
        QTimer::singleShot(0, this, [this] {
            if (liens_.ActualiserTitrage) guarded(liens_.ActualiserTitrage);
        });
    }
    actualiserEtat();
    emit changed();
}

void PortPage::perte(const EComPort& erreur) {
    erreurEssai_.clear();
    Com_Erreur = texte::doubleAmpersands(erreur.Message());
    Com_Erreur_Aide.clear();
    journaliser("Liaison perdue (" + erreur.Message() + ") : nouvel essai toutes les " +
                QByteArray::number(ReconnexionPort::IntervalleEssaiMs / 1000) + " s sur " + Reconnexion.PortPerdu());
    actualiserEtat();
    emit changed();
}

// Each distinct failure of the retries is shown and journalled once, not every 2 s.
void PortPage::echecEssai(const EComPort& erreur) {
    if (erreur.Message() == erreurEssai_) return;
    erreurEssai_ = erreur.Message();
    Com_Erreur = texte::doubleAmpersands(erreur.Message());
    Com_Erreur_Aide.clear();
    journaliser("Nouvel essai sans succ\xE8s : " + erreur.Message());
    emit changed();
}

void PortPage::retabli() {
    erreurEssai_.clear();
    journaliser("Liaison r\xE9tablie sur " + (port_ ? port_->Port() : QByteArray()));
    actualiserEtat();
    emit changed();
}

// Ends the retries of a lost link, if any, as a close by the user would: "Etat" saved as 0 and the link shown
// stopped; then, when asked, opens the port now chosen. False when no retry was running.
bool PortPage::arreterReconnexion(bool ouvrirPortChoisi) {
    if (!Reconnexion.EnCours()) return false;
    Reconnexion.Arreter();
    journaliser("Reconnexion abandonn\xE9"
                "e");
    if (!DesinstallationEnCours) settings::write(reglages_, settings::PortOpen, false);
    Com_LedChange();
    if (ouvrirPortChoisi && port_) port_->Open();
    return true;
}
