// The markup label's parser and layout: any text parses into runs without failing, the runs' text is
// made of the input's bytes only, and the layout of the runs in any width ends with every piece inside
// the runs' text.

#include "fuzz_check.h"
#include "ui/markup.h"

namespace {

// Every byte 6 pixels wide, fonts as tall as their size: enough to drive wrapping without a window.
class FixedMeasure : public MarkupMeasure {
public:
    void Metrics(const THTMLElement& run, int& ascent, int& height) const override {
        ascent = run.FontSize;
        height = run.FontSize + 2;
    }
    int WidthOf(const THTMLElement&, const QByteArray& text) const override { return int(text.size()) * 6; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzzsupport::Options input = fuzzsupport::splitOptions(fuzzsupport::bytesOf(data, size));
    THTMLElementStack runs = ParseMarkup(PrepareMarkup(input.text));
    qsizetype runText = 0;
    for (const THTMLElement& run : runs)
        runText += run.Text.size();
    FUZZ_CHECK(runText <= input.text.size());
    const FixedMeasure measure;
    MeasureElements(runs, measure);
    const int width = int(input.bits) * 2; // 0 to 510 pixels, narrower than a word included
    const QList<PlacedText> pieces = LayOutMarkup(runs, width, MarkupMargins{}, measure);
    for (const PlacedText& piece : pieces) {
        FUZZ_CHECK(piece.element >= 0 && piece.element < runs.size());
        FUZZ_CHECK(runs[piece.element].Text.contains(piece.text));
    }
    quint32 colour = 0;
    ParseColor(input.text, colour);
    return 0;
}
