// Which page a saved page number or a tab position leads to.

#include "ui/tabs.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    QList<bool> visible;
    int index;
    int expected;
};

TEST(PageVisibleSuivanteTest, ClampsThenSkipsHiddenTabsWrapping) {
    const Case cases[] = {
        {{}, 0, -1},
        {{}, 5, -1},
        {{true, true, true, true, true, true}, 9, 5},
        {{true, true, true, true, true, true}, -3, 0},
        {{true, true, true}, 1, 1},
        {{false, true, true}, 0, 1},
        {{true, false, false}, 1, 0}, // wraps to the first page
        {{true, true, false}, 7, 0},  // clamped to the hidden last page, then wraps
        {{false, false, true}, -1, 2},
        {{false, false, false}, 8, 2}, // every tab hidden: the clamped number
        {{false, false, false}, -2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageVisibleSuivante(c.visible, c.index), c.expected) << "index " << c.index;
}

TEST(PageOfTabTest, CountsVisibleTabsOnly) {
    const Case cases[] = {
        {{true, true}, 0, 0},
        {{true, true}, 1, 1},
        {{true, true}, 2, -1},
        {{false, true, true}, 0, 1},
        {{false, true, false, true}, 1, 3},
        {{false, false}, 0, -1},
        {{true}, -1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageOfTab(c.visible, c.index), c.expected) << "tab " << c.index;
}

} // namespace
