// The program title in its versioned and stream-name forms.

#include "core/version.h"
#include "ui/titre_programme.h"

#include <gtest/gtest.h>

namespace {

// The versioned form is the program name followed by a four-part version, so it holds three dots.
TEST(TitreProgrammeTest, VersionedFormOrStreamName) {
    const QByteArray base = "Ondaline Plugin RDS " + FormatVersion(ProgramVersion(), 4);
    ASSERT_EQ(base.count('.'), 3);
    struct Case {
        bool versioned;
        QByteArray name;
        QByteArray expected;
    };
    // The versioned form ignores the name, and a blank or all-whitespace name falls back to it;
    // otherwise the name is trimmed and followed by " - " and the unversioned program name.
    const Case cases[] = {
        {true, "", base},
        {true, "Radio X", base},
        {false, "", base},
        {false, " \t ", base},
        {false, "Radio X", "Radio X - Ondaline Plugin RDS"},
        {false, "  Radio & Co\t", "Radio & Co - Ondaline Plugin RDS"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TitreProgramme(c.versioned, c.name), c.expected) << c.name.constData();
}

} // namespace
