#pragma once
// Page rules of the two page controls, over the per-page "tab visible" flags in page order.

#include <QList>

// The page a saved page number leads to: clamped into 0 .. count - 1, then moved forward, wrapping from the
// last page to the first, to the first page whose tab is visible. -1 when there are no pages. When every tab
// is hidden there is nothing better to offer: the clamped number is returned as it is.
int PageVisibleSuivante(const QList<bool>& tabVisible, int index);

// The page that the tab at tabIndex stands for, tabIndex counting visible tabs only; -1 when there is none.
int PageOfTab(const QList<bool>& tabVisible, int tabIndex);
