#include "titling/announcement_file.h"

#include "core/apperror.h"
#include "core/inidocument.h"
#include "core/inifile.h"
#include "core/text.h"
#include "core/text_encoding.h"
#include "platform/files.h"
#include "platform/text_file.h"

namespace {

const QByteArray kSection = "diffusion";
// The settings engine reads values into a buffer of 2048 bytes, terminator included.
constexpr qsizetype kReadCap = 2047;

} // namespace

TAnnoncePrioritaire ParseAnnouncement(const QByteArray& bytes) {
    const IniDocument document(textrules::decodeToWindows1252(bytes));
    TAnnoncePrioritaire announcement;
    announcement.information =
        textrules::trimmed(document.value(kSection, "information").value_or(QByteArray()).left(kReadCap));
    announcement.prioritaire =
        ParseInteger(document.value(kSection, "prioritaire").value_or(QByteArray()).left(kReadCap), 0);
    return announcement;
}

// Read in chunks and stopped one byte past the limit, so a huge file, or one that grows while it is read,
// costs no more than the limit.
AnnouncementFileRead readAnnouncementFile(const QByteArray& path) {
    AnnouncementFileRead loaded;
    QByteArray bytes;
    const bool opened = platform::readChunks(path, 64 * 1024, [&](QByteArrayView chunk) {
        bytes.append(chunk.first(qMin(chunk.size(), AnnouncementFileRead::MaxBytes + 1 - bytes.size())));
        return bytes.size() <= AnnouncementFileRead::MaxBytes;
    });
    loaded.tooLarge = bytes.size() > AnnouncementFileRead::MaxBytes;
    if (opened && !loaded.tooLarge) loaded.announcement = ParseAnnouncement(bytes);
    return loaded;
}

TAnnoncePrioritaire ReadAnnouncementFile(const QByteArray& path) {
    return readAnnouncementFile(path).announcement;
}

// Written in one step, like the settings file: a reader never sees a file without its priority flag.
void CreateAnnouncementFile(const QByteArray& path) {
    IniDocument document;
    document.setValues(kSection, {{"information", QByteArray()}, {"prioritaire", "0"}});
    if (!platform::replaceFile(path, document.toBytes())) throw EIniWrite(path);
}
