// The program title in its versioned and stream-name forms.

#include "core/version.h"
#include "ui/titre_programme.h"

#include <gtest/gtest.h>

namespace {

TEST(TitreProgrammeTest, VersionedFormOrStreamName) {
    const QByteArray base = "Ondaline Plugin RDS " + FormaterVersion(VersionProgramme(), 4);
    ASSERT_EQ(base.count('.'), 3);
    struct Case {
        bool versionne;
        QByteArray nom;
        QByteArray expected;
    };
    const Case cases[] = {
        {true, "", base},
        {true, "Radio X", base},
        {false, "", base},
        {false, " \t ", base},
        {false, "Radio X", "Radio X - Ondaline Plugin RDS"},
        {false, "  Radio & Co\t", "Radio & Co - Ondaline Plugin RDS"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TitreProgramme(c.versionne, c.nom), c.expected) << c.nom.constData();
}

} // namespace
