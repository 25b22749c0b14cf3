// Cost of turning a title line into Windows-1252 bytes, per encoding, for a typical 64-character title and
// a 4 KiB one. Baseline: Qt's own UTF-8 decoder followed by the Windows-1252 table (no check that the text is
// UTF-8 at all, no nearest letters), the least any decoding costs.

#include "core/cp1252.h"
#include "core/text_encoding.h"

#include <QString>
#include <benchmark/benchmark.h>

namespace {

QString sampleTitle(qsizetype size) {
    const QString pattern = QString::fromUtf8("Éric & Noël — Le cœur en fête 100 € l’été ");
    QString title;
    while (title.size() < size)
        title += pattern;
    return title.left(size);
}

QByteArray encoded(const QString& title, int encoding) {
    switch (encoding) {
    case 0:
        return cp1252::fromUnicode(title);
    case 1:
        return title.toUtf8();
    case 2:
        return "\xEF\xBB\xBF" + title.toUtf8();
    default: {
        QByteArray out = "\xFF\xFE";
        for (QChar c : title)
            out.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        return out;
    }
    }
}

constexpr const char* kNames[] = {"windows-1252", "utf-8", "utf-8 with mark", "utf-16"};

void decode(benchmark::State& state) {
    const QByteArray line = encoded(sampleTitle(state.range(0)), int(state.range(1)));
    state.SetLabel(kNames[state.range(1)]);
    for (auto _ : state)
        benchmark::DoNotOptimize(textrules::decodeToWindows1252(line));
    state.SetBytesProcessed(state.iterations() * line.size());
}
BENCHMARK(decode)->ArgsProduct({{64, 4096}, {0, 1, 2, 3}});

void baselineQtUtf8(benchmark::State& state) {
    const QByteArray line = encoded(sampleTitle(state.range(0)), 1);
    state.SetLabel("utf-8, Qt decoder + table");
    for (auto _ : state)
        benchmark::DoNotOptimize(cp1252::fromUnicode(QString::fromUtf8(line)));
    state.SetBytesProcessed(state.iterations() * line.size());
}
BENCHMARK(baselineQtUtf8)->Arg(64)->Arg(4096);

} // namespace

BENCHMARK_MAIN();
