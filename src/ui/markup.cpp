/*
 * Turns a small tag language into styled runs and fits run text to a width. The Parser holds the
 * current style plus a stack of saved styles: each "b", "i", "u" or "font" tag pushes, and each
 * closing tag pops. Text between tags becomes a run that copies the current style and takes any
 * pending "br" as BreakBefore. ParseColor reads hex or table names into the platform's colour
 * values. FitToWidth and breakAt split a run at blanks using widths from the caller's
 * MarkupMeasure.
 */
#include "ui/markup.h"

#include "core/text.h"

#include <algorithm>

namespace {

struct NamedColour {
    const char* name;
    quint32 value;
};

// Table values from this base upward are system colours identified by index, not RGB values.
constexpr quint32 systemColourBase = 0xFF000000u;

constexpr NamedColour colours[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clScrollBar", systemColourBase + 0},
    {"clBackground", systemColourBase + 1},
    {"clActiveCaption", systemColourBase + 2},
    {"clInactiveCaption", systemColourBase + 3},
    {"clMenu", systemColourBase + 4},
    {"clWindow", systemColourBase + 5},
    {"clWindowFrame", systemColourBase + 6},
    {"clMenuText", systemColourBase + 7},
    {"clWindowText", systemColourBase + 8},
    {"clCaptionText", systemColourBase + 9},
    {"clActiveBorder", systemColourBase + 10},
    {"clInactiveBorder", systemColourBase + 11},
    {"clAppWorkSpace", systemColourBase + 12},
    {"clHighlight", systemColourBase + 13},
    {"clHighlightText", systemColourBase + 14},
    {"clBtnFace", systemColourBase + 15},
    {"clBtnShadow", systemColourBase + 16},
    {"clGrayText", systemColourBase + 17},
    {"clBtnText", systemColourBase + 18},
    {"clInactiveCaptionText", systemColourBase + 19},
    {"clBtnHighlight", systemColourBase + 20},
    {"cl3DDkShadow", systemColourBase + 21},
    {"cl3DLight", systemColourBase + 22},
    {"clInfoText", systemColourBase + 23},
    {"clInfoBk", systemColourBase + 24},
    {"clHotLight", systemColourBase + 26},
    {"clGradientActiveCaption", systemColourBase + 27},
    {"clGradientInactiveCaption", systemColourBase + 28},
    {"clMenuHighlight", systemColourBase + 29},
    {"clMenuBar", systemColourBase + 30},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
};

// Only the space character counts as a place where a line may break; tabs and other characters do
// not.
bool isBlank(char c) {
    return c == ' ';
}

// The parser's current style and the runs made so far.
class Parser {
public:
    THTMLElementStack runs;

    // Each run takes a copy of the style in force and consumes the pending break, so one "br"
    // marks only the next run.
    void Add(const QByteArray& text) {
        THTMLElement run = current_;
        run.Text = text;
        run.BreakBefore = break_;
        break_ = false;
        runs.append(run);
    }

    // Tag names are compared in lower case, and attributes are whatever follows the first blank.
    void ParseTag(const QByteArray& raw) {
        const QByteArray tag = textrules::trimmed(raw);
        const int blank = tag.indexOf(' ');
        const QByteArray name = (blank < 0 ? tag : tag.left(blank)).toLower();
        const QByteArray attributes = blank < 0 ? QByteArray() : textrules::trimmed(tag.mid(blank + 1));
        if (name == "br")
            break_ = true;
        else if (name == "b")
            Open(fsBold);
        else if (name == "i")
            Open(fsItalic);
        else if (name == "u")
            Open(fsUnderline);
        else if (name == "/b")
            Close(fsBold);
        else if (name == "/i")
            Close(fsItalic);
        else if (name == "/u")
            Close(fsUnderline);
        else if (name == "font")
            styles_.append(current_);
        else if (name == "/font")
            Pop();
        // Attributes are applied after the push, so a later "/font" restores the style from before
        // them.
        if (!attributes.isEmpty()) Attributes(attributes);
    }

private:
    // The style before the change is saved first, so the closing tag can restore it.
    void Open(int style) {
        styles_.append(current_);
        current_.FontStyle |= style;
    }
    // If the stack holds a saved style, Pop overwrites the cleared bit with it. If the stack is
    // empty, only this bit is cleared.
    void Close(int style) {
        current_.FontStyle &= ~style;
        Pop();
    }
    void Pop() {
        // An extra closing tag finds the stack empty and leaves the style unchanged.
        if (styles_.isEmpty()) return;
        const THTMLElement saved = styles_.takeLast();
        current_.FontName = saved.FontName;
        current_.FontSize = saved.FontSize;
        current_.FontStyle = saved.FontStyle;
        current_.FontColor = saved.FontColor;
    }
    // Reads name="value" pairs one after another. The loop stops at the first pair missing its
    // opening =" or its closing quote.
    void Attributes(QByteArray rest) {
        for (;;) {
            const int equals = rest.indexOf("=\"");
            if (equals < 0) return;
            const QByteArray name = textrules::trimmed(rest.left(equals)).toLower();
            rest.remove(0, equals + 2);
            const int quote = rest.indexOf('"');
            if (quote < 0) return;
            const QByteArray value = rest.left(quote);
            rest.remove(0, quote + 1);
            Apply(name, value);
        }
    }
    void Apply(const QByteArray& name, const QByteArray& value) {
        if (name == "face") {
            current_.FontName = value;
        } else if (name == "size") {
            bool ok = false;
            const int size = value.toInt(&ok);
            // A size that is not a whole number leaves the current size as it is.
            if (ok) current_.FontSize = size;
        } else if (name == "color") {
            ParseColor(value, current_.FontColor);
        }
    }

