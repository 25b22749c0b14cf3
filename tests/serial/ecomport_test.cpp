/*
 * Checks the message table and error class for serial port failures. Each code from 1 to 24 maps
 * to a fixed message whose bytes are the cp1252 form of the French text, and codes outside that
 * range give an empty message. A positive system error number is added as "(Error: n)", while zero
 * or a negative number is left out and stored as -1. RaiseComError must throw an EComPort that can
 * be caught as AppError.
 */
#include "core/cp1252.h"
#include "serial/ecomport.h"

#include <gtest/gtest.h>

namespace {

// The messages as the user reads them; converted to the program's byte form by the character table.
const char* const kExpected[] = {
    "Impossible d'ouvrir le port COM",
    "Echec de la fonction WriteFile",
    "Echec de la fonction ReadFile",
    "Paramètre d'asynchronisation invalide",
    "Echec de la fonction PurgeComm",
    "Impossible de lire le statut d'asynchronisation",
    "Echec de la fonction SetCommState",
    "Echec de la méthode SetCommTimeouts",
    "Echec de la fonction SetupComm",
    "Echec de la fonction ClearCommError",
    "Echec de la fonction GetCommModemStatus",
    "Echec de la fonction EscapeCommFunction",
    "Echec de la fonction TransmitCommChar",
    "Impossible de modifier la propriété durant la connexion",
    "Echec de la fonction EnumPorts",
    "Echec d'enregistrement des paramètres",
    "Echec de lecture des paramètres",
    "Echec lors de l'enregistrement/désenregistrement du lien",
    "Impossible de changer l'état de la LED si ComPort est sélectionné",
    "Impossible d'attendre un événement si le thread d'événement est créé",
    "Echec de la méthode WaitForEvent",
    "Un composant est lié à l'événement OnRxBuf",
    "Erreur de registre",
    "Port non ouvert",
};

// kExpected is indexed by code - 1, so its order must follow the numeric codes.
TEST(EComPort, EveryCodeCarriesItsMessageInWindows1252) {
    for (int code = 1; code <= 24; ++code) {
        const QByteArray expected = cp1252::fromUnicode(QString::fromUtf8(kExpected[code - 1]));
        EXPECT_EQ(ComErrorMessage(code), expected) << "code " << code;
        // An error number of -1 keeps the suffix out, so Message() equals the bare table text.
        const EComPort e(code, -1);
        EXPECT_EQ(e.Code(), code);
        EXPECT_EQ(e.Message(), expected) << "code " << code;
    }
    // 31 is the byte length of the ASCII-only open-failure text, so its conversion adds no bytes.
    EXPECT_EQ(ComErrorMessage(CE_OpenFailed).size(), 31);
    EXPECT_TRUE(ComErrorMessage(0).isEmpty());
    // 0 and 25 sit just outside the table, one on each side.
    EXPECT_TRUE(ComErrorMessage(25).isEmpty());
}

TEST(EComPort, ErrorNumberFollowsOnlyWhenAboveZero) {
    struct Row {
        int code;
        int winCode;
        QByteArray message;
        int storedWinCode;
    };
    // The zero row shows that zero is not above zero: the message has no suffix and WinCode()
    // reports -1.
    const Row rows[] = {
        {CE_OpenFailed, 13, "Impossible d'ouvrir le port COM (Error: 13)", 13},
        {CE_OpenFailed, 2, "Impossible d'ouvrir le port COM (Error: 2)", 2},
        {CE_WriteFailed, 0, "Echec de la fonction WriteFile", -1},
        {CEPortNotOpen, -1, "Port non ouvert", -1},
        {CE_WaitFailed, 5, "Echec de la m\xE9thode WaitForEvent (Error: 5)", 5},
    };
    for (const Row& r : rows) {
        const EComPort e(r.code, r.winCode);
        EXPECT_EQ(e.Message(), r.message);
        EXPECT_EQ(e.WinCode(), r.storedWinCode);
    }
}

TEST(EComPort, RaisedAsAnApplicationError) {
    try {
        RaiseComError(CE_ReadFailed, 5);
        FAIL() << "nothing raised";
    } catch (const AppError& e) {
        // The throw is caught through the base AppError; the dynamic_cast confirms the thrown
        // object is really an EComPort.
        const auto* com = dynamic_cast<const EComPort*>(&e);
        ASSERT_NE(com, nullptr);
        EXPECT_EQ(com->Code(), CE_ReadFailed);
        EXPECT_EQ(e.Message(), "Echec de la fonction ReadFile (Error: 5)");
    }
}

} // namespace
