/*
 * Paints tab headers itself. DrawnTabBar gathers each tab's text, visibility and highlight into
 * DrawnPage values. Then, for every visible tab, it calls ClasseurDrawTab, which maps the
 * visible-tab index back to its page and draws that page with DrawTab.
 */
#include "ui/widgets/drawntabwidget.h"

#include "ui/tabs.h"
#include "ui/widgets/window_colour.h"

#include <QFontMetrics>
#include <QPainter>

void DrawTab(QPainter& painter, const QRect& rect, const QString& caption, bool highlighted, const QFont& font) {
    painter.fillRect(rect, windowColour());
    painter.setFont(font);
    painter.setPen(highlighted ? QColor(0, 0, 255) : QColor(0, 0, 0));
    const QFontMetrics metrics(font);
    const int x = rect.left() + rect.width() / 2 - metrics.horizontalAdvance(caption) / 2;
    const int y = rect.top() + rect.height() / 2 - metrics.height() / 2;
    // drawText takes the baseline, so the ascent is added to the top of the vertically centred
    // line.
    painter.drawText(x, y + metrics.ascent(), caption);
}

void ClasseurDrawTab(QPainter& painter, const QList<DrawnPage>& pages, int tabIndex, const QRect& rect, bool /*active*/,
                     const QFont& font) {
    QList<bool> visible;
    for (const DrawnPage& page : pages)
        visible.append(page.visible);
    const int page = PageOfTab(visible, tabIndex);
    if (page < 0) {
        painter.fillRect(rect, windowColour());
        return;
    }
    DrawTab(painter, rect, pages[page].caption, pages[page].highlighted, font);
}

void DrawnTabBar::setOwnerDrawn(bool on) {
    ownerDrawn_ = on;
    update();
}

void DrawnTabBar::setHighlighted(int index, bool on) {
    // The highlight lives in the tab's data; a tab never marked reads as false in pages().
    setTabData(index, on);
    update();
}

QList<DrawnPage> DrawnTabBar::pages() const {
    QList<DrawnPage> result;
    for (int i = 0; i < count(); ++i)
        result.append({tabText(i), isTabVisible(i), tabData(i).toBool()});
    return result;
}

void DrawnTabBar::paintEvent(QPaintEvent* event) {
    if (!ownerDrawn_) return QTabBar::paintEvent(event);
    QPainter painter(this);
    const QList<DrawnPage> all = pages();
    // tabIndex counts visible tabs only, matching how PageOfTab counts, so tabRect(i) and the page
    // drawn agree.
    int tabIndex = 0;
    for (int i = 0; i < count(); ++i) {
        if (!isTabVisible(i)) continue;
        ClasseurDrawTab(painter, all, tabIndex++, tabRect(i), i == currentIndex(), font());
    }
}

DrawnTabWidget::DrawnTabWidget(QWidget* parent) : QTabWidget(parent), bar_(new DrawnTabBar) {
    setTabBar(bar_);
}
