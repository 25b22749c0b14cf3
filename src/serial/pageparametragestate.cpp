#include "serial/pageparametragestate.h"

#include "core/captions.h"
#include "core/inifile.h"
#include "core/programstate.h"
#include "core/settings_table.h"
#include "core/text.h"
#include "serial/ecomport.h"
#include "serial/tcomport.h"

#include <QFileInfo>

#include <cerrno>

namespace {

const QByteArray kIndefini = QByteArray(captions::Undefined) + ' ';

EtatLibelle italique(const QByteArray& caption) {
    return {caption, false, true};
}

} // namespace

PortPage::PortPage(TCustomComPort& port, const ProgramState& state, LinkSupervisor& liaison, FichierIni& reglages,
                   Liens liens, QObject* parent)
    : QObject(parent), Com_Erreur("(aucune) "), Com_Text(italique(kIndefini)), Com_PS(italique(kIndefini)),
      port_(&port), state_(state), liaison_(liaison), reglages_(reglages), liens_(std::move(liens)) {
    initialiserListes();
    lierLiaison();
    Com_Led.Kind = lkGreenLight;
    Com_Led.SetComPort(&port);
    Com_Led.OnChange = [this](TLedState) { Com_LedChange(); };
    port.OnAfterOpen = [this] { ComPort1AfterOpen(); };
    port.OnAfterClose = [this] { ComPort1AfterOpen(); };
}

PortPage::~PortPage() {
    if (!port_) return;
    port_->OnAfterOpen = nullptr;
    port_->OnAfterClose = nullptr;
}

void PortPage::initialiserListes() {
    Com_Port.PortLister = [] { return MachinePorts(); };
    Com_Port.PortName = [this](const QByteArray& entree) { return liaison_.Simulateur().DeviceFor(entree); };
    const std::pair<ComSettingList*, TComProperty> listes[] = {{&Com_Port, cpPort},         {&Com_Bps, cpBaudRate},
                                                               {&Com_Bits, cpDataBits},     {&Com_Parite, cpParity},
                                                               {&Com_BitArret, cpStopBits}, {&Com_Flux, cpFlowControl}};
    for (const auto& [liste, propriete] : listes) {
        liste->SetComProperty(propriete);
        if (propriete == cpPort) liste->AddItem(BuiltInEncoder::EntryName());
        liste->AutoApply = true;
        liste->SetComPort(port_);
        liste->OnChange = [this] { Com_PortChange(PortChangeSender::Liste); };
    }
}

bool PortPage::ChargementEnCours() const {
    return state_.SavingHeld();
}

SendSettings PortPage::ReglagesEnvoi() const {
    return {Com_Retard_Position, Com_Delai_Position, Com_Delai_Desactiver};
}

void PortPage::Com_PortChange(PortChangeSender sender) {
    if (ChargementEnCours()) return;
    enregistrerReglages();
    if (sender == PortChangeSender::Com_Retard_Position || sender == PortChangeSender::Com_Delai_Position) {
        emit changed();
        return;
    }
    if (liens_.ActualiserTitrage) liens_.ActualiserTitrage();
    Com_PS = italique("Lecture...");
    Com_LedChange();
    // Another port chosen while a lost one was retried: the retries end and the chosen port is opened.
    if (sender == PortChangeSender::Liste && liaison_.PortChosen()) arreterReconnexion(true);
}

void PortPage::Com_Retard_PositionClick(PortChangeSender spinner, int position) {
    if (spinner == PortChangeSender::Com_Retard_Position)
        Com_Retard_Position = std::clamp(position, RetardMin, RetardMax);
    else
        Com_Delai_Position = std::clamp(position, DelaiMin, DelaiMax);
    Com_PortChange(spinner);
}

void PortPage::Com_LedChange() {
    actualiserEtat();
    if (port_ && port_->Connected()) {
        if (!Com_Delai_Desactiver) liens_.AjouterEnvoi(NomCommande(Com_Commande), AnswerTarget::Com_PS);
    } else {
        Com_PS = italique(kIndefini);
        Com_Text = italique(kIndefini);
    }
    RequeteChange(false);
}

