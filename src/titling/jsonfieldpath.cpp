/*
 * Resolves a dotted field path against parsed JSON. lookUpJsonField splits the path on dots,
 * parseStep turns each part into a name plus indexes, and walk moves value one step down in place,
 * stopping at the first missing name or index. Only a string at the end counts as found.
 */
#include "titling/jsonfieldpath.h"

#include <QJsonArray>
#include <QJsonObject>

#include <optional>

namespace {

using Outcome = JsonFieldLookup::Outcome;

// One step of the way: a name (empty for a top-level index) followed by its indexes.
struct Step {
    QString name;
    QList<qsizetype> indexes;
};

std::optional<qsizetype> parseIndex(QByteArrayView digits) {
    // At most nine digits, so the value stays under one billion and cannot overflow; "[]" and
    // "[-1]" are both rejected here.
    if (digits.isEmpty() || digits.size() > 9) return std::nullopt;
    qsizetype value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<Step> parseStep(QByteArrayView text, bool first) {
    const qsizetype bracket = text.indexOf('[');
    Step step{QString::fromUtf8(text.first(bracket < 0 ? text.size() : bracket)), {}};
    // Only the first step may go without a name, to index a top-level array.
    if (step.name.isEmpty() && (bracket < 0 || !first)) return std::nullopt;
    // Each bracket group must follow the previous one directly: "data[0][2]" gives name "data" and
    // indexes 0 and 2, while "data[0]x" fails on the x.
    for (qsizetype at = bracket; at >= 0 && at < text.size();) {
        const qsizetype close = text.indexOf(']', at);
        if (text[at] != '[' || close < 0) return std::nullopt;
        const std::optional<qsizetype> index = parseIndex(text.sliced(at + 1, close - at - 1));
        if (!index) return std::nullopt;
        step.indexes.append(*index);
        at = close + 1;
    }
    return step;
}

Outcome walk(QJsonValue& value, const Step& step) {
    if (!step.name.isEmpty()) {
        if (!value.isObject() || !value.toObject().contains(step.name)) return Outcome::Missing;
        value = value.toObject().value(step.name);
    }
    for (const qsizetype index : step.indexes) {
        if (!value.isArray() || index >= value.toArray().size()) return Outcome::Missing;
        value = value.toArray().at(index);
    }
    return Outcome::Found;
}

} // namespace

JsonFieldLookup lookUpJsonField(const QJsonValue& root, QByteArrayView path) {
    QJsonValue value = root;
    if (!path.isEmpty()) {
        bool first = true;
        // A doubled or trailing dot yields an empty part, which parseStep rejects, so the whole
        // lookup ends as BadPath.
        for (const QByteArrayView part : QByteArray(path.toByteArray()).split('.')) {
            const std::optional<Step> step = parseStep(part, first);
            if (!step) return {Outcome::BadPath, {}};
            if (const Outcome outcome = walk(value, *step); outcome != Outcome::Found) return {outcome, {}};
            first = false;
        }
    }
    if (!value.isString()) return {Outcome::NotText, {}};
    return {Outcome::Found, value.toString()};
}
