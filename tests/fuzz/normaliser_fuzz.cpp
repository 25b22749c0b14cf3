// The title normaliser: idempotent (a normalised title normalised again with the same options is
// unchanged) and bounded (64 bytes when cutting, never more than twice the input, trimmed).

#include "fuzz_check.h"
#include "titling/normaliser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzsupport::Options input = fuzzsupport::splitOptions(fuzzsupport::bytesOf(data, size));
    const bool upper = input.bits & 1, plain = input.bits & 2, clean = input.bits & 4, cut = input.bits & 8;
    const QByteArray once = NormaliserTitre(input.text, upper, plain, clean, cut);
    FUZZ_CHECK(NormaliserTitre(once, upper, plain, clean, cut) == once);
    FUZZ_CHECK(once.size() <= 2 * input.text.size());
    if (cut) FUZZ_CHECK(once.size() <= 64);
    if (!once.isEmpty()) FUZZ_CHECK(static_cast<unsigned char>(once.front()) > 32);
    if (!once.isEmpty()) FUZZ_CHECK(static_cast<unsigned char>(once.back()) > 32);
    if (clean)
        for (const char c : once)
            FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) <= 0x7A);
    FUZZ_CHECK(!once.contains("__"));
    return 0;
}
