#pragma once
// Page controls whose tab headers are drawn in the window colour instead of the style's grey.

#include <QTabBar>
#include <QTabWidget>

class QPainter;

// One page as the tab drawing sees it.
struct DrawnPage {
    QString caption;
    bool visible = true;
    bool highlighted = false;
};

// Draws one tab header: rect filled with the window colour, then caption centred in it with font, blue when
// highlighted and black otherwise.
void DrawTab(QPainter& painter, const QRect& rect, const QString& caption, bool highlighted, const QFont& font);

// The tab-drawing rule of both page controls: fills rect, then draws the caption of the page that tabIndex
// (counting visible tabs only) stands for, if any. The selected tab is drawn like the others.
void ClasseurDrawTab(QPainter& painter, const QList<DrawnPage>& pages, int tabIndex, const QRect& rect, bool active,
                     const QFont& font);

// Tab bar that paints its tabs with ClasseurDrawTab once owner drawing is switched on.
class DrawnTabBar : public QTabBar {
    Q_OBJECT
public:
    using QTabBar::QTabBar;
    void setOwnerDrawn(bool on);
    bool ownerDrawn() const { return ownerDrawn_; }
    // The highlight mark of a page, kept as the tab's data.
    void setHighlighted(int index, bool on);
    QList<DrawnPage> pages() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool ownerDrawn_ = false;
};

// A page control using DrawnTabBar.
class DrawnTabWidget : public QTabWidget {
    Q_OBJECT
public:
    explicit DrawnTabWidget(QWidget* parent = nullptr);
    DrawnTabBar* drawnTabBar() const { return bar_; }

private:
    DrawnTabBar* bar_;
};
