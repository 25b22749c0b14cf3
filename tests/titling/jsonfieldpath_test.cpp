#include "titling/jsonfieldpath.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

using Outcome = JsonFieldLookup::Outcome;

QJsonValue parse(const char* json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

const char* const kAnswer = R"({
  "now_playing": {"song": {"text": "Artist - Song", "id": 42, "live": true, "art": null}},
  "icestats": {"source": [{"title": "first"}, {"title": "second", "tags": ["a", "b"]}]},
  "a.b": "dotted name",
  "": "empty name",
  "matrix": [["00", "01"], ["10", "11"]]
})";

// Each row: a path, what a plausible wrong lookup would get instead.
const struct {
    const char* path;
    Outcome outcome;
    const char* text;
    const char* trap;
} kRows[] = {
    {"now_playing.song.text", Outcome::Found, "Artist - Song", "the usual nested field"},
    {"icestats.source[1].title", Outcome::Found, "second", "an index picks that element, not the first"},
    {"icestats.source[0].title", Outcome::Found, "first", "index 0 is the first element"},
    {"icestats.source[1].tags[1]", Outcome::Found, "b", "an index at the end of the path"},
    {"matrix[1][0]", Outcome::Found, "10", "two indexes in a row: rows then columns"},
    {"icestats.source[2].title", Outcome::Missing, "", "an index past the end"},
    {"icestats.source.title", Outcome::Missing, "", "a name asked of an array"},
    {"now_playing.song[0]", Outcome::Missing, "", "an index asked of an object"},
    {"now_playing.song.text.more", Outcome::Missing, "", "a name asked of a string"},
    {"now_playing.nothing", Outcome::Missing, "", "a missing name"},
    {"Now_playing.song.text", Outcome::Missing, "", "names match with their case"},
    {"now_playing.song.id", Outcome::NotText, "", "a number is not a title"},
    {"now_playing.song.live", Outcome::NotText, "", "a boolean is not a title"},
    {"now_playing.song.art", Outcome::NotText, "", "null is not a title"},
    {"now_playing.song", Outcome::NotText, "", "an object is not a title"},
    {"icestats.source", Outcome::NotText, "", "an array is not a title"},
    {"a.b", Outcome::Missing, "", "a dot always separates names"},
    {"now_playing..text", Outcome::BadPath, "", "an empty name inside the path"},
    {".now_playing", Outcome::BadPath, "", "a leading dot"},
    {"now_playing.", Outcome::BadPath, "", "a trailing dot"},
    {"icestats.source[x].title", Outcome::BadPath, "", "an index that is not a number"},
    {"icestats.source[-1].title", Outcome::BadPath, "", "a negative index"},
    {"icestats.source[].title", Outcome::BadPath, "", "an empty index"},
    {"icestats.source[1.title", Outcome::BadPath, "", "an unclosed bracket"},
    {"icestats.source[1]x", Outcome::BadPath, "", "text after an index"},
    {"icestats.source[99999999999].title", Outcome::BadPath, "", "an index too long to be real"},
    {"icestats.[0]", Outcome::BadPath, "", "an index without a name inside the path"},
};

TEST(JsonFieldPathTest, FindsTheFieldOrSaysWhyNot) {
    const QJsonValue root = parse(kAnswer);
    for (const auto& row : kRows) {
        const JsonFieldLookup found = lookUpJsonField(root, row.path);
        EXPECT_EQ(found.outcome, row.outcome) << row.path << ": " << row.trap;
        EXPECT_EQ(found.text, QString(row.text)) << row.path << ": " << row.trap;
    }
}

TEST(JsonFieldPathTest, AnIndexFirstReadsATopLevelArray) {
    const QJsonValue root = parse(R"([{"title": "zero"}, {"title": "one"}])");
    EXPECT_EQ(lookUpJsonField(root, "[1].title").text, "one");
    EXPECT_EQ(lookUpJsonField(root, "[2].title").outcome, Outcome::Missing);
    EXPECT_EQ(lookUpJsonField(root, "title").outcome, Outcome::Missing);
}

TEST(JsonFieldPathTest, TheEmptyPathNamesTheRoot) {
    EXPECT_EQ(lookUpJsonField(QJsonValue("just text"), "").text, "just text");
    EXPECT_EQ(lookUpJsonField(parse(kAnswer), "").outcome, Outcome::NotText);
}

TEST(JsonFieldPathTest, KeepsTheStringAsItIs) {
    const QJsonValue root = parse(R"({"t": "No\u00ebl \u2013 \"live\"\nnext line"})");
    EXPECT_EQ(lookUpJsonField(root, "t").text, QString::fromUtf8("No\xC3\xABl \xE2\x80\x93 \"live\"\nnext line"));
}

} // namespace
