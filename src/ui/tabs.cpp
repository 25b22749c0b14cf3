/*
 * Maps between pages and visible tabs, using only the per-page visibility flags.
 */
#include "ui/tabs.h"

#include <algorithm>

int PageVisibleSuivante(const QList<bool>& tabVisible, int index) {
    const int count = int(tabVisible.size());
    if (count == 0) return -1;
    const int clamped = std::clamp(index, 0, count - 1);
    for (int step = 0; step < count; ++step) {
        const int page = (clamped + step) % count;
        if (tabVisible[page]) return page;
    }
    return clamped;
}

int PageOfTab(const QList<bool>& tabVisible, int tabIndex) {
    if (tabIndex < 0) return -1;
    int seen = 0;
    for (int page = 0; page < tabVisible.size(); ++page) {
        // seen counts visible tabs only, because the increment is skipped for hidden pages; flags
        // false, true, true with tabIndex 1 give page 2.
        if (tabVisible[page] && seen++ == tabIndex) return page;
    }
    return -1;
}
