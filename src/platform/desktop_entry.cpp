/*
 * Builds the text of freedesktop launcher files and makes a written launcher startable. Values
 * pass through desktopString. An Exec value is made by quoting each argument with
 * desktopExecArgument, joining them with blanks and then applying desktopString, which is why
 * desktopLauncherText writes Exec as it gets it but escapes every other key. markLauncherTrusted
 * works on a launcher already on disk.
 */
#include "platform/desktop_entry.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>

namespace platform {

QByteArray desktopString(const QByteArray& value) {
    QByteArray out;
    out.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\')
            out.append("\\\\");
        else if (c == '\n')
            out.append("\\n");
        else if (c == '\t')
            out.append("\\t");
        else if (c == '\r')
            out.append("\\r");
        else if (c == ' ' && i == 0)
            out.append("\\s");
        else
            out.append(c);
    }
    return out;
}

QByteArray desktopExecArgument(const QByteArray& argument) {
    QByteArray out = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out.append('\\').append(c);
        else if (c == '%')
            out.append("%%");
        else
            out.append(c);
    }
    return out.append('"');
}

QByteArray desktopExec(const QList<QByteArray>& arguments) {
    QList<QByteArray> quoted;
    // The shell gets the program path as $0 and the other arguments as "$@", so the path holding
    // "%" is never the program GLib has to look up.
    if (!arguments.isEmpty() && arguments.front().contains('%'))
        quoted = {"/bin/sh", "-c", desktopExecArgument("exec \"$0\" \"$@\"")};
    for (const QByteArray& argument : arguments)
        quoted.append(desktopExecArgument(argument));
    return desktopString(quoted.join(' '));
}

bool isValidUtf8(const QByteArray& bytes) {
    return QByteArrayView(bytes).isValidUtf8();
}

QByteArray keyFileText(const QByteArray& group, const QList<KeyValue>& entries) {
    QByteArray text = '[' + group + "]\n";
    for (const auto& [key, value] : entries)
        text += key + '=' + desktopString(value) + '\n';
    return text;
}

QByteArray desktopLauncherText(const QByteArray& name, const QByteArray& comment, const QByteArray& exec,
                               const QByteArray& icon, const QByteArray& categories) {
    QByteArray text = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
    text += "Name=" + desktopString(name) + '\n';
    text += "Comment=" + desktopString(comment) + '\n';
    text += "Exec=" + exec + '\n';
    if (!icon.isEmpty()) text += "Icon=" + desktopString(icon) + '\n';
    if (!categories.isEmpty()) text += "Categories=" + desktopString(categories) + '\n';
    return text + "Terminal=false\n";
}

void markLauncherTrusted(const QByteArray& path) {
    // Desktops start a launcher of the desktop folder only when it is executable, and GNOME when it is
    // trusted as well.
    struct stat info {};
    if (path.contains('\0') || ::stat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    // Only permission and special bits are kept, and each read bit then adds the matching execute
    // bit: 0644 becomes 0644 | 0111 = 0755. A failed chmod is ignored.
    const mode_t mode = info.st_mode & 07777;
    ::chmod(path.constData(), mode | ((mode & 0444) >> 2));
    const QString gio = QStandardPaths::findExecutable("gio");
    if (gio.isEmpty()) return;
    QProcess process;
    process.setProgram(gio);
    // An argument list, never a shell line: the path is passed as it is.
    process.setArguments({"set", QFile::decodeName(path), "metadata::trusted", "true"});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // Detached, with every stream on the null device, so no pipe stays open and no exit status is
    // awaited.
    process.startDetached();
}

} // namespace platform
