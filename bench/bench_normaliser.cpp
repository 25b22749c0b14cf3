// Cost of normalising one title with every option on: a typical 64-byte line and a 4 KiB one.

#include "titling/normaliser.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray sampleTitle(qsizetype size) {
    const QByteArray pattern("\xC9ric & No\xEBl \x97 Le c\x9Cur en f\xEAte __ 100 \x80 ");
    QByteArray title;
    while (title.size() < size)
        title.append(pattern);
    title.truncate(size);
    return title;
}

void normaliser(benchmark::State& state) {
    const QByteArray title = sampleTitle(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(NormaliserTitre(title, true, true, true, true));
    state.SetBytesProcessed(state.iterations() * title.size());
}

} // namespace

BENCHMARK(normaliser)->Arg(64)->Arg(4096);

BENCHMARK_MAIN();
