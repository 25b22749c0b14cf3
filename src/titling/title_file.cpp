#include "titling/title_file.h"

#include "core/text_encoding.h"
#include "platform/text_file.h"

namespace {

constexpr qsizetype kChunkSize = 4096;

} // namespace

int FirstLine::unitWidth() const {
    return raw_.startsWith("\xFF\xFE") || raw_.startsWith("\xFE\xFF") ? 2 : 1;
}

// Looks for the line end in what arrived since the last look; cuts the line there when found.
bool FirstLine::findEnd() {
    const int width = unitWidth();
    const bool bigEndian = raw_.startsWith("\xFE\xFF");
    for (; examine_ + width <= raw_.size(); examine_ += width) {
        const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(raw_[i]); };
        const unsigned unit = width == 1  ? byte(examine_)
                              : bigEndian ? (byte(examine_) << 8) | byte(examine_ + 1)
                                          : (byte(examine_ + 1) << 8) | byte(examine_);
        if (unit == '\n' || unit == 0x1A) {
            raw_.truncate(examine_);
            return true;
        }
    }
    return false;
}

// Keeps the first MaxBytes bytes. In a line that is UTF-8 up to the limit, a sequence cut there would make the
// whole line read as Windows-1252, so its bytes go too; a UTF-16 line stays whole units (MaxBytes is even).
void FirstLine::cutAtLimit() {
    raw_.truncate(MaxBytes);
    if (unitWidth() != 1) return;
    qsizetype start = raw_.size();
    while (start > 0 && raw_.size() - start < 3 && (static_cast<unsigned char>(raw_[start - 1]) & 0xC0) == 0x80)
        --start;
    if (start == 0) return;
    const auto lead = static_cast<unsigned char>(raw_[start - 1]);
    const qsizetype length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    const qsizetype sequence = start - 1;
    if (length > 1 && raw_.size() - sequence < length && QByteArrayView(raw_).first(sequence).isValidUtf8())
        raw_.truncate(sequence);
}

bool FirstLine::Add(QByteArrayView chunk) {
    if (complete_) return false;
    raw_.append(chunk.first(qMin(chunk.size(), MaxBytes + 1 - raw_.size())));
    // A byte-order mark decides how to split: wait for its second byte.
    if (raw_.size() < 2 && (raw_.startsWith('\xFF') || raw_.startsWith('\xFE'))) return true;
    if (examine_ == 0 && unitWidth() == 2) examine_ = 2;
    complete_ = findEnd();
    if (!complete_ && raw_.size() > MaxBytes) {
        cutAtLimit();
        complete_ = true;
    }
    return !complete_;
}

QByteArray FirstLine::Line() const {
    QByteArray line = raw_;
    if (unitWidth() == 1) {
        line.removeIf([](char c) { return c == '\r'; });
        return textrules::decodeToWindows1252(line);
    }
    // UTF-16: drop the CR units, keep the rest (a lone last byte included) in place.
    const qsizetype crByte = raw_.startsWith("\xFE\xFF") ? 1 : 0;
    const char* got = raw_.constData();
    char* written = line.data();
    qsizetype guard = 0;
    for (qsizetype i = 0; i + 1 < raw_.size(); i += 2) {
        if (got[i + crByte] == '\r' && got[i + 1 - crByte] == '\0') continue;
        written[guard++] = got[i];
        written[guard++] = got[i + 1];
    }
    if (raw_.size() % 2 != 0) written[guard++] = raw_.back();
    line.truncate(guard);
    return textrules::decodeToWindows1252(line);
}

TitleReading ReadTitle(const QByteArray& path) {
    TitleReading reading;
    const platform::FileKind nature = platform::fileKind(path);
    reading.exists = nature == platform::FileKind::Regular || nature == platform::FileKind::Other;
    if (nature != platform::FileKind::Regular) return reading;
    FirstLine line;
    platform::readChunks(path, kChunkSize, [&](QByteArrayView chunk) { return line.Add(chunk); });
    reading.title = line.Line();
    return reading;
}
