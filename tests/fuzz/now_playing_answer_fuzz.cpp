// Reading a now-playing answer from a server: the first line of the input is the field path (or the mount
// point of an Icecast status), the rest is the server's answer. Whatever the answer, a title is one line,
// and an answer that is not JSON never yields a title from a field.

#include "fuzz_check.h"
#include "titling/nowplayinganswer.h"

#include <QJsonDocument>

namespace {

bool oneLine(const NowPlayingAnswer& answer) {
    return answer.outcome != NowPlayingAnswer::Outcome::Title ||
           (!answer.title.contains('\n') && !answer.title.contains('\r'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input = fuzzsupport::bytesOf(data, size);
    const qsizetype end = input.indexOf('\n');
    const QByteArray path = end < 0 ? input : input.left(end);
    const QByteArray body = end < 0 ? QByteArray() : input.mid(end + 1);

    const NowPlayingAnswer fromField = titleFromAnswer(body, path);
    FUZZ_CHECK(oneLine(fromField));
    const bool json = !QJsonDocument::fromJson(body).isNull();
    FUZZ_CHECK(path.isEmpty() || json || fromField.outcome == NowPlayingAnswer::Outcome::InvalidJson);

    FUZZ_CHECK(oneLine(titleFromAnswer(body, {})));
    const NowPlayingAnswer fromStatus = titleFromIcecastStatus(body, path);
    FUZZ_CHECK(oneLine(fromStatus));
    FUZZ_CHECK(json || fromStatus.outcome == NowPlayingAnswer::Outcome::InvalidJson);
    return 0;
}
