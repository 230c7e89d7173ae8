// The recovery copy of a 6000 x 4000 (24 Mpixel) 24-bit picture. Each step the drawing
// thread takes (a slice of the copy, the hand-over to the writer) must stay under a
// 16 ms frame; the writer's own time (the file written and synced) is shown beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

#include "app/recovery_keeper.h"
#include "document/daubery_doc.h"
#include "document/recovery_copy.h"

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

struct Picture {
    Picture()
    {
        BITMAPINFOHEADER header = PlainBitmapHeader(kWidth, kHeight, 24);
        doc.m_picture.CreateFromInfo(&header, nullptr, nullptr);
        std::mt19937 random(1);
        for (std::size_t i = 0; i < doc.m_picture.RowBytes(); i += 64)
            doc.m_picture.m_pBits[i] = BYTE(random());
        doc.SetPathName("/tmp/photo.jpg");
    }
    CDauberyDoc doc;
};

Picture& Shared()
{
    static Picture picture;
    return picture;
}

std::string Folder()
{
    static std::string folder = [] {
        std::string pattern =
            std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/daubery-bench-XXXXXX";
        if (!mkdtemp(pattern.data()))
            return std::string("/tmp");
        // The benchmarks remove their files; the folder goes at the end.
        static const std::string made = pattern;
        std::atexit([] { rmdir(made.c_str()); });
        return pattern;
    }();
    return folder;
}

// The drawing thread's longest step: one slice of the copy as a timer tick makes it, or
// the hand-over to the writer. The manual time of an iteration is its longest step.
void BM_DrawingThreadPause(benchmark::State& state)
{
    Picture& picture = Shared();
    RecoveryWriter writer;
    const std::string file = Folder() + "/pause.recovery";
    double worst = 0;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        double longest = 0;
        auto step = [&](auto&& work) {
            const auto begin = Clock::now();
            work();
            longest = std::max(longest, std::chrono::duration<double>(Clock::now() - begin).count());
        };
        std::unique_ptr<RecoverySnapshot> snapshot;
        step([&] { snapshot = std::make_unique<RecoverySnapshot>(picture.doc); });
        bool whole = false;
        while (!whole)
            step([&] { whole = snapshot->Continue(CRecoveryKeeper::kSliceBytes); });
        step([&] { writer.Write(file, snapshot->Take()); });
        state.SetIterationTime(longest);
        worst = std::max(worst, longest);
        writer.Wait();
    }
    state.counters["worst_ms"] = worst * 1000;
    writer.Remove(file);
}
BENCHMARK(BM_DrawingThreadPause)->Unit(benchmark::kMillisecond)->UseManualTime();

// The writer thread's part: the file written, synced and renamed into place.
void BM_WriterThreadWrite(benchmark::State& state)
{
    Picture& picture = Shared();
    const RecoveryCopy copy = SnapshotForRecovery(picture.doc);
    const std::string file = Folder() + "/write.recovery";
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteRecoveryCopy(file, copy));
    unlink(file.c_str());
}
BENCHMARK(BM_WriterThreadWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
