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

// What is stored of an address (no password) and what goes to the credentials file.
TEST(TitleSourceAddressTest, CutsTheStoredAddressFromItsCredentials) {
    const struct {
        QByteArray source;
        AddressCredentials parts;
        const char* trap;
    } rows[] = {
        {"http://radio:s3cret@host:8000/now", {"http://radio@host:8000/now", "host", "radio", "s3cret"}, "both"},
        {"https://radio:p%40ss@Host.example",
         {"https://radio@Host.example", "host.example", "radio", "p@ss"},
         "an encoded password is stored decoded; hosts compare in lower case"},
        {"http://radio:p@ss:w@host/x", {"http://radio@host/x", "host", "radio", "p@ss:w"}, "@ and : in the password"},
        {"http://radio@host/x", {"http://radio@host/x", "host", "radio", ""}, "a user alone stays as it is"},
        {"http://host/a:b@c", {"http://host/a:b@c", "host", "", ""}, "an @ in the path is no password"},
        {"/files/user:pass@host", {"/files/user:pass@host", "", "", ""}, "a path is left alone"},
    };
    for (const auto& row : rows) {
        const AddressCredentials parts = addressCredentials(row.source);
        EXPECT_EQ(parts.address, row.parts.address) << row.trap;
        EXPECT_EQ(parts.host, row.parts.host) << row.trap;
        EXPECT_EQ(parts.user, row.parts.user) << row.trap;
        EXPECT_EQ(parts.password, row.parts.password) << row.trap;
    }
}

} // namespace
