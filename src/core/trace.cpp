/*
 * Appends each event as one line to the file ONDALINE_TRACE names, reopening it on every call.
 */
#include "core/trace.h"

#include <QFile>

void Tracer(const QByteArray& event) {
    const QByteArray path = qgetenv("ONDALINE_TRACE");
    if (path.isEmpty()) return;
    QFile file(QFile::decodeName(path));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) file.write(event + '\n');
}
