// Reading the title's first line: the same line however the file's bytes arrive in chunks. The first byte
// of the input chooses the chunk sizes (1 to 16, cycling), the rest is the file.

#include "fuzz_check.h"
#include "titling/title_file.h"

namespace {

QByteArray lineInChunks(const QByteArray& file, unsigned seed) {
    FirstLine line;
    qsizetype at = 0;
    for (unsigned step = seed; at < file.size(); step = step * 5 + 3) {
        const qsizetype length = qsizetype(step % 16) + 1;
        if (!line.Add(QByteArrayView(file).sliced(at, std::min(length, file.size() - at)))) break;
        at += length;
    }
    return line.Line();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzsupport::Options input = fuzzsupport::splitOptions(fuzzsupport::bytesOf(data, size));
    FirstLine whole;
    whole.Add(input.text);
    const QByteArray line = whole.Line();
    FUZZ_CHECK(lineInChunks(input.text, input.bits) == line);
    FUZZ_CHECK(lineInChunks(input.text, 0) == line); // one byte at a time first
    FUZZ_CHECK(!line.contains('\n') && !line.contains('\r'));
    return 0;
}
