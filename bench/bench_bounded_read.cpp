// Cost of reading a huge title or announcement file: a gibibyte without a line end (holes, so it costs no
// disk). The title reader stops after 64 KiB and the announcement reader refuses the file after 1 MiB, so
// each read must stay far below the 50 ms a window can be held without the user noticing; a small file is
// the baseline.

#include "titling/announcement_file.h"
#include "titling/title_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A file of size bytes starting with text; the rest is a hole.
QByteArray sparseFile(const QTemporaryDir& dir, const char* name, const QByteArray& text, off_t size) {
    const QByteArray path = QFile::encodeName(dir.filePath(name));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, text.constData(), size_t(text.size())) != text.size() || ::ftruncate(fd, size) != 0)
        std::abort();
    ::close(fd);
    return path;
}

void titleFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QByteArray path = sparseFile(dir, "Ondaline.txt", "Artist - Song", off_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadTitle(path));
}

void announcementFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QByteArray path =
        sparseFile(dir, "annonce.ini", "[diffusion]\r\ninformation=Alerte\r\n", off_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(readAnnouncementFile(path));
}

} // namespace

BENCHMARK(titleFile)->Arg(64)->Arg(int64_t(1) << 30)->Unit(benchmark::kMillisecond);
BENCHMARK(announcementFile)->Arg(64)->Arg(int64_t(1) << 30)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
