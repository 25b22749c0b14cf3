#include "app/systemlog.h"

#include "platform/posix_retry.h"

#include <unistd.h>

namespace systemlog {

QByteArray Line(Priority priority, const QString& text) {
    QByteArray bytes = text.toUtf8();
    bytes.replace('\r', ' ').replace('\n', ' ');
    return '<' + QByteArray::number(int(priority)) + '>' + bytes + '\n';
}

Priority OfJournalLine(const QString& line) {
    // After the time (and "[simulateur]") comes the kind: "* " an event, "> " an exchange.
    QString rest = line.section(QLatin1String("  "), 1);
    if (rest.startsWith(QLatin1String("[simulateur]  "))) rest = rest.mid(14);
    if (rest.startsWith(QLatin1String("* "))) return Notice;
    // A failed exchange carries "! " and its error where an answer carries "< ".
    const bool answered = rest.contains(QLatin1String("  < "));
    return !answered && rest.contains(QLatin1String("  ! ")) ? Warning : Info;
}

void Write(Priority priority, const QString& text) {
    const QByteArray line = Line(priority, text);
    // One write per line, so that lines of a journal reader are never interleaved.
    qsizetype done = 0;
    while (done < line.size()) {
        const ssize_t written =
            platform::retryOnInterrupt([&] { return ::write(2, line.constData() + done, line.size() - done); });
        if (written <= 0) return;
        done += written;
    }
}

} // namespace systemlog
