// Whole-picture commands on a 100 Mpixel 24-bit picture (10000 x 10000, 300 MB of rows)
// on 1, 2 and 4 threads, beside the limit: one memcpy of the rows. Commands that make a
// new picture write it into fresh memory, as the document's commands do.
#include <benchmark/benchmark.h>

#include <sys/mman.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "canvas/core_bands.h"
#include "canvas/dib_section_lite_ex.h"
#include "canvas/picture_tones.h"
#include "canvas/smooth_resize.h"

namespace {

constexpr int kSide = 10000;

const CDIBSectionLiteEx& Picture()
{
    static CDIBSectionLiteEx* picture = [] {
        auto* p = new CDIBSectionLiteEx;
        BITMAPINFOHEADER h = PlainBitmapHeader(kSide, kSide, 24);
        if (!p->CreateFromInfo(&h, nullptr, nullptr))
            std::abort();
        std::uint64_t x = 88172645463325252ull;
        for (std::size_t i = 0; i + 8 <= p->RowBytes(); i += 8) {
            x ^= x << 13, x ^= x >> 7, x ^= x << 17;
            std::memcpy(p->m_pBits + i, &x, 8);
        }
        return p;
    }();
    return *picture;
}

void Threads(benchmark::State& state)
{
    SetPictureThreads(static_cast<int>(state.range(0)));
}

void Count(benchmark::State& state)
{
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(Picture().RowBytes()));
}

void BM_MemcpyTouched(benchmark::State& state)
{
    const CDIBSectionLiteEx& picture = Picture();
    const std::size_t bytes = picture.RowBytes();
    void* to = std::malloc(bytes);
    std::memset(to, 1, bytes);
    for (auto _ : state) {
        std::memcpy(to, picture.m_pBits, bytes);
        benchmark::ClobberMemory();
    }
    std::free(to);
    Count(state);
}
BENCHMARK(BM_MemcpyTouched)->Unit(benchmark::kMillisecond)->UseRealTime();

// Into memory mapped for the copy, huge pages asked for as picture buffers ask.
void BM_MemcpyFresh(benchmark::State& state)
{
    const CDIBSectionLiteEx& picture = Picture();
    const std::size_t bytes = picture.RowBytes();
    for (auto _ : state) {
        state.PauseTiming();
        void* to = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (to == MAP_FAILED)
            std::abort();
        madvise(to, bytes, MADV_HUGEPAGE);
        state.ResumeTiming();
        std::memcpy(to, picture.m_pBits, bytes);
        benchmark::ClobberMemory();
        state.PauseTiming();
        munmap(to, bytes);
        state.ResumeTiming();
    }
    Count(state);
}
BENCHMARK(BM_MemcpyFresh)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FlipInPlace(benchmark::State& state)
{
    Threads(state);
    CDIBSectionLiteEx picture;
    picture.CopyFrom(Picture());
    const bool horizontal = state.range(1) != 0;
    for (auto _ : state)
        picture.Flip(horizontal);
    Count(state);
}
BENCHMARK(BM_FlipInPlace)
    ->ArgsProduct({{1, 2, 4}, {1, 0}})
    ->ArgNames({"threads", "horizontal"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A new picture from the shared one, left out of the timing when it is freed.
template <class Make> void MadeFresh(benchmark::State& state, Make make)
{
    Threads(state);
    // Once untimed, so that every case finds memory the process has had before (on a
    // virtual machine the first touch of memory the guest has not used lately costs
    // many times more, which would fall on whichever case runs first).
    {
        CDIBSectionLiteEx made;
        if (!make(made))
            std::abort();
    }
    for (auto _ : state) {
        CDIBSectionLiteEx made;
        if (!make(made))
            std::abort();
        state.PauseTiming();
        made.Reset();
        state.ResumeTiming();
    }
    Count(state);
}

void BM_Turn(benchmark::State& state)
{
    const int quarters = static_cast<int>(state.range(1));
    MadeFresh(state, [&](CDIBSectionLiteEx& made) { return Picture().TurnInto(made, quarters); });
}
BENCHMARK(BM_Turn)
    ->ArgsProduct({{1, 2, 4}, {1, 2}})
    ->ArgNames({"threads", "quarters"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Tone(benchmark::State& state)
{
    Threads(state);
    CDIBSectionLiteEx picture;
    picture.CopyFrom(Picture());
    const Tone tone = state.range(1) ? Tone::Grey : Tone::Invert;
    for (auto _ : state)
        ToneRect(picture, RECT{0, 0, kSide, kSide}, tone);
    Count(state);
}
BENCHMARK(BM_Tone)
    ->ArgsProduct({{1, 2, 4}, {0, 1}})
    ->ArgNames({"threads", "grey"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Stretch(benchmark::State& state)
{
    const int side = kSide * static_cast<int>(state.range(1)) / 100;
    MadeFresh(state, [&](CDIBSectionLiteEx& made) {
        return const_cast<CDIBSectionLiteEx&>(Picture()).ResizeInto(made, side, side, true);
    });
}
BENCHMARK(BM_Stretch)
    ->ArgsProduct({{1, 2, 4}, {50, 150}})
    ->ArgNames({"threads", "percent"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SmoothResize(benchmark::State& state)
{
    const int side = kSide * static_cast<int>(state.range(1)) / 100;
    MadeFresh(state, [&](CDIBSectionLiteEx& made) { return SmoothResizeInto(Picture(), made, side, side); });
}
BENCHMARK(BM_SmoothResize)
    ->ArgsProduct({{1, 2, 4}, {50}})
    ->ArgNames({"threads", "percent"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// The first command on a picture just opened (its rows fresh memory written once by the
// open) against the same command again: manual time is the first, `later_ms` the
// second. A turn's new picture is kept, as the history keeps the old one.
void BM_FirstCommandAfterOpen(benchmark::State& state)
{
    Threads(state);
    const bool turn = state.range(1) != 0;
    double later = 0;
    for (auto _ : state) {
        CDIBSectionLiteEx opened, first, second;
        if (!opened.CopyFrom(Picture()))
            std::abort();
        auto timed = [&](CDIBSectionLiteEx& made) {
            const auto start = std::chrono::steady_clock::now();
            if (turn ? !opened.TurnInto(made, 1) : !opened.Flip(true))
                std::abort();
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        state.SetIterationTime(timed(first));
        later += timed(second);
    }
    state.counters["later_ms"] = later * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FirstCommandAfterOpen)
    ->ArgsProduct({{1, 4}, {0, 1}})
    ->ArgNames({"threads", "turn"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

} // namespace

// `--make-bmp PATH` writes the picture as a BMP file for the whole-process comparison.
int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--make-bmp") == 0)
        return Picture().SaveBmp(argv[2]) ? 0 : 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
