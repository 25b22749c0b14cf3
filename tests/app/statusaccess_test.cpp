/*
 * Tests checkStatusAccess, which grants or refuses a status request from its Authorization header,
 * the configured token, and whether it changes what is on air; also tests sameSecret.
 */
#include "app/statusaccess.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* trap;
    QByteArray authorization;
    QByteArray token;
    bool changesAir;
    StatusAccess expected;
};

// The token travels as the Basic password. A Basic header with the token as user name and another
// password is refused.
const QByteArray basic = "Basic " + QByteArray("engineer:s3cret").toBase64();

// With no token set, reading is open, but a request that changes the air is refused whatever the
// header. With a token set, only a Bearer or Basic header with exactly that secret passes.
const Case cases[] = {
    {"no token set: reading is open", "", "", false, StatusAccess::Granted},
    {"no token set: the resend is never open, even on loopback", "", "", true, StatusAccess::Unauthorized},
    {"no token set: any header still cannot resend", "Bearer ", "", true, StatusAccess::Unauthorized},
    {"token set: no header", "", "s3cret", false, StatusAccess::Unauthorized},
    {"token set: the right bearer", "Bearer s3cret", "s3cret", false, StatusAccess::Granted},
    {"the scheme in any case", "bearer s3cret", "s3cret", true, StatusAccess::Granted},
    {"a wrong bearer", "Bearer s3cre", "s3cret", false, StatusAccess::Unauthorized},
    {"a longer bearer sharing the start", "Bearer s3cret!", "s3cret", false, StatusAccess::Unauthorized},
    {"the token without a scheme", "s3cret", "s3cret", false, StatusAccess::Unauthorized},
    {"the browser's basic authentication", basic, "s3cret", true, StatusAccess::Granted},
    {"basic with a wrong password", "Basic " + QByteArray("s3cret:x").toBase64(), "s3cret", false,
     StatusAccess::Unauthorized},
    {"basic that is no base64", "Basic ***", "s3cret", false, StatusAccess::Unauthorized},
    {"an unknown scheme", "Digest s3cret", "s3cret", false, StatusAccess::Unauthorized},
};

TEST(StatusAccess, FollowsTheTokenRules) {
    for (const Case& c : cases)
        EXPECT_EQ(checkStatusAccess(c.authorization, c.token, c.changesAir), c.expected) << c.trap;
}

// An empty secret matches nothing, not even another empty one, so an unset token can never be
// presented as right.
TEST(StatusAccess, AnEmptySecretIsNeverTheRightOne) {
    EXPECT_FALSE(sameSecret("", ""));
    EXPECT_FALSE(sameSecret("a", ""));
    EXPECT_TRUE(sameSecret("abc", "abc"));
    EXPECT_FALSE(sameSecret("abd", "abc"));
}

} // namespace