void PortPage::Com_LedClick() {
    // While a lost link is retried the user sees it as open: a click closes it, which ends the retries.
    if (liaison_.StopReconnection()) {
        arreterReconnexion(false);
        emit changed();
        return;
    }
    if (port_) port_->SetConnected(!port_->Connected());
    emit changed();
}

void PortPage::ComPort1AfterOpen() {
    if (state_.DesinstallationEnCours() || !port_) return;
    liaison_.PortOpenedOrClosed();
    // A loss the user did not ask for keeps the user's wish: the link stays "open" in the settings.
    if (!liaison_.Reconnecting()) settings::write(reglages_, settings::PortOpen, port_->Connected());
    if (liens_.ActualiserTitrage) liens_.ActualiserTitrage();
    emit changed();
}

void PortPage::RequeteChange(bool parLaBoite) {
    if (parLaBoite) Reponse.clear();
    Requete_Demander = port_ && port_->Connected() && !texte::trimmed(Requete).isEmpty() && !Com_Delai_Desactiver;
    emit changed();
}

bool PortPage::RequeteKeyPress(char key) {
    if (key != '\r' || !Requete_Demander) return false;
    Requete_DemanderClick();
    return true;
}

void PortPage::Requete_DemanderClick() {
    liens_.AjouterEnvoi(Requete, AnswerTarget::Reponse);
}

void PortPage::Com_Text_LabelClick() {
    if (!Com_Delai_Desactiver) liens_.AjouterEnvoi(NomCommande(Com_Commande) + '?', AnswerTarget::Com_Text);
}

void PortPage::Com_Text_LabelDblClick() {
    if (liens_.ActualiserTitrage) liens_.ActualiserTitrage();
}

void PortPage::Com_PS_LabelClick() {
    Com_LedChange();
}

void PortPage::Com_Erreur_LabelClick() {
    Com_Erreur = "(aucune) ";
    Com_Erreur_Aide.clear();
    emit changed();
}

void PortPage::Com_Delai_Desactiver_LabelClick() {
    Com_Delai_Desactiver = !Com_Delai_Desactiver;
    Com_Delai_DesactiverClick();
}

void PortPage::Com_Delai_DesactiverClick() {
    AttenteReponse = !Com_Delai_Desactiver;
    RequeteChange(false);
    Com_PortChange(PortChangeSender::None);
    if (Com_Delai_Desactiver) {
        Reponse.clear();
        Com_PS = italique(captions::Undefined);
    }
    emit changed();
}

void PortPage::AfficherErreur(const AppError& erreur) {
    Com_Erreur = texte::doubleAmpersands(erreur.Message());
    Com_Erreur_Aide.clear();
    const auto* port = dynamic_cast<const EComPort*>(&erreur);
    if (port && port->Code() == CE_OpenFailed && port->WinCode() == EACCES) {
        // The usual cause on this system: the account is not in the group that owns serial devices.
        QByteArray groupe = port_ ? QFileInfo(QFile::decodeName(port_->DevicePath())).group().toLocal8Bit() : "";
        if (groupe.isEmpty() || groupe == "root") groupe = "dialout";
        Com_Erreur_Aide = "Acc\xE8s refus\xE9 au port : votre compte doit faire partie du groupe \xAB " + groupe +
                          " \xBB, propri\xE9taire du p\xE9riph\xE9rique. Commande : sudo adduser $USER " + groupe +
                          ", puis fermez et rouvrez votre session.";
    }
    liaison_.PortError(erreur);
    emit changed();
}

void PortPage::AfficherTitreTransmis(const QByteArray& titre) {
    Com_Text = {texte::doubleAmpersands(titre), true, true};
    emit changed();
}

EtatLibelle* PortPage::label(AnswerTarget target) {
    switch (target) {
    case AnswerTarget::Com_PS:
        return &Com_PS;
    case AnswerTarget::Com_Text:
        return &Com_Text;
    case AnswerTarget::Reponse:
    case AnswerTarget::None:
        break;
    }
    return nullptr;
}

void PortPage::showInLabel(AnswerTarget target, const QByteArray& caption) {
    if (EtatLibelle* l = label(target)) {
        l->Caption = caption;
        l->Bold = true;
        emit changed();
    }
}

void PortPage::showInEditBox(AnswerTarget box, const QByteArray& text) {
    if (box != AnswerTarget::Reponse) return;
    Reponse = text;
    emit changed();
}
