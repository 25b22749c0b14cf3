// The encoder's answer read out of the collected bytes: any bytes give an answer, trimmed, without CR,
// found at the end of what was collected, and unchanged by bytes added before the last CR.

#include "core/text.h"
#include "fuzz_check.h"
#include "serial/answerline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray collected = fuzzsupport::bytesOf(data, size);
    const QByteArray answer = LastAnswerLine(collected);
    FUZZ_CHECK(!answer.contains('\r'));
    FUZZ_CHECK(answer == textrules::trimmed(answer));
    FUZZ_CHECK(textrules::trimmed(collected).endsWith(answer));
    // Earlier lines never matter: a chatty encoder's noise ahead of its last line changes nothing.
    FUZZ_CHECK(LastAnswerLine("NOISE\r" + collected) == answer || textrules::trimmed(collected).isEmpty());
    FUZZ_CHECK(LastAnswerLine(collected + "\r\n") == answer);
    return 0;
}
