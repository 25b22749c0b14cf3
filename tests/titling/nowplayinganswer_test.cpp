#include "titling/nowplayinganswer.h"

#include "support/utf16.h"

#include <gtest/gtest.h>

namespace {

using Outcome = NowPlayingAnswer::Outcome;

TEST(NowPlayingAnswerTest, ATextAnswerGivesItsFirstLineDecodedAsTheTitleFileIs) {
    const struct {
        QByteArray body;
        QByteArray title;
        const char* trap;
    } rows[] = {
        {"Artist - Song\r\nnext\r\n", "Artist - Song", "CR LF ends the line"},
        {"Artist - Song", "Artist - Song", "no line end at all"},
        {"No\xC3\xABl \xE2\x80\x93 \xC3\xA9t\xC3\xA9\n", "No\xEBl \x96 \xE9t\xE9", "UTF-8 becomes Windows-1252"},
        {"No\xEBl\n", "No\xEBl", "Windows-1252 stays as it is"},
        {"\xEF\xBB\xBFNo\xC3\xABl", "No\xEBl", "the UTF-8 mark is dropped"},
        {"caf\xC3(\xA9\n", "caf\xC3(\xA9", "invalid UTF-8 is taken as Windows-1252, not dropped"},
        {"", "", "an empty answer"},
    };
    for (const auto& row : rows) {
        const NowPlayingAnswer answer = titleFromAnswer(row.body, "");
        EXPECT_EQ(answer.outcome, Outcome::Title) << row.trap;
        EXPECT_EQ(answer.title, row.title) << row.trap;
    }
    const QByteArray utf16 = testsupport::utf16(u"No\u00ebl\r\nnext", false);
    EXPECT_EQ(titleFromAnswer(utf16, "").title, "No\xEBl") << "UTF-16 with its mark";
}

TEST(NowPlayingAnswerTest, AJsonAnswerGivesTheStringAtTheFieldOrWhyNot) {
    const struct {
        QByteArray body;
        const char* field;
        Outcome outcome;
        QByteArray title;
        const char* trap;
    } rows[] = {
        {R"({"now":{"text":"Song"}})", "now.text", Outcome::Title, "Song", "the field's string"},
        {R"({"now":{"text":"No\u00ebl \u20ac"}})", "now.text", Outcome::Title, "No\xEBl \x80", "escapes to 1252"},
        {R"({"now":{"text":"line one\nline two"}})", "now.text", Outcome::Title, "line one", "first line only"},
        {R"({"now":{"text":"a\r\nb"}})", "now.text", Outcome::Title, "a", "CR LF inside the string"},
        {R"({"now":{"text":"x"}})", "now.title", Outcome::MissingField, "", "a missing field"},
        {R"({"now":{"text":42}})", "now.text", Outcome::NotText, "", "a number"},
        {R"({"now":{"text":{"a":"b"}}})", "now.text", Outcome::NotText, "", "an object"},
        {R"({"now":{"text":"x"}})", "now..text", Outcome::BadPath, "", "a malformed path"},
        {R"({"now":)", "now.text", Outcome::InvalidJson, "", "cut JSON"},
        {"Song\n", "now.text", Outcome::InvalidJson, "", "text where JSON is expected"},
        {"{\"now\":{\"text\":\"caf\xC3(\"}}", "now.text", Outcome::InvalidJson, "", "invalid UTF-8 inside JSON"},
        {R"([{"t":"zero"},{"t":"one"}])", "[1].t", Outcome::Title, "one", "a top-level array"},
    };
    for (const auto& row : rows) {
        const NowPlayingAnswer answer = titleFromAnswer(row.body, row.field);
        EXPECT_EQ(answer.outcome, row.outcome) << row.trap;
        EXPECT_EQ(answer.title, row.title) << row.trap;
    }
}

QByteArray source(const char* mount, const char* fields) {
    return QByteArray(R"({"listenurl":"http://127.0.0.1:8000)") + mount + "\"" + fields + "}";
}

TEST(NowPlayingAnswerTest, AnIcecastStatusGivesTheTitleOfTheMountsSource) {
    const QByteArray live = source("/live", R"(,"title":"Song","server_name":"x")");
    const QByteArray other = source("/other", R"(,"title":"Other")");
    const QByteArray withArtist = source("/live", R"(,"artist":"Artist","title":"Song")");
    const struct {
        QByteArray body;
        const char* mount;
        Outcome outcome;
        QByteArray title;
        const char* trap;
    } rows[] = {
        {R"({"icestats":{"source":)" + live + "}}", "/live", Outcome::Title, "Song", "source as one object"},
        {R"({"icestats":{"source":[)" + other + "," + live + "]}}", "/live", Outcome::Title, "Song",
         "source as an array: the mount's, not the first"},
        {R"({"icestats":{"source":[)" + live + "," + other + "]}}", "/other", Outcome::Title, "Other",
         "the other mount of the same array"},
        {R"({"icestats":{"source":)" + live + "}}", "live", Outcome::Title, "Song", "the mount without its slash"},
        {R"({"icestats":{"source":)" + other + "}}", "/live", Outcome::NoSourceLive, "", "one object, other mount"},
        {R"({"icestats":{"admin":"x"}})", "/live", Outcome::NoSourceLive, "", "source missing: nothing live"},
        {R"({"icestats":{"source":[]}})", "/live", Outcome::NoSourceLive, "", "an empty array"},
        {R"({"icestats":{"source":)" + withArtist + "}}", "/live", Outcome::Title, "Artist - Song", "artist and title"},
        {R"({"icestats":{"source":)" + source("/live", "") + "}}", "/live", Outcome::MissingField, "",
         "a live source without a title yet"},
        {R"({"icestats":{"source":)" + source("/live", R"(,"title":7)") + "}}", "/live", Outcome::NotText, "",
         "a numeric title"},
        {R"({"icestats":{"source":)" + source("/live", R"(,"title":"a\nb")") + "}}", "/live", Outcome::Title, "a",
         "a title with a line break"},
        {R"({"other":{}})", "/live", Outcome::MissingField, "", "not an Icecast status"},
        {R"({"icestats":)", "/live", Outcome::InvalidJson, "", "cut JSON"},
    };
    for (const auto& row : rows) {
        const NowPlayingAnswer answer = titleFromIcecastStatus(row.body, row.mount);
        EXPECT_EQ(answer.outcome, row.outcome) << row.trap;
        EXPECT_EQ(answer.title, row.title) << row.trap;
    }
}

} // namespace
