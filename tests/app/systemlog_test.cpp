/*
 * Tests systemlog's one-line messages with a priority prefix, and how a journal line is mapped to
 * a priority.
 */
#include "app/systemlog.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemLog, ALineCarriesItsPriorityAndStaysOneLine) {
    // Error gives <3> and Debug gives <7>. CR and LF each become a space, so the message stays on
    // one line.
    EXPECT_EQ(systemlog::Line(systemlog::Error, QString::fromUtf8("Arrêt\r\nnet")), "<3>Arr\xC3\xAAt  net\n");
    EXPECT_EQ(systemlog::Line(systemlog::Debug, "x"), "<7>x\n");
}

TEST(SystemLog, TheJournalLinesKindGivesItsPriority) {
    const struct {
        const char* line;
        systemlog::Priority expected;
    } cases[] = {
        {"2026-12-13 03:45:12.345  > PS_TEXT=ABC  < OK\\r\\n  (102 ms)", systemlog::Info},
        {"2026-12-13 03:45:12.345  > PS_TEXT=ABC  ! Port ferm\xC3\xA9  (3 ms)", systemlog::Warning},
        {"2026-12-13 03:45:14.000  * Liaison perdue", systemlog::Notice},
        {"2026-12-13 03:45:14.000  [simulateur]  * Liaison perdue", systemlog::Notice},
        {"2026-12-13 03:45:12.345  [simulateur]  > X  ! erreur  (1 ms)", systemlog::Warning},
        // Marks inside a command or an answer do not change the kind.
        {"2026-12-13 03:45:12.345  > PS_TEXT=A  * B  < OK  (1 ms)", systemlog::Info},
        {"2026-12-13 03:45:12.345  > PS_TEXT=A  ! B  < OK  (1 ms)", systemlog::Info},
    };
    // The mark right after the time and optional source tag sets the priority: > with an answer is
    // Info, > with ! is Warning, * is Notice.
    for (const auto& c : cases)
        EXPECT_EQ(systemlog::OfJournalLine(QString::fromUtf8(c.line)), c.expected) << c.line;
}

} // namespace
