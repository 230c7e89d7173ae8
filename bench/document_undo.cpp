// The history and the whole-picture commands on big pictures: a short stroke's step,
// its Undo and Redo and those of a whole-picture change on a 67 Mpixel picture beside
// one memcpy of it (what every stroke once cost), Flip, and Stretch 200 % of a
// 24 Mpixel photo with the peak memory it takes.
//   --save-bmp OUT.bmp    saves a 12000 x 8000 24-bit picture (288 MB) durably and
//                         prints the seconds the save took
//   --memory-after-change DIR  a stroke on a 100 Mpixel picture and its recovery copy
//                         written into DIR; prints the resident memory they added
//   --stretch-peak        stretches a 6000 x 4000 picture to 200 % and prints the
//                         peak memory growth in pictures of the old size
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "document/daubery_doc.h"
#include "document/formats/bmp_format.h"
#include "document/formats/jpeg_format.h"
#include "document/formats/png_format.h"
#include "document/history_journal.h"
#include "document/recovery_copy.h"

namespace {

// 8192 x 8192 at 24 bits: 201 MB, the 67 Mpixel case.
constexpr int kBigSide = 8192;

void Make(CDIBSectionLiteEx& picture, int width, int height)
{
    BITMAPINFOHEADER header = PlainBitmapHeader(width, height, 24);
    picture.CreateFromInfo(&header, nullptr, nullptr);
    // Every page touched, as a picture that has been opened or painted is.
    for (std::size_t i = 0; i < picture.RowBytes(); i += 4096)
        picture.m_pBits[i] = static_cast<BYTE>(i >> 12);
}

CDauberyDoc& BigDocument()
{
    static CDauberyDoc* doc = [] {
        auto* d = new CDauberyDoc;
        Make(d->m_picture, kBigSide, kBigSide);
        return d;
    }();
    return *doc;
}

// One short stroke as the pen makes it: its step begun, a 40-pixel line announced and
// drawn in eight pieces, the step ended. What was a copy of the whole picture per
// stroke is now the stroke's tiles.
void StrokeOn(CDauberyDoc& doc, int n)
{
    doc.BeginChange();
    const int x = 100 + (n * 97) % (doc.m_picture.Width() - 200);
    const int y = 100 + (n * 61) % (doc.m_picture.Height() - 200);
    for (int i = 0; i < 8; ++i) {
        const RECT piece{x + 5 * i, y, x + 5 * i + 6, y + 1};
        doc.WillChange(piece);
        for (int p = 0; p < 6; ++p)
            doc.m_picture.WritePixel(piece.left + p, y, RGB(n & 0xFF, (n >> 8) & 0xFF, 0x5A));
    }
    doc.EndChange();
}

void BM_StrokeStep(benchmark::State& state)
{
    CDauberyDoc& doc = BigDocument();
    int n = 0;
    for (auto _ : state)
        StrokeOn(doc, n++);
    state.counters["historyKiB"] = double(doc.m_history.Bytes()) / 1024;
    state.counters["KiBPerStep"] = double(doc.m_history.Bytes()) / 1024 / double(doc.m_history.UndoCount());
}

// What each stroke cost before: a copy of the whole picture.
void BM_MemcpyOfThePicture(benchmark::State& state)
{
    CDauberyDoc& doc = BigDocument();
    const std::size_t bytes = doc.m_picture.RowBytes();
    std::unique_ptr<BYTE[]> copy(new BYTE[bytes]);
    std::memcpy(copy.get(), doc.m_picture.m_pBits, bytes);
    for (auto _ : state) {
        std::memcpy(copy.get(), doc.m_picture.m_pBits, bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}

// Undo then Redo of one stroke: its tiles exchanged with the picture twice.
void BM_UndoRedoStroke(benchmark::State& state)
{
    CDauberyDoc& doc = BigDocument();
    // A stroke of its own place and colour, so that it changes pixels.
    StrokeOn(doc, 777);
    for (auto _ : state) {
        doc.OnEditUndo();
        doc.OnEditRedo();
        benchmark::DoNotOptimize(doc.m_picture.m_pBits);
    }
}

// Undo then Redo of a fill of the whole picture: every tile exchanged twice.
void BM_UndoRedoWholePicture(benchmark::State& state)
{
    CDauberyDoc& doc = BigDocument();
    doc.BeginChange();
    doc.WillChange(RECT{0, 0, doc.m_picture.Width(), doc.m_picture.Height()});
    for (std::size_t i = 0; i < doc.m_picture.RowBytes(); ++i)
        doc.m_picture.m_pBits[i] ^= 0xFF;
    doc.EndChange();
    for (auto _ : state) {
        doc.OnEditUndo();
        doc.OnEditRedo();
        benchmark::DoNotOptimize(doc.m_picture.m_pBits);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * 2 * std::int64_t(doc.m_picture.RowBytes()));
}

void BM_FlipHorizontal(benchmark::State& state)
{
    CDauberyDoc& doc = BigDocument();
    for (auto _ : state)
        doc.OnImageFlipHorizontal();
}

// Stretch 200 % of a 6000 x 4000 picture; Undo between runs puts the old one back.
void BM_Stretch200(benchmark::State& state)
{
    CDauberyDoc doc;
    Make(doc.m_picture, 6000, 4000);
    for (auto _ : state) {
        doc.ApplyResize(12000, 8000, true);
        state.PauseTiming();
        doc.OnEditUndo();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_StrokeStep)->Unit(benchmark::kMicrosecond)->Iterations(50);
BENCHMARK(BM_MemcpyOfThePicture)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_UndoRedoStroke)->Unit(benchmark::kMicrosecond)->Iterations(100);
BENCHMARK(BM_UndoRedoWholePicture)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_FlipHorizontal)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_Stretch200)->Unit(benchmark::kMillisecond)->Iterations(3);

// Resident memory now, in bytes.
long long ResidentBytes()
{
    long long size = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lld %lld", &size, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--save-bmp") == 0) {
        CDauberyDoc doc;
        Make(doc.m_picture, 12000, 8000);
        const auto start = std::chrono::steady_clock::now();
        const int saved = doc.WritePicture(BmpFormat(), argv[2]);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("%.3f\n", took.count());
        return saved == 1 ? 0 : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "--stretch-peak") == 0) {
        CDauberyDoc doc;
        Make(doc.m_picture, 6000, 4000);
        const double picture = double(doc.m_picture.RowBytes()) / 1024;
        const long before = PeakKilobytes();
        doc.ApplyResize(12000, 8000, true);
        std::printf("peak growth %ld KiB = %.2f old pictures (the new one is 4)\n", PeakKilobytes() - before,
                    (PeakKilobytes() - before) / picture);
        return doc.m_picture.Width() == 12000 ? 0 : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--memory-after-change") == 0) {
        // A 100 Mpixel picture, one stroke, its recovery copy written into DIR: what the
        // process holds afterwards beside the picture.
        CDauberyDoc doc;
        Make(doc.m_picture, 10000, 10000);
        const long long before = ResidentBytes();
        StrokeOn(doc, 1);
        const std::string file = std::string(argv[2]) + "/memory.recovery";
        {
            // As the program makes it: the rows streamed in 2 MB slices, the history
            // frozen and written by the writer's thread.
            RecoveryWriter writer;
            RecoverySnapshot snapshot(doc, true);
            writer.Begin(file, snapshot.Head(), snapshot.DibBytes());
            for (bool whole = false; !whole;) {
                writer.WaitForBacklog(2);
                std::vector<BYTE> slice;
                whole = snapshot.NextSlice(std::size_t(2) << 20, slice);
                writer.Slice(std::move(slice));
            }
            writer.Finish(HistoryJournal::Freeze(doc.m_history));
            writer.Wait();
            const long long after = ResidentBytes();
            std::printf(
                "picture %.1f MB, history %.1f KB, resident growth after the change and its copy %.1f MB\n",
                double(doc.m_picture.RowBytes()) / 1e6, double(doc.m_history.Bytes()) / 1e3,
                double(after - before) / 1e6);
            writer.Remove(file);
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
