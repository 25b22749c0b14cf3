// The port page's settings: restored by the start sequence, saved by Com_PortChange.

#include "core/settings_table.h"
#include "core/text.h"
#include "serial/pageparametragestate.h"
#include "serial/tcomport.h"

#include <algorithm>
#include <array>

namespace {

// The lists after the port name, each with its key, in the order they are restored and saved.
std::array<std::pair<ComSettingList*, settings::TextSetting>, 5> listesParametres(PortPage& page) {
    return {{{&page.Com_Bps, settings::BaudRate},
             {&page.Com_Bits, settings::DataBits},
             {&page.Com_Parite, settings::Parity},
             {&page.Com_BitArret, settings::StopBits},
             {&page.Com_Flux, settings::FlowControl}}};
}

} // namespace

void PortPage::RestaurerReglages() {
    Com_Bps.DeleteItem(0); // "Custom": the settings offer only the listed rates
    restaurerListe(Com_Port, settings::PortName);
    for (const auto& [liste, cle] : listesParametres(*this))
        restaurerListe(*liste, cle);
    Com_Retard_Position = std::clamp(settings::read(reglages_, settings::SendDelay), RetardMin, RetardMax);
    Com_Delai_Position = std::clamp(settings::read(reglages_, settings::ResponseTimeout), DelaiMin, DelaiMax);
    Com_Delai_Desactiver = settings::read(reglages_, settings::ResponseWaitOff);
    emit changed();
}

// A stored value that the list lacks selects the first entry, unless that is the built-in simulator: the
// simulator is used only when chosen. With no other entry nothing is selected and the port name is empty.
void PortPage::restaurerListe(ComSettingList& liste, const settings::TextSetting& cle) {
    if (liste.Items().isEmpty()) return;
    int index = liste.IndexOfNoCase(settings::read(reglages_, cle));
    if (index < 0 && !BuiltInEncoder::IsEntry(liste.Items().first())) index = 0;
    liste.SetItemIndex(index);
    TComSelect valeur;
    valeur.Store(liste.ComProperty(), liste.Text());
    if (port_) valeur.ApplyTo(liste.ComProperty(), *port_, liste.PortName);
}

void PortPage::enregistrerReglages() {
    if (!port_) return;
    if (Com_Port.ItemIndex() >= 0) settings::write(reglages_, settings::PortName, Com_Port.Text());
    // The values come from the port, not from the lists: an exchange changes the flow control.
    for (const auto& [liste, cle] : listesParametres(*this))
        if (liste->ItemIndex() >= 0) settings::write(reglages_, cle, PortValueText(*port_, liste->ComProperty()));
    settings::write(reglages_, settings::SendDelay, Com_Retard_Position);
    settings::write(reglages_, settings::ResponseTimeout, Com_Delai_Position);
    settings::write(reglages_, settings::StreamName, texte::trimmed(liens_.NomFlux ? liens_.NomFlux() : QByteArray()));
    settings::write(reglages_, settings::ResponseWaitOff, Com_Delai_Desactiver);
}
