// The port page's settings: restored by the start sequence, saved by Com_PortChange.

#include "core/fichierini.h"
#include "core/texte.h"
#include "serial/portpage.h"
#include "serial/tcomport.h"

#include <algorithm>

namespace {

const QByteArray kCom = "COM";

} // namespace

void PortPage::RestaurerReglages() {
    Com_Bps.DeleteItem(0); // "Custom": the settings offer only the listed rates
    restaurerListe(Com_Port, "Port", "COM1");
    restaurerListe(Com_Bps, "Vitesse", "9600");
    restaurerListe(Com_Bits, "Bits", "8");
    restaurerListe(Com_Parite, "Parit\xE9", "Aucune");
    restaurerListe(Com_BitArret, "Bits d'arr\xEAt", "1");
    restaurerListe(Com_Flux, "Contr\xF4le flux", "Personnalis\xE9");
    Com_Retard_Position = std::clamp(reglages_.LireEntier(kCom, "Retard", 0), RetardMin, RetardMax);
    Com_Delai_Position = std::clamp(reglages_.LireEntier(kCom, "D\xE9lai", 100), DelaiMin, DelaiMax);
    Com_Delai_Desactiver = reglages_.LireBooleen(kCom, "D\xE9lai OFF", false);
    emit changed();
}

// A stored value that the list lacks selects the first entry, unless that is the built-in simulator: the
// simulator is used only when chosen. With no other entry nothing is selected and the port name is empty.
void PortPage::restaurerListe(ComSettingList& liste, const QByteArray& cle, const QByteArray& defaut) {
    if (liste.Items().isEmpty()) return;
    int index = liste.IndexOfNoCase(reglages_.LireTexte(kCom, cle, defaut));
    if (index < 0 && !BuiltInEncoder::IsEntry(liste.Items().first())) index = 0;
    liste.SetItemIndex(index);
    TComSelect valeur;
    valeur.Store(liste.ComProperty(), liste.Text());
    if (port_) valeur.ApplyTo(liste.ComProperty(), *port_, liste.PortName);
}

void PortPage::enregistrerReglages() {
    if (!port_) return;
    if (Com_Port.ItemIndex() >= 0) reglages_.EcrireTexte(kCom, "Port", Com_Port.Text());
    const std::pair<const ComSettingList*, const char*> listes[] = {{&Com_Bps, "Vitesse"},
                                                                    {&Com_Bits, "Bits"},
                                                                    {&Com_Parite, "Parit\xE9"},
                                                                    {&Com_BitArret, "Bits d'arr\xEAt"},
                                                                    {&Com_Flux, "Contr\xF4le flux"}};
    // The values come from the port, not from the lists: an exchange changes the flow control.
    for (const auto& [liste, cle] : listes)
        if (liste->ItemIndex() >= 0) reglages_.EcrireTexte(kCom, cle, PortValueText(*port_, liste->ComProperty()));
    reglages_.EcrireEntier(kCom, "Retard", Com_Retard_Position);
    reglages_.EcrireEntier(kCom, "D\xE9lai", Com_Delai_Position);
    reglages_.EcrireTexte("Flux", "Nom", texte::trimmed(liens_.NomFlux ? liens_.NomFlux() : QByteArray()));
    reglages_.EcrireBooleen(kCom, "D\xE9lai OFF", Com_Delai_Desactiver);
}
