// The port page's settings: restored by the start sequence, saved by Com_PortChange.

#include "core/inifile.h"
#include "core/settings_table.h"
#include "core/text.h"
#include "serial/pageparametragestate.h"
#include "serial/tcomport.h"

#include <algorithm>
#include <array>

namespace {

// The lists after the port name, each with its key, in the order they are restored and saved.
std::array<std::pair<ComSettingList*, settings::TextSetting>, 5> settingLists(PageParametrageState& page) {
    return {{{&page.Com_Bps, settings::BaudRate},
             {&page.Com_Bits, settings::DataBits},
             {&page.Com_Parite, settings::Parity},
             {&page.Com_BitArret, settings::StopBits},
             {&page.Com_Flux, settings::FlowControl}}};
}

} // namespace

void PageParametrageState::RestoreSettings() {
    Com_Bps.DeleteItem(0); // "Custom": the settings offer only the listed rates
    restorePort();
    for (const auto& [list, key] : settingLists(*this))
        restoreList(*list, key);
    Com_Retard_Position = std::clamp(settings::read(settings_, settings::SendDelay), SendDelayMin, SendDelayMax);
    Com_Delai_Position =
        std::clamp(settings::read(settings_, settings::ResponseTimeout), ResponseTimeoutMin, ResponseTimeoutMax);
    Com_Delai_Desactiver = settings::read(settings_, settings::ResponseWaitOff);
    emit changed();
}

// A stored value that the list lacks selects the first entry, unless that is the built-in simulator: the
// simulator is used only when chosen. With no other entry nothing is selected and the port name is empty.
void PageParametrageState::restoreList(ComSettingList& list, const settings::TextSetting& key) {
    if (list.Items().isEmpty()) return;
    int index = list.IndexOfNoCase(settings::read(settings_, key));
    if (index < 0 && !BuiltInEncoder::IsEntry(list.Items().first())) index = 0;
    list.SetItemIndex(index);
    TComSelect value;
    value.Store(list.ComProperty(), list.Text());
    if (port_) value.ApplyTo(list.ComProperty(), *port_, list.PortName);
}

// The stored port is the user's choice even when its device is not there: it stays selected (the list shows
// it absent) and is never replaced, so that titles never go to another device and the setting is kept.
void PageParametrageState::restorePort() {
    // Only a port the user stored: the default name stands for no choice at all.
    const QByteArray stored = settings_.ReadString(settings::PortName.section(), settings::PortName.key());
    if (!stored.isEmpty() && Com_Port.IndexOfNoCase(stored) < 0) Com_Port.AddItem(stored);
    restoreList(Com_Port, settings::PortName);
}

void PageParametrageState::ApplyPortState() {
    if (!port_) return;
    if (settings::read(settings_, settings::PortOpen))
        liaison_.OpenStoredPort();
    else
        port_->SetConnected(false);
}

void PageParametrageState::saveSettings() {
    if (!port_) return;
    if (Com_Port.ItemIndex() >= 0) settings::write(settings_, settings::PortName, Com_Port.Text());
    // The values come from the port, not from the lists: an exchange changes the flow control.
    for (const auto& [list, key] : settingLists(*this))
        if (list->ItemIndex() >= 0) settings::write(settings_, key, PortValueText(*port_, list->ComProperty()));
    settings::write(settings_, settings::SendDelay, Com_Retard_Position);
    settings::write(settings_, settings::ResponseTimeout, Com_Delai_Position);
    settings::write(settings_, settings::StreamName, textrules::trimmed(peers_.Stream.StreamName()));
    settings::write(settings_, settings::ResponseWaitOff, Com_Delai_Desactiver);
}
