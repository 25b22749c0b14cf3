// The INI document: any bytes parse; written back untouched they are the same bytes; a value set and the
// text parsed again reads back as set (CR and LF turned to blanks, then the read-back rules), and every
// other section is read as before.

#include "core/inidocument.h"
#include "core/text.h"
#include "fuzz_check.h"

namespace {

// The document's sections as read: name -> folded key -> value, for the names found in its header lines.
QList<QByteArray> sectionNames(const QByteArray& text) {
    QList<QByteArray> names;
    for (const QByteArray& line : text.split('\n')) {
        const QByteArray trimmed = textrules::trimmed(line);
        if (trimmed.startsWith('[') && trimmed.contains(']'))
            names.append(textrules::trimmed(trimmed.mid(1, trimmed.indexOf(']') - 1)));
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzzsupport::bytesOf(data, size);
    const IniDocument document(bytes);
    FUZZ_CHECK(document.toBytes() == bytes);
    const IniDocument again(document.toBytes());
    const QList<QByteArray> names = sectionNames(bytes);
    for (const QByteArray& name : names)
        FUZZ_CHECK(again.values(name) == document.values(name) && again.keys(name) == document.keys(name));

    // A value taken from the input written under a fixed section and key.
    const QByteArray value = bytes.left(64);
    IniDocument edited(bytes);
    edited.setValue("FuzzSection", "FuzzKey", value);
    const IniDocument reread(edited.toBytes());
    QByteArray expected = value;
    expected.replace('\r', ' ').replace('\n', ' ');
    FUZZ_CHECK(reread.value("FuzzSection", "FuzzKey") == IniDocument::readBackValue(expected));
    for (const QByteArray& name : names)
        if (textrules::toUpperAscii(name) != "FUZZSECTION") FUZZ_CHECK(reread.values(name) == document.values(name));
    return 0;
}
