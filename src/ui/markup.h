#pragma once
// The markup of the markup label: a small HTML-like text with bold, italic and underlined runs, font face,
// size and colour changes ("b", "i", "u", "font face= size= color=", "br"), parsed once into styled runs and
// laid out into lines at every paint, with word wrapping at blanks. Texts are Windows-1252; colours are
// the platform's values ($BBGGRR, system colours $FF000000 + index). Text measuring is left to the caller
// (MarkupMeasure), so that the layout runs without a window.

#include <QByteArray>
#include <QList>

enum FontStyleBits { fsBold = 1, fsItalic = 2, fsUnderline = 4 };

// One styled run.
struct THTMLElement {
    int FontSize = 12; // points
    QByteArray Text;
    QByteArray FontName = "arial";
    int FontStyle = 0; // FontStyleBits bits
    quint32 FontColor = 0;
    int Ascent = 0;
    int Height = 0;
    int Width = 0;
    QByteArray FittedText;    // part of the run placed on the current line
    QByteArray RemainingText; // part carried to the next line
    bool BreakBefore = false;
};

// The runs in text order.
using THTMLElementStack = QList<THTMLElement>;

// What a label does with a value given to its Text: each CR LF pair becomes one blank, trailing blanks go.
QByteArray PrepareMarkup(const QByteArray& value);
// The runs of a markup text. Malformed markup never fails: a "<" without ">" ends the text, unknown tags,
// attributes, sizes and colours are ignored, an unmatched closing tag only clears its own style.
THTMLElementStack ParseMarkup(QByteArray s);
// "#RRGGBB" or a colour name ("blue", "clBlue", "btnface"...), without regard to case. False when the
// value names no colour; colour is then unchanged.
bool ParseColor(const QByteArray& value, quint32& colour);

class MarkupMeasure {
public:
    virtual ~MarkupMeasure() = default;
    // Font metrics of the run's face, size and style.
    virtual void Metrics(const THTMLElement& run, int& ascent, int& height) const = 0;
    virtual int WidthOf(const THTMLElement& run, const QByteArray& text) const = 0;
};

// Fills Ascent, Height and Width of every run.
void MeasureElements(THTMLElementStack& runs, const MarkupMeasure& measure);
// Places the longest part of the run's text (its remaining text after a split) that fits in `available`:
// all of it, or a prefix ending in a blank. False when nothing fits; the fields are then unchanged.
bool FitToWidth(THTMLElement& run, int available, const MarkupMeasure& measure);

struct MarkupMargins {
    int left = 5;
    int right = 5;
    int top = 5;
};
// A piece of text to draw: run `element`'s `text` with its top-left corner at (x, y).
struct PlacedText {
    int element;
    QByteArray text;
    int x;
    int y;
    bool operator==(const PlacedText&) const = default;
};
// Lays the runs out for a client area that wide: lines of width (width - right margin) from the left
// margin, runs of a line on one baseline, each line as tall as its tallest run. A word wider than the line
// is drawn overflowing at the start of its own line.
QList<PlacedText> LayOutMarkup(THTMLElementStack& runs, int clientWidth, const MarkupMargins& margins,
                               const MarkupMeasure& measure);
