#pragma once
// What a fuzz harness uses to state a property: a broken one prints where and aborts, which libFuzzer
// reports as a crash (and keeps the input) and which fails the corpus replay under ctest.

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzzsupport {

[[noreturn]] inline void fail(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, condition);
    std::abort();
}

// The input as bytes (libFuzzer hands an unsigned pointer that may be null for the empty input).
inline QByteArray bytesOf(const std::uint8_t* data, std::size_t size) {
    return size == 0 ? QByteArray() : QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Takes the first byte of the input as a number of option bits, the rest as the text.
struct Options {
    unsigned bits = 0;
    QByteArray text;
};
inline Options splitOptions(const QByteArray& input) {
    if (input.isEmpty()) return {};
    return {static_cast<unsigned char>(input[0]), input.mid(1)};
}

} // namespace fuzzsupport

#define FUZZ_CHECK(condition) ((condition) ? void() : fuzzsupport::fail(#condition, __FILE__, __LINE__))

// Every harness defines this libFuzzer entry point; the replay driver calls it for each stored input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
