#pragma once
// The markup of the markup label: a small HTML-like text with bold, italic and underlined runs, font face,
// size and colour changes ("b", "i", "u", "font face= size= color=", "br"), parsed once into styled runs and
// laid out into lines at every paint, with word wrapping at blanks. Texts are Windows-1252; colours are
// the platform's values ($BBGGRR, system colours $FF000000 + index). Text measuring is left to the caller
// (MesureMarkup), so that the layout runs without a window.

#include <QByteArray>
#include <QList>

enum StylePolice { Gras = 1, Italique = 2, Souligne = 4 };

// One styled run.
struct THTMLElement {
    int FontSize = 12; // points
    QByteArray Text;
    QByteArray FontName = "arial";
    int FontStyle = 0; // StylePolice bits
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
QByteArray PreparerMarkup(const QByteArray& valeur);
// The runs of a markup text. Malformed markup never fails: a "<" without ">" ends the text, unknown tags,
// attributes, sizes and colours are ignored, an unmatched closing tag only clears its own style.
THTMLElementStack ParseMarkup(QByteArray s);
// "#RRGGBB" or a colour name ("blue", "clBlue", "btnface"...), without regard to case. False when the
// value names no colour; couleur is then unchanged.
bool ParseColor(const QByteArray& valeur, quint32& couleur);

class MesureMarkup {
public:
    virtual ~MesureMarkup() = default;
    // Font metrics of the run's face, size and style.
    virtual void Metriques(const THTMLElement& run, int& ascent, int& height) const = 0;
    virtual int Largeur(const THTMLElement& run, const QByteArray& texte) const = 0;
};

// Fills Ascent, Height and Width of every run.
void MeasureElements(THTMLElementStack& runs, const MesureMarkup& mesure);
// Places the longest part of the run's text (its remaining text after a split) that fits in `available`:
// all of it, or a prefix ending in a blank. False when nothing fits; the fields are then unchanged.
bool FitToWidth(THTMLElement& run, int available, const MesureMarkup& mesure);

struct MargesMarkup {
    int gauche = 5;
    int droite = 5;
    int haut = 5;
};
// A piece of text to draw: run `element`'s `texte` with its top-left corner at (x, y).
struct Morceau {
    int element;
    QByteArray texte;
    int x;
    int y;
    bool operator==(const Morceau&) const = default;
};
// Lays the runs out for a client area that wide: lines of width (width - right margin) from the left
// margin, runs of a line on one baseline, each line as tall as its tallest run. A word wider than the line
// is drawn overflowing at the start of its own line.
QList<Morceau> DisposerMarkup(THTMLElementStack& runs, int largeurClient, const MargesMarkup& marges,
                              const MesureMarkup& mesure);
