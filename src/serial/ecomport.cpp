/*
 * Turns a serial error code and an optional system error number into an EComPort exception. Its
 * text is the code's message from a table indexed by code - 1, with " (Error: n)" added when the
 * number is positive. A code outside 1 to 24 gives empty text.
 */
#include "serial/ecomport.h"

#include <array>

namespace {

// Indexed by code - 1, so the order must follow the CE_ enumeration: entry 1 is CE_OpenFailed and
// entry 24 is CEPortNotOpen.
constexpr std::array<const char*, 24> kMessages = {
    "Impossible d'ouvrir le port COM",
    "Echec de la fonction WriteFile",
    "Echec de la fonction ReadFile",
    "Param\xE8tre d'asynchronisation invalide",
    "Echec de la fonction PurgeComm",
    "Impossible de lire le statut d'asynchronisation",
    "Echec de la fonction SetCommState",
    "Echec de la m\xE9thode SetCommTimeouts",
    "Echec de la fonction SetupComm",
    "Echec de la fonction ClearCommError",
    "Echec de la fonction GetCommModemStatus",
    "Echec de la fonction EscapeCommFunction",
    "Echec de la fonction TransmitCommChar",
    "Impossible de modifier la propri\xE9t\xE9 durant la connexion",
    "Echec de la fonction EnumPorts",
    "Echec d'enregistrement des param\xE8tres",
    "Echec de lecture des param\xE8tres",
    "Echec lors de l'enregistrement/d\xE9senregistrement du lien",
    "Impossible de changer l'\xE9tat de la LED si ComPort est s\xE9lectionn\xE9",
    "Impossible d'attendre un \xE9v\xE9nement si le thread d'\xE9v\xE9nement est cr\xE9\xE9",
    "Echec de la m\xE9thode WaitForEvent",
    "Un composant est li\xE9 \xE0 l'\xE9v\xE9nement OnRxBuf",
    "Erreur de registre",
    "Port non ouvert",
};

QByteArray fullMessage(int code, int winCode) {
    QByteArray text = ComErrorMessage(code);
    // A zero or negative number adds nothing; for example, code 2 with winCode 5 gives the second
    // message followed by " (Error: 5)".
    if (winCode > 0) text += " (Error: " + QByteArray::number(winCode) + ")";
    return text;
}

} // namespace

EComPort::EComPort(int code, int winCode)
    : AppError(fullMessage(code, winCode)), code_(code), winCode_(winCode > 0 ? winCode : -1) {}

QByteArray ComErrorMessage(int code) {
    // Code 0, a negative code or one above 24 returns an empty array instead of reading outside
    // the table.
    if (code < 1 || code > int(kMessages.size())) return {};
    return QByteArray(kMessages[size_t(code - 1)]);
}

void RaiseComError(int code, int error) {
    throw EComPort(code, error);
}
