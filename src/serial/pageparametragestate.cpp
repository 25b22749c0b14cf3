/*
 * Holds the port page's state and runs its handlers. The constructor binds the six settings lists,
 * the indicator and the port's after-open and after-close callbacks to these handlers. Most user
 * actions end in Com_PortChange, which saves the settings and, through Com_LedChange, queues a
 * status query while the port is open. Answers of the queue come back through showInLabel and
 * showInEditBox. Errors come through ShowError and showAnswerVerdict and are passed to the link
 * supervisor for its journal.
 */
#include "serial/pageparametragestate.h"

#include "core/captions.h"
#include "core/inifile.h"
#include "core/programstate.h"
#include "core/settings_table.h"
#include "core/text.h"
#include "core/trace.h"
#include "platform/port_list.h"
#include "serial/answer_verdict.h"
#include "serial/ecomport.h"
#include "serial/port_captions.h"
#include "serial/port_error_text.h"
#include "serial/tcomport.h"

#include <QFileInfo>

#include <cerrno>

namespace {

// The caption of a label with nothing known yet, with a trailing space like the "(aucune) "
// caption.
const QByteArray kUndefined = QByteArray(captions::Undefined) + ' ';

// Italic but not bold: the style for a value not yet read from the encoder.
LabelState italic(const QByteArray& caption) {
    return {caption, false, true};
}

} // namespace

PageParametrageState::PageParametrageState(TCustomComPort& port, const ProgramState& state, LinkSupervisor& liaison,
                                           IniFile& settings, Peers peers, QObject* parent)
    : QObject(parent), Com_Erreur("(aucune) "), Com_Text(italic(kUndefined)), Com_PS(italic(kUndefined)), port_(&port),
      state_(state), liaison_(liaison), settings_(settings), peers_(peers), portWatch_(MachineDevRoot()) {
    initLists();
    connect(&portWatch_, &platform::PortWatch::changed, this, [this] { guarded([this] { portsChanged(); }); });
    bindLink();
    Com_Led.Kind = lkGreenLight;
    Com_Led.SetComPort(&port);
    Com_Led.OnChange = [this](TLedState) { Com_LedChange(); };
    // Opening and closing both run ComPort1AfterOpen, which tells them apart through Connected().
    port.OnAfterOpen = [this] { ComPort1AfterOpen(); };
    port.OnAfterClose = [this] { ComPort1AfterOpen(); };
}

PageParametrageState::~PageParametrageState() {
    // port_ is a QPointer: a port already destroyed leaves nothing to unbind.
    if (!port_) return;
    port_->OnAfterOpen = nullptr;
    port_->OnAfterClose = nullptr;
}

void PageParametrageState::initLists() {
    Com_Port.PortLister = [] { return MachinePorts(); };
    Com_Port.PortCaptions = [](const QByteArrayList& entries) { return PortCaptions(entries); };
    // Port entries are resolved to device names through the built-in encoder's DeviceFor.
    Com_Port.PortName = [this](const QByteArray& entry) { return liaison_.BuiltIn().DeviceFor(entry); };
    // Each list is tied to one port property and applies its choice to the port at once; only the
    // port list also gets the built-in encoder's entry.
    const std::pair<ComSettingList*, TComProperty> lists[] = {{&Com_Port, cpPort},         {&Com_Bps, cpBaudRate},
                                                              {&Com_Bits, cpDataBits},     {&Com_Parite, cpParity},
                                                              {&Com_BitArret, cpStopBits}, {&Com_Flux, cpFlowControl}};
    for (const auto& [list, property] : lists) {
        list->SetComProperty(property);
        if (property == cpPort) list->AddItem(BuiltInEncoder::EntryName());
        list->AutoApply = true;
        list->SetComPort(port_);
        list->OnChange = [this] { Com_PortChange(PortChangeSender::List); };
    }
}

bool PageParametrageState::ChargementEnCours() const {
    return state_.SavingHeld();
}

SendSettings PageParametrageState::CurrentSendSettings() const {
    return {Com_Retard_Position, Com_Delai_Position, Com_Delai_Desactiver};
}

void PageParametrageState::Com_PortChange(PortChangeSender sender) {
    // While settings are being restored, list changes neither save nor query the encoder.
    if (ChargementEnCours()) return;
    saveSettings();
    // A spinner change only saves and repaints; the title and link status are left alone.
    if (sender == PortChangeSender::Com_Retard_Position || sender == PortChangeSender::Com_Delai_Position) {
        emit changed();
        return;
    }
    peers_.Titling.ActualiserTitrage();
    // Shows the placeholder until the status answer arrives; Com_LedChange queues that query while
    // the port is open.
    Com_PS = italic("Lecture...");
    Com_LedChange();
    // Another port chosen while a lost one was retried: the retries end and the chosen port is opened.
    if (sender == PortChangeSender::List && liaison_.PortChosen()) stopReconnecting(true);
}