    THTMLElement current_;
    THTMLElementStack styles_;
    bool break_ = false;
};

// Longest prefix of s ending in a blank that fits; empty when none does.
int breakAt(const THTMLElement& run, const QByteArray& s, int available, const MarkupMeasure& measure) {
    // The scan runs from the end, so the first fitting prefix found is the longest. Example: with
    // "ab cd ef" and room for "ab cd ", it returns 6.
    for (int i = int(s.size()) - 1; i >= 0; --i)
        if (isBlank(s[i]) && measure.WidthOf(run, s.left(i + 1)) <= available) return i + 1;
    return 0;
}

} // namespace

QByteArray PrepareMarkup(const QByteArray& value) {
    QByteArray s = value;
    // Example: "a\r\nb  " becomes "a b".
    s.replace("\r\n", " ");
    while (s.endsWith(' '))
        s.chop(1);
    return s;
}

THTMLElementStack ParseMarkup(QByteArray s) {
    Parser parser;
    for (;;) {
        const int opening = s.indexOf('<');
        if (opening < 0) {
            // The text after the last tag becomes a run even when empty. For example, "<b>x</b>"
            // gives a bold "x" and then an empty plain run, which lets a trailing "br" still mark
            // a run.
            parser.Add(s);
            break;
        }
        if (opening > 0) {
            parser.Add(s.left(opening));
            s.remove(0, opening);
        }
        const int closing = s.indexOf('>');
        // A "<" without a matching ">" drops everything from it onward.
        if (closing < 0) break;
        const QByteArray tag = s.mid(1, closing - 1);
        s.remove(0, closing + 1);
        parser.ParseTag(tag);
    }
    return parser.runs;
}

bool ParseColor(const QByteArray& value, quint32& colour) {
    if (value.startsWith('#')) {
        bool ok = false;
        // Reorders the pairs to BBGGRR: "#112233" is read as 0x332211.
        const QByteArray bgr = value.mid(5, 2) + value.mid(3, 2) + value.mid(1, 2);
        const quint32 got = bgr.toUInt(&ok, 16);
        if (!ok) return false;
        colour = got;
        return true;
    }
    // Names may be given with or without "cl" in front: "blue" and "clBlue" both become "clclBlue"
    // or "clBlue"... only the latter matches, so prefixed names are found only when the table
    // holds the doubled form.
    const QByteArray name = "cl" + value;
    for (const NamedColour& c : colours)
        if (textrules::equalNoCase(name, c.name)) {
            colour = c.value;
            return true;
        }
    return false;
}

void MeasureElements(THTMLElementStack& runs, const MarkupMeasure& measure) {
    for (THTMLElement& run : runs) {
        measure.Metrics(run, run.Ascent, run.Height);
        run.Width = measure.WidthOf(run, run.Text);
    }
}

bool FitToWidth(THTMLElement& run, int available, const MarkupMeasure& measure) {
    // A non-empty FittedText means the run was already split, so fitting continues with what was
    // carried over.
    const QByteArray s = run.FittedText.isEmpty() ? run.Text : run.RemainingText;
    if (measure.WidthOf(run, s) <= available) {
        run.FittedText = s;
        run.RemainingText.clear();
        return true;
    }
    const int n = breakAt(run, s, available, measure);
    // No prefix ending in a blank fits, so the run is left as it was for the caller to place
    // elsewhere.
    if (n == 0) return false;
    run.FittedText = s.left(n);
    run.RemainingText = s.mid(n);
    return true;
}
