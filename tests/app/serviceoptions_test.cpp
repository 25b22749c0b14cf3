/*
 * Checks that parseServiceOptions turns an argument list into an action and a settings path, with
 * wrong filled in exactly when the action is Wrong; each table row is one command line and what it
 * must yield.
 */
#include "app/serviceoptions.h"

#include <gtest/gtest.h>

namespace {

using Action = ServiceOptions::Action;

TEST(ServiceOptions, ReadsTheCommandLine) {
    const struct {
        QList<QByteArray> arguments;
        Action action;
        QByteArray path;
    } cases[] = {
        {{}, Action::Run, ""},
        {{"--config", "/etc/a.ini"}, Action::Run, "/etc/a.ini"},
        {{"--check-config", "b.ini"}, Action::Check, "b.ini"},
        {{"--help"}, Action::Help, ""},
        {{"--config"}, Action::Wrong, ""},
        {{"--config", "a", "--config", "b"}, Action::Wrong, "a"},
        {{"--verbose"}, Action::Wrong, ""},
        {{"/n"}, Action::Wrong, ""},
    };
    // In the repeated --config row the first path stays in settingsPath even though the action is
    // Wrong.
    for (const auto& c : cases) {
        const ServiceOptions options = parseServiceOptions(c.arguments);
        EXPECT_EQ(options.action, c.action) << c.arguments.join(' ').constData();
        EXPECT_EQ(options.settingsPath, c.path) << c.arguments.join(' ').constData();
        EXPECT_EQ(options.wrong.isEmpty(), c.action != Action::Wrong) << c.arguments.join(' ').constData();
    }
}

} // namespace