void PageParametrageState::portsChanged() {
    const QByteArrayList before = Com_Port.Items();
    Com_Port.RefreshPorts();
    // The list is traced only when the refresh changed it.
    if (Com_Port.Items() != before) Tracer("port list " + Com_Port.Items().join('|'));
    liaison_.PortsChanged();
    emit changed();
}

void PageParametrageState::Com_PortTyped(const QByteArray& text) {
    const QByteArray typed = textrules::trimmed(text);
    // A bare name is taken under /dev ("ttyUSB0" gives "/dev/ttyUSB0"); any text with a slash is
    // used as a path.
    const QByteArray path = typed.contains('/') ? typed : "/dev/" + typed;
    if (!platform::isCharacterDevice(path)) {
        const bool exists = QFileInfo::exists(QFile::decodeName(path));
        // The reason depends on whether the path exists at all or exists but is not a character
        // device.
        Com_Erreur =
            textrules::doubleAmpersands((exists ? "Pas un port s\xE9rie : " : "P\xE9riph\xE9rique absent : ") + path);
        Com_Erreur_Hint.clear();
        emit Com_Port.itemsChanged(); // the box shows the selected entry again
        emit changed();
        return;
    }
    // A path found case-insensitively is reused; otherwise it is appended, so with three entries
    // the new one gets index 3.
    int index = Com_Port.IndexOfNoCase(path);
    if (index < 0) {
        Com_Port.AddItem(path);
        index = int(Com_Port.Items().size()) - 1;
    }
    Com_Port.Choose(index);
}

void PageParametrageState::Com_Retard_PositionClick(PortChangeSender spinner, int position) {
    // Values are clamped to the spinner ranges: 20000 becomes 10000 for the send delay, 10 becomes
    // 50 for the response timeout; any sender other than the send delay counts as the response
    // timeout.
    if (spinner == PortChangeSender::Com_Retard_Position)
        Com_Retard_Position = std::clamp(position, SendDelayMin, SendDelayMax);
    else
        Com_Delai_Position = std::clamp(position, ResponseTimeoutMin, ResponseTimeoutMax);
    Com_PortChange(spinner);
}

void PageParametrageState::Com_LedChange() {
    refreshState();
    if (port_ && port_->Connected()) {
        // The status query is skipped while waiting for answers is turned off, because its answer
        // could not be shown.
        if (!Com_Delai_Desactiver) peers_.Queue.AjouterEnvoi(CommandName(Com_Commande), AnswerTarget::Com_PS);
    } else {
        Com_PS = italic(kUndefined);
        Com_Text = italic(kUndefined);
    }
    // Connection may have changed, so the request button's enabled state is worked out again.
    RequeteChange(false);
}

void PageParametrageState::Com_LedClick() {
    // While a lost link is retried the user sees it as open: a click closes it, which ends the retries.
    if (liaison_.StopReconnection()) {
        stopReconnecting(false);
        emit changed();
        return;
    }
    // Toggling the port runs its after-open or after-close callback, which journals the change and
    // saves the open state.
    if (port_) port_->SetConnected(!port_->Connected());
    emit changed();
}

void PageParametrageState::ComPort1AfterOpen() {
    // Nothing is journalled or saved while the program is being uninstalled.
    if (state_.DesinstallationEnCours() || !port_) return;
    liaison_.PortOpenedOrClosed();
    // A loss the user did not ask for keeps the user's wish: the link stays "open" in the settings.
    if (!liaison_.Reconnecting()) settings::write(settings_, settings::PortOpen, port_->Connected());
    peers_.Titling.ActualiserTitrage();
    emit changed();
}

void PageParametrageState::RequeteChange(bool fromTheBox) {
    // Typing a new request clears the answer of the previous one.
    if (fromTheBox) Reponse.clear();
    // The request button needs an open port, a request that is not blank and answers being waited
    // for.
    Requete_Demander = port_ && port_->Connected() && !textrules::trimmed(Requete).isEmpty() && !Com_Delai_Desactiver;
    emit changed();
}

bool PageParametrageState::RequeteKeyPress(char key) {
    // Only Enter is taken, and only when the button is enabled; other keys reach the box.
    if (key != '\r' || !Requete_Demander) return false;
    Requete_DemanderClick();
    return true;
}

void PageParametrageState::Requete_DemanderClick() {
    peers_.Queue.AjouterEnvoi(Requete, AnswerTarget::Reponse);
}

void PageParametrageState::Com_Text_LabelClick() {
    // The query form of the command (its name plus '?') is sent with its answer aimed at Com_Text.
    if (!Com_Delai_Desactiver) peers_.Queue.AjouterEnvoi(CommandName(Com_Commande) + '?', AnswerTarget::Com_Text);
}

