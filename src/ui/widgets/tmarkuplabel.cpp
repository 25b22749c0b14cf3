/*
 * Draws markup through QtMeasure, which gives the shared parse and layout code its font measures
 * from Qt. SetText prepares, parses and measures the runs once. Every paint lays them out again
 * for the current width and margins, fills the back colour, then draws each placed piece in its
 * run's font and colour. Colour values either name a palette role or hold an RGB colour.
 */
#include "ui/widgets/tmarkuplabel.h"

#include "core/cp1252.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace {

class QtMeasure : public MarkupMeasure {
public:
    void Metrics(const THTMLElement& run, int& ascent, int& height) const override {
        const QFontMetrics m(TMarkupLabel::FontOf(run));
        ascent = m.ascent();
        height = m.height();
    }
    int WidthOf(const THTMLElement& run, const QByteArray& text) const override {
        return QFontMetrics(TMarkupLabel::FontOf(run)).horizontalAdvance(cp1252::toUnicode(text));
    }
};

constexpr quint32 systemColourBase = 0xFF000000u;

} // namespace

TMarkupLabel::TMarkupLabel(QWidget* parent) : QWidget(parent) {
    resize(200, 100);
}

QFont TMarkupLabel::FontOf(const THTMLElement& run) {
    QFont f(cp1252::toUnicode(run.FontName));
    // Converts points to pixels at 96 dpi, rounding: 10 pt gives (960 + 36) / 72 = 13 px, and 9 pt
    // gives exactly 12 px. Zero or negative sizes are raised to 1 px.
    f.setPixelSize(std::max(1, (run.FontSize * 96 + 36) / 72));
    f.setBold(run.FontStyle & fsBold);
    f.setItalic(run.FontStyle & fsItalic);
    f.setUnderline(run.FontStyle & fsUnderline);
    return f;
}

QColor TMarkupLabel::Colour(quint32 value) const {
    // A value with all bits of the top byte set names a palette role by its low byte; low bytes
    // not listed fall back to the window text colour.
    if ((value & systemColourBase) == systemColourBase) {
        switch (value & 0xFF) {
        case 5:
        case 15:
            return palette().color(QPalette::Window);
        case 13:
            return palette().color(QPalette::Highlight);
        case 14:
            return palette().color(QPalette::HighlightedText);
        case 17:
            return palette().color(QPalette::Disabled, QPalette::Text);
        case 24:
            return palette().color(QPalette::ToolTipBase);
        case 26:
            return palette().color(QPalette::Link);
        default:
            return palette().color(QPalette::WindowText);
        }
    }
    if (value > 0xFFFFFF) return palette().color(QPalette::WindowText); // clNone, clDefault
    // Other values keep red in the low byte: 0x0000FF is red and 0xFF0000 is blue.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

void TMarkupLabel::SetText(const QByteArray& value) {
    if (value == text_) return;
    text_ = PrepareMarkup(value);
    runs_ = ParseMarkup(text_);
    // The measures are taken with a temporary QtMeasure; Layout measures again with its own
    // instance at each paint.
    MeasureElements(runs_, QtMeasure());
    update();
}

void TMarkupLabel::SetBackColor(quint32 colour) {
    if (colour == backColor_) return;
    backColor_ = colour;
    update();
}

void TMarkupLabel::SetMargins(const MarkupMargins& margins) {
    margins_ = margins;
    update();
}

QList<PlacedText> TMarkupLabel::Layout() {
    return LayOutMarkup(runs_, width(), margins_, QtMeasure());
}

void TMarkupLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Colour(backColor_));
    // Layout runs at every paint, so a resize reflows the text with no other step.
    for (const PlacedText& m : Layout()) {
        const THTMLElement& run = runs_.at(m.element);
        const QFont f = FontOf(run);
        p.setFont(f);
        p.setPen(Colour(run.FontColor));
        // Pieces are placed by their top, and adding the font's ascent gives the baseline that
        // drawText expects.
        p.drawText(m.x, m.y + QFontMetrics(f).ascent(), cp1252::toUnicode(m.text));
    }
}

void TMarkupLabel::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    // OnClick is emitted only for a left release inside the widget, so dragging out before
    // releasing gives no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit OnClick();
}
