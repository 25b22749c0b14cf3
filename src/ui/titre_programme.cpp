/*
 * Builds the program's captions from the trimmed stream name and the executable's version, falling
 * back to the product name when the name is blank.
 */
#include "ui/titre_programme.h"

#include "core/text.h"
#include "core/utilities.h"
#include "core/version.h"

QByteArray TitreProgramme(bool versioned, const QByteArray& streamName) {
    const QByteArray name = textrules::trimmed(streamName);
    if (!versioned && !name.isEmpty()) return name + " - Ondaline Plugin RDS";
    return "Ondaline Plugin RDS " + VersionFichier(ExecutablePath(), 4);
}

QByteArray ApplicationTitleWithStream(const QByteArray& streamName) {
    const QByteArray name = textrules::trimmed(streamName);
    return name.isEmpty() ? QByteArray("Ondaline Plugin RDS") : "Plugin " + name;
}

QByteArray QuitCaption(const QByteArray& streamName) {
    const QByteArray name = textrules::trimmed(streamName);
    return name.isEmpty() ? QByteArray("Quitter") : "Quitter " + name;
}

QByteArray QuitQuestion() {
    // The versioned title goes through doubleAmpersands so that any "&" in it follows the caption
    // convention of doubled literal ampersands.
    return "\rSouhaitez-vous r\xE9"
           "ellement stopper " +
           textrules::doubleAmpersands(TitreProgramme(true)) + " ?";
}
