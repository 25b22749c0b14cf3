// Launcher Exec values: any list of arguments, quoted and escaped for the file, reads back as the same
// list by a desktop's own rules (the string escapes first, then the Exec quoting), and stays on one line.
// The input's NUL bytes separate the arguments (an argument cannot hold one).

#include "fuzz_check.h"
#include "platform/desktop_entry.h"

#include <optional>

namespace {

// A string value as a desktop reads it: \s \n \t \r \\ undone, any other byte kept.
QByteArray readString(const QByteArray& value) {
    QByteArray out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c != '\\' || i + 1 == value.size()) {
            out.append(c);
            continue;
        }
        const char next = value[++i];
        out.append(next == 's' ? ' ' : next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next);
    }
    return out;
}

// The arguments of an Exec value (after readString): blanks separate arguments outside double quotes;
// inside them a backslash keeps the next of " ` $ \ literally; "%%" is one "%". Nothing else is allowed:
// an unmatched quote, a stray escape or a field code gives no list.
std::optional<QList<QByteArray>> readExec(const QByteArray& exec) {
    QList<QByteArray> arguments;
    std::optional<QByteArray> current;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (!quoted && c == ' ') {
            if (current) arguments.append(*current);
            current.reset();
            continue;
        }
        if (!current) current = QByteArray();
        if (c == '"') {
            quoted = !quoted;
        } else if (quoted && c == '\\') {
            if (i + 1 == exec.size() || !QByteArray("\"`$\\").contains(exec[i + 1])) return std::nullopt;
            current->append(exec[++i]);
        } else if (c == '%') {
            if (i + 1 == exec.size() || exec[i + 1] != '%') return std::nullopt;
            current->append(exec[++i]);
        } else {
            current->append(c);
        }
    }
    if (quoted) return std::nullopt;
    if (current) arguments.append(*current);
    return arguments;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input = fuzzsupport::bytesOf(data, size);
    const QList<QByteArray> arguments = input.isEmpty() ? QList<QByteArray>() : input.split('\0');
    const QByteArray exec = platform::desktopExec(arguments);
    FUZZ_CHECK(!exec.contains('\n') && !exec.contains('\r') && !exec.contains('\t'));
    FUZZ_CHECK(!exec.startsWith(' '));
    // A program path with a "%" is started through the shell (menus refuse to find "%%" as a program).
    QList<QByteArray> expected = arguments;
    if (!arguments.isEmpty() && arguments.front().contains('%'))
        expected = QList<QByteArray>{"/bin/sh", "-c", "exec \"$0\" \"$@\""} + arguments;
    FUZZ_CHECK(readExec(readString(exec)) == expected);
    return 0;
}
