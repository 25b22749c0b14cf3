#include "titling/titlesourceaddress.h"

#include <gtest/gtest.h>

namespace {

TEST(TitleSourceAddressTest, TellsTheKindFromTheStoredText) {
    const struct {
        QByteArray source;
        TitleSourceKind kind;
        const char* trap;
    } rows[] = {
        {"/home/radio/Ondaline/Ondaline.txt", TitleSourceKind::File, "a path"},
        {"", TitleSourceKind::File, "no source: the file flow as before"},
        {"http://127.0.0.1:8000/now", TitleSourceKind::Http, "http"},
        {"HTTPS://radio.example/now", TitleSourceKind::Http, "the scheme's case does not matter"},
        {"httpfile.txt", TitleSourceKind::File, "a file whose name starts with http"},
        {"http:/relative", TitleSourceKind::File, "not an address"},
        {"mpris:org.mpris.MediaPlayer2.vlc", TitleSourceKind::Mpris, "a player"},
        {"mpris:", TitleSourceKind::File, "a player without a name"},
        {"ftp://host/file", TitleSourceKind::File, "another scheme is a path, as it always was"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(titleSourceKind(row.source), row.kind) << row.trap;
    EXPECT_EQ(mprisBusName("mpris:org.mpris.MediaPlayer2.vlc"), "org.mpris.MediaPlayer2.vlc");
}

TEST(TitleSourceAddressTest, NeverShowsAPassword) {
    const struct {
        QByteArray source;
        QByteArray shown;
        const char* trap;
    } rows[] = {
        {"http://user:s3cret@host:8000/now", "http://user:***@host:8000/now", "user and password"},
        {"https://user:s3cret@host", "https://user:***@host", "no path"},
        {"http://user:p@ss:w@host/x", "http://user:***@host/x", "a password holding @ and :"},
        {"http://user@host/x", "http://user@host/x", "a user alone is no secret"},
        {"http://host:8000/now?u=a@b", "http://host:8000/now?u=a@b", "an @ in the query is not credentials"},
        {"http://host:8000/a@b", "http://host:8000/a@b", "an @ in the path is not credentials"},
        {"/files/user:pass@host", "/files/user:pass@host", "a path is shown as it is"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(shownAddress(row.source), row.shown) << row.trap;
}

} // namespace
