/*
 * Keeps passwords per host and user in a per-run map and in a netrc-format file. password looks in
 * the per-run map first and then in the file. store records the password in the map first; when
 * there is a path, it merges the entry into the file's entries and rewrites the whole file,
 * creating it first with owner-only rights when absent. quoted and tokensOf undo each other for
 * the escapes they handle.
 */
#include "titling/sourcecredentials.h"

#include "platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace {

// A file larger than this, or one that cannot be read, counts as holding no entries, so at most 1
// MiB is ever parsed.
constexpr qint64 MaxFileBytes = 1 << 20;

bool needsQuotes(const QByteArray& token) {
    // An empty token must be quoted: written bare it would vanish between blanks. Written as "" it
    // keeps its place, so an empty login still reads back.
    if (token.isEmpty()) return true;
    for (const char c : token)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '"' || c == '\\') return true;
    return false;
}

QByteArray quoted(const QByteArray& token) {
    if (!needsQuotes(token)) return token;
    QByteArray out = "\"";
    for (const char c : token) {
        // Example: the password a"b is written as "a\"b", and a tab becomes \t inside the quotes.
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
    }
    return out + '"';
}

// The tokens of a netrc text: blank-separated words, or double-quoted ones with backslash escapes.
QList<QByteArray> tokensOf(const QByteArray& text) {
    QList<QByteArray> tokens;
    qsizetype i = 0;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (i < text.size()) {
        if (blank(text[i])) {
            ++i;
            continue;
        }
        QByteArray token;
        if (text[i] == '"') {
            // An unclosed quote runs to the end of the text. A backslash that is the last byte is
            // kept as it is.
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\' && i + 1 < text.size()) {
                    const char next = text[++i];
                    // Only n, r and t become control characters. Any other escaped byte, such as a
                    // quote or a backslash, stands for itself, which undoes quoted.
                    token += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
                } else {
                    token += text[i];
                }
            }
            ++i; // the closing quote
        } else {
            while (i < text.size() && !blank(text[i]))
                token += text[i++];
        }
        tokens.append(token);
    }
    return tokens;
}

// A missing file is made empty with no rights for others, so that the first write keeps it private.
bool makePrivateFile(const QByteArray& path) {
    if (platform::pathExists(path)) return true;
    // O_EXCL and O_NOFOLLOW make the call fail rather than reuse a file or follow a link that
    // appeared since the check; store then returns false.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

} // namespace

QByteArray netrcText(const QMap<QPair<QByteArray, QByteArray>, QByteArray>& entries) {
    QByteArray text;
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry)
        text += "machine " + quoted(entry.key().first) + " login " + quoted(entry.key().second) + " password " +
                quoted(entry.value()) + '\n';
    return text;
}

QMap<QPair<QByteArray, QByteArray>, QByteArray> parseNetrc(const QByteArray& text) {
    QMap<QPair<QByteArray, QByteArray>, QByteArray> entries;
    const QList<QByteArray> tokens = tokensOf(text);
    QByteArray machine, login;
    bool inMachine = false;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QByteArray& word = tokens[i];
        const bool hasValue = i + 1 < tokens.size();
        if (word == "machine" && hasValue) {
            machine = tokens[++i];
            // Each machine starts with no login, so a password without a login line is kept under
            // an empty user.
            login.clear();
            inMachine = true;
        } else if (word == "default") {
            inMachine = false; // a default entry names no address of ours
        } else if (word == "login" && hasValue) {
            login = tokens[++i];
        } else if (word == "password" && hasValue) {
            const QByteArray& password = tokens[++i];
            // A password before any machine, or after default, is dropped. A repeated host and
            // user pair keeps its last password.
            if (inMachine) entries.insert({machine, login}, password);
        }
    }
    return entries;
}

SourceCredentials::SourceCredentials(QByteArray path) : path_(std::move(path)) {}

QMap<SourceCredentials::Key, QByteArray> SourceCredentials::readFile() const {
    if (path_.isEmpty()) return {};
    const platform::FileContents contents = platform::readWholeFile(path_);
    if (contents.status != platform::FileContents::Status::Ok || contents.bytes.size() > MaxFileBytes) return {};
    return parseNetrc(contents.bytes);
}

QByteArray SourceCredentials::password(const QByteArray& host, const QByteArray& user) const {
    const Key key{host, user};
    // contains, not value: a password stored this run wins over the file, even an empty one. It
    // also covers an empty path or a failed write.
    if (thisRun_.contains(key)) return thisRun_.value(key);
    return readFile().value(key);
}

bool SourceCredentials::store(const QByteArray& host, const QByteArray& user, const QByteArray& password) {
    const Key key{host, user};
    thisRun_.insert(key, password);
    if (path_.isEmpty()) return false;
    QMap<Key, QByteArray> entries = readFile();
    // Both tests are needed because value gives an empty array for a missing key. A new empty
    // password must still be written, while an unchanged entry skips the rewrite.
    if (entries.value(key) == password && entries.contains(key)) return true;
    entries.insert(key, password);
    // Every entry is written back, so other hosts' passwords survive the replacement.
    return makePrivateFile(path_) && platform::replaceFile(path_, netrcText(entries));
}
