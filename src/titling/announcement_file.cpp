#include "titling/announcement_file.h"

#include "core/apperror.h"
#include "core/inifile.h"
#include "core/inidocument.h"
#include "core/text_encoding.h"
#include "core/text.h"
#include "platform/files.h"

namespace {

const QByteArray kSection = "diffusion";
// The settings engine reads values into a buffer of 2048 bytes, terminator included.
constexpr qsizetype kReadCap = 2047;

} // namespace

TAnnoncePrioritaire LireAnnonce(const QByteArray& octets) {
    const IniDocument document(texte::decodeToWindows1252(octets));
    TAnnoncePrioritaire annonce;
    annonce.information = texte::trimmed(document.value(kSection, "information").value_or(QByteArray()).left(kReadCap));
    annonce.prioritaire =
        ConvertirEntier(document.value(kSection, "prioritaire").value_or(QByteArray()).left(kReadCap), 0);
    return annonce;
}

TAnnoncePrioritaire LireFichierAnnonce(const QByteArray& chemin) {
    const platform::FileContents fichier = platform::readWholeFile(chemin);
    if (fichier.status != platform::FileContents::Status::Ok) return {};
    return LireAnnonce(fichier.bytes);
}

// Written in one step, like the settings file: a reader never sees a file without its priority flag.
void CreerFichierAnnonce(const QByteArray& chemin) {
    IniDocument document;
    document.setValues(kSection, {{"information", QByteArray()}, {"prioritaire", "0"}});
    if (!platform::replaceFile(chemin, document.toBytes())) throw EIniWrite(chemin);
}
