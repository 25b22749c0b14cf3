// Laying the runs of a markup text out into lines.

#include "ui/markup.h"

#include <algorithm>

namespace {

struct Line {
    int first = 0;
    int last = 0;
    int height = 0;
    int ascent = 0;
    bool endOnBreak = false; // the line ended at a run with BreakBefore, which opens the next line
    bool lastPlaced = false; // the last run placed all it had on this line
    QList<std::pair<int, QByteArray>> pieces;
};

// A word wider than a whole line, alone at its start: it takes the line up to its first blank, overflowing,
// rather than the layout never ending.
void forcePlace(THTMLElement& run) {
    const QByteArray s = run.FittedText.isEmpty() ? run.Text : run.RemainingText;
    const int blank = int(s.indexOf(' '));
    const int n = blank < 0 ? int(s.size()) : blank + 1;
    run.FittedText = s.left(n);
    run.RemainingText = s.mid(n);
}

// One line from run `first` on; `breakSeen` carries the break-seen flag from line to line.
Line fill(THTMLElementStack& runs, int first, int width, bool& breakSeen, const MarkupMeasure& measure) {
    Line line;
    line.first = first;
    int available = width;
    for (int i = first;; ++i) {
        THTMLElement& run = runs[i];
        line.last = i;
        line.lastPlaced = false;
        if (run.BreakBefore) {
            if (!breakSeen) {
                breakSeen = true;
                line.endOnBreak = true;
                return line;
            }
            breakSeen = false;
        }
        line.height = std::max(line.height, run.Height);
        line.ascent = std::max(line.ascent, run.Ascent);
        bool place = FitToWidth(run, available, measure);
        if (!place && i == first) {
            forcePlace(run);
            place = true;
        }
        if (!place) return line;
        line.pieces.append({i, run.FittedText});
        available -= measure.WidthOf(run, run.FittedText);
        line.lastPlaced = run.RemainingText.isEmpty();
        if (!line.lastPlaced || i == runs.size() - 1) return line;
    }
}

} // namespace

QList<PlacedText> LayOutMarkup(THTMLElementStack& runs, int clientWidth, const MarkupMargins& margins,
                               const MarkupMeasure& measure) {
    QList<PlacedText> pieces;
    if (runs.isEmpty()) return pieces;
    for (THTMLElement& run : runs) {
        run.FittedText.clear();
        run.RemainingText.clear();
    }
    const int width = clientWidth - margins.right;
    int y = margins.top;
    int first = 0;
    bool breakSeen = false;
    for (;;) {
        const Line line = fill(runs, first, width, breakSeen, measure);
        int x = margins.left;
        for (const auto& [i, text] : line.pieces) {
            if (!text.isEmpty()) pieces.append({i, text, x, y + line.ascent - runs[i].Ascent});
            x += measure.WidthOf(runs[i], text);
        }
        y += line.height;
        const bool end = line.last == runs.size() - 1 && line.lastPlaced && !line.endOnBreak;
        if (end) return pieces;
        // A split run goes on with its remaining text; a run that did not fit is tried at full width.
        first = line.last;
        if (line.lastPlaced && !line.endOnBreak) ++first;
    }
}
