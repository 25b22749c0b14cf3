// Tab headers painted on offscreen images, and the page control that uses them.

#include "ui/widgets/drawntabwidget.h"
#include "ui/widgets/window_colour.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// white fills every blank image, so any pixel still white was left untouched by the drawing.
const QColor white(255, 255, 255);
const QColor blue(0, 0, 255);
const QColor black(0, 0, 0);

QFont tabFont() {
    QFont font("Tahoma");
    font.setPixelSize(13);
    return font;
}

// RGB32 without alpha makes exact pixelColor comparisons reliable. At 200 by 60 the image holds
// every rect used here.
QImage blankImage() {
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(white);
    return image;
}

// Bounding box of the pixels inside rect that are not the window colour.
QRect inkBox(const QImage& image, const QRect& rect) {
    // This unites a one-pixel rect for each pixel that differs from windowColour(). A rect painted
    // only in the window colour gives an empty box.
    QRect box;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixelColor(x, y) != windowColour()) box |= QRect(x, y, 1, 1);
    return box;
}

bool containsColour(const QImage& image, const QRect& rect, const QColor& colour) {
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixelColor(x, y) == colour) return true;
    return false;
}

template <typename Paint> QImage paint(Paint&& body) {
    // Each drawing starts on a fresh white image, so drawn and expected images share one
    // background.
    QImage image = blankImage();
    QPainter painter(&image);
    body(painter);
    return image;
}

TEST(DrawTabTest, CaptionCentredInTheWindowColourWithHighlightInBlue) {
    const QRect rect(20, 10, 120, 30);
    // Both highlight states go through the same geometry checks, and only the ink colour tested at
    // the end differs.
    for (bool highlighted : {false, true}) {
        const QImage image = paint([&](QPainter& p) { DrawTab(p, rect, "Port COM", highlighted, tabFont()); });
        // Everything around the rect is untouched, the rect's corners carry the window colour.
        EXPECT_EQ(image.pixelColor(rect.left() - 1, rect.top()), white);
        EXPECT_EQ(image.pixelColor(rect.right() + 1, rect.bottom()), white);
        for (QPoint corner : {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()})
            EXPECT_EQ(image.pixelColor(corner), windowColour());

        // The ink lies inside the caption's text box placed at the centre of the rect.
        const QFontMetrics metrics(tabFont());
        const int width = metrics.horizontalAdvance("Port COM");
        // The text box is centred on the rect. With rect (20, 10, 120, 30) its left edge is 20 +
        // 60 - width/2 and its top is 10 + 15 - height/2.
        const QRect textBox(rect.left() + rect.width() / 2 - width / 2,
                            rect.top() + rect.height() / 2 - metrics.height() / 2, width, metrics.height());
        const QRect ink = inkBox(image, rect);
        ASSERT_FALSE(ink.isEmpty());
        // One extra pixel on each side allows for antialiased edges spilling past the advance
        // width.
        EXPECT_TRUE(textBox.adjusted(-1, 0, 1, 0).contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width();
        EXPECT_LE(std::abs(ink.center().x() - rect.center().x()), 2);
        // Blue ink appears only when highlighted, and black only when not.
        EXPECT_EQ(containsColour(image, rect, blue), highlighted);
        EXPECT_EQ(containsColour(image, rect, black), !highlighted);
    }
}

TEST(ClasseurDrawTabTest, TabIndexCountsVisiblePagesAndFillsEvenWithoutPage) {
    const QRect rect(10, 10, 100, 24);
    // Titrage is hidden, so tab index 0 maps to Port COM (highlighted) and 1 maps to Annonce.
    // Index 2 and -1 find no visible page and expect only the fill.
    const QList<DrawnPage> pages = {{"Titrage", false, false}, {"Port COM", true, true}, {"Annonce", true, false}};
    struct Case {
        int tabIndex;
        QString expectedCaption; // empty: nothing but the fill
        bool highlighted;
    };
    const Case cases[] = {{0, "Port COM", true}, {1, "Annonce", false}, {2, {}, false}, {-1, {}, false}};
    for (const Case& c : cases) {
        // The same expected image serves both active values, so the active flag must not change
        // the output.
        for (bool active : {false, true}) {
            const QImage drawn =
                paint([&](QPainter& p) { ClasseurDrawTab(p, pages, c.tabIndex, rect, active, tabFont()); });
            QImage expected = blankImage();
            {
                QPainter p(&expected);
                if (c.expectedCaption.isEmpty())
                    p.fillRect(rect, windowColour());
                else
                    DrawTab(p, rect, c.expectedCaption, c.highlighted, tabFont());
            }
            // Whole-image equality requires ClasseurDrawTab to paint exactly what DrawTab or the
            // plain fill paints, and nothing outside rect.
            EXPECT_EQ(drawn, expected) << "tab " << c.tabIndex << " active " << active;
        }
    }
}

TEST(DrawnTabWidgetTest, OwnerDrawnTabsTakeTheWindowColourAndShowTheHighlight) {
    DrawnTabWidget classeur;
    classeur.setFont(tabFont());
    for (const char* caption : {"Titrage", "Port COM", "Evénement"})
        classeur.addTab(new QWidget, QString::fromUtf8(caption));
    classeur.resize(400, 200);
    DrawnTabBar* bar = classeur.drawnTabBar();
    bar->setOwnerDrawn(true);
    // Only tab 2 is highlighted, so blue must show in its rect alone.
    bar->setHighlighted(2, true);
    classeur.show();

    const QImage image = bar->grab().toImage();
    for (int i = 0; i < bar->count(); ++i) {
        const QRect rect = bar->tabRect(i);
        // The top-left pixel of each tab shows the window colour fill.
        EXPECT_EQ(image.pixelColor(rect.topLeft()), windowColour()) << i;
        EXPECT_EQ(containsColour(image, rect, blue), i == 2) << i;
    }

    // Hiding the first tab: the bar's first visible tab shows the second page.
    bar->setTabVisible(0, false);
    // pages() still lists all three pages after hiding; the hidden one simply carries visible
    // false.
    const QList<DrawnPage> pages = bar->pages();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_FALSE(pages[0].visible);
    EXPECT_TRUE(pages[2].highlighted);
    // The grab is converted to RGB32 to match the format that paint produces before the pixels are
    // compared.
    const QImage hidden = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect second = bar->tabRect(1);
    const QImage expected =
        paint([&](QPainter& p) { DrawTab(p, QRect(QPoint(0, 0), second.size()), "Port COM", false, bar->font()); });
    EXPECT_EQ(hidden.copy(second), expected.copy(QRect(QPoint(0, 0), second.size())));
}

} // namespace