void PageParametrageState::Com_Text_LabelDblClick() {
    peers_.Titling.ActualiserTitrage();
}

void PageParametrageState::Com_PS_LabelClick() {
    Com_LedChange();
}

void PageParametrageState::Com_Erreur_LabelClick() {
    Com_Erreur = "(aucune) ";
    Com_Erreur_Hint.clear();
    emit changed();
}

void PageParametrageState::Com_Delai_Desactiver_LabelClick() {
    Com_Delai_Desactiver = !Com_Delai_Desactiver;
    Com_Delai_DesactiverClick();
}

void PageParametrageState::Com_Delai_DesactiverClick() {
    // The answer controls are enabled exactly when the wait is not turned off.
    WaitForResponse = !Com_Delai_Desactiver;
    RequeteChange(false);
    // Sent as None: settings are saved and the title and status refreshed, but no port choice ends
    // the retries.
    Com_PortChange(PortChangeSender::None);
    if (Com_Delai_Desactiver) {
        Reponse.clear();
        Com_PS = italic(captions::Undefined);
    }
    emit changed();
}

void PageParametrageState::ShowError(const AppError& error) {
    Com_Erreur_Hint.clear();
    const auto* port = dynamic_cast<const EComPort*>(&error);
    if (!port) {
        Com_Erreur = textrules::doubleAmpersands(error.Message());
    } else {
        // The group is worked out from the bound port's device path, or from an empty path when no
        // port is bound.
        const QByteArray group = SerialDeviceGroup(port_ ? port_->DevicePath() : QByteArray());
        Com_Erreur = textrules::doubleAmpersands(PortErrorText(*port, group));
        // The usual cause on this system: the account is not in the group that owns serial devices.
        if (port->Code() == CE_OpenFailed && port->WinCode() == EACCES)
            Com_Erreur_Hint = "Acc\xE8s refus\xE9 au port : votre compte doit faire partie du groupe \xAB " + group +
                              " \xBB, propri\xE9taire du p\xE9riph\xE9rique. Commande : sudo adduser $USER " + group +
                              ", puis fermez et rouvrez votre session.";
    }
    // After the page shows the error, the supervisor journals it and checks whether the device was
    // lost.
    liaison_.PortError(error);
    emit changed();
}

void PageParametrageState::showAnswerVerdict(const ExchangeResult& exchange) {
    const AnswerVerdict verdict = classifyAnswer(exchange.answer);
    // An accepted command clears Com_Erreur only while it still shows the refusal; any other error
    // shown since is kept.
    if (verdict == AnswerVerdict::Accepted && Com_Erreur_Refusal()) {
        Com_Erreur = "(aucune) ";
        refusal_.clear();
        emit changed();
    }
    if (verdict != AnswerVerdict::Refused) return;
    // The answer is cut at its first NUL byte before trimming, so "ERR\0xy" is shown as "ERR".
    const qsizetype zero = exchange.answer.indexOf('\0');
    const QByteArray message = "Commande refus\xE9"
                               "e par l'encodeur : " +
                               exchange.command + " (r\xE9ponse " +
                               textrules::trimmed(zero < 0 ? exchange.answer : exchange.answer.left(zero)) + ")";
    // refusal_ keeps the exact caption so that Com_Erreur_Refusal can tell whether it is still
    // shown.
    Com_Erreur = refusal_ = textrules::doubleAmpersands(message);
    Com_Erreur_Hint.clear();
    // The journal gets the message with its ampersands not doubled.
    liaison_.JournalEvent(message);
    emit changed();
}

void PageParametrageState::ShowSentTitle(const QByteArray& title) {
    Com_Text = {textrules::doubleAmpersands(title), true, true};
    emit changed();
}

LabelState* PageParametrageState::label(AnswerTarget target) {
    switch (target) {
    case AnswerTarget::Com_PS:
        return &Com_PS;
    case AnswerTarget::Com_Text:
        return &Com_Text;
    case AnswerTarget::Reponse:
    // Reponse is an edit box, not a label, and None has no target, so both give nullptr.
    case AnswerTarget::None:
        break;
    }
    return nullptr;
}

void PageParametrageState::showInLabel(AnswerTarget target, const QByteArray& caption) {
    // Only a label target changes a caption, shown in bold; answerShown is emitted for every
    // target, None included.
    if (LabelState* l = label(target)) {
        l->Caption = caption;
        l->Bold = true;
        emit changed();
    }
    emit answerShown(caption);
}

void PageParametrageState::showInEditBox(AnswerTarget box, const QByteArray& text) {
    // Only the Reponse target fills the box; answerShown is still emitted for the others.
    if (box == AnswerTarget::Reponse) {
        Reponse = text;
        emit changed();
    }
    emit answerShown(text);
}
