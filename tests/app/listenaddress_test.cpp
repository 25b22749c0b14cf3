/*
 * Checks parseListenAddress on host:port texts. Accepted texts give the expected host, port and
 * loopback flag, including the name localhost and a bracketed IPv6 address, and every other shape
 * is refused.
 */
#include "app/listenaddress.h"

#include <gtest/gtest.h>

namespace {

TEST(ListenAddress, ReadsHostAndPort) {
    const struct {
        const char* text;
        const char* host;
        quint16 port;
        bool loopback;
    } cases[] = {
        {"127.0.0.1:8642", "127.0.0.1", 8642, true},
        {"localhost:80", "127.0.0.1", 80, true},
        {"[::1]:8642", "::1", 8642, true},
        {"0.0.0.0:0", "0.0.0.0", 0, false},
        {"192.0.2.7:9000", "192.0.2.7", 9000, false},
    };
    // Each assertion streams the case's text, so a failure names the input that broke.
    for (const auto& c : cases) {
        const auto address = parseListenAddress(c.text);
        ASSERT_TRUE(address) << c.text;
        EXPECT_EQ(address->host, QHostAddress(c.host)) << c.text;
        EXPECT_EQ(address->port, c.port) << c.text;
        EXPECT_EQ(address->loopback(), c.loopback) << c.text;
    }
}

// Refused here: a missing host, a missing or empty port, a port past 65535, a sign before the
// port, an unbracketed IPv6 address, the host name example.org, and text after the port.
TEST(ListenAddress, RefusesWhatIsNotHostColonPort) {
    for (const char* text : {"", "8642", ":8642", "127.0.0.1", "127.0.0.1:", "127.0.0.1:65536", "127.0.0.1:-1",
                             "127.0.0.1:+80", "::1:8642", "example.org:80", "127.0.0.1:80x"})
        EXPECT_FALSE(parseListenAddress(text)) << text;
}

} // namespace
