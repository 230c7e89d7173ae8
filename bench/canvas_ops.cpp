// Canvas operations on large pictures: flood fill of a plain, a maze and a noise
// canvas, flip, stretch, BMP load and save, single-pixel writes at 8 bits.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "canvas/dib_section_lite_ex.h"

namespace {

// White is open ground and black is wall in the maze and noise canvases. RunFill depends on this,
// since it paints the filled area back to white before timing starts.
constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = 0;

// Aborts if the canvas cannot be made, so no benchmark goes on to time an empty one.
void Create(CDIBSectionLiteEx& canvas, int width, int height, int bits = 24)
{
    BITMAPINFOHEADER h = PlainBitmapHeader(width, height, static_cast<WORD>(bits));
    if (!canvas.CreateFromInfo(&h, nullptr, nullptr))
        std::abort();
}

void Plain(CDIBSectionLiteEx& canvas, COLORREF c)
{
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            canvas.WritePixel(x, y, c);
}

// A perfect maze of one-pixel corridors on even coordinates, carved depth first.
void Maze(CDIBSectionLiteEx& canvas, unsigned seed)
{
    Plain(canvas, kBlack);
    // A side of 4096 gives 2048 cells at pixels 0 to 4094, so the last row and column stay black.
    const int cw = canvas.Width() / 2, ch = canvas.Height() / 2;
    std::mt19937 rng(seed);
    std::vector<bool> seen(static_cast<std::size_t>(cw) * ch, false);
    // The stack holds the path from cell 0 to the current cell. With about four million cells that
    // path can grow far too long for recursive calls.
    std::vector<int> stack{0};
    seen[0] = true;
    canvas.WritePixel(0, 0, kWhite);
    while (!stack.empty()) {
        const int cell = stack.back();
        const int cx = cell % cw, cy = cell / cw;
        int options[4], n = 0;
        const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
        for (int d = 0; d < 4; ++d) {
            const int nx = cx + dx[d], ny = cy + dy[d];
            // The bounds tests must come before the look into `seen`, because a neighbour off the
            // grid has no valid index there.
            if (nx >= 0 && ny >= 0 && nx < cw && ny < ch && !seen[static_cast<std::size_t>(ny) * cw + nx])
                options[n++] = d;
        }
        // A dead end: step back to the previous cell, which may still have unvisited neighbours.
        // This also keeps the modulo below from dividing by zero.
        if (n == 0) {
            stack.pop_back();
            continue;
        }
        const int d = options[rng() % n];
        const int nx = cx + dx[d], ny = cy + dy[d];
        seen[static_cast<std::size_t>(ny) * cw + nx] = true;
        // From cell (3, 5) going left, the opened wall is pixel (5, 10) and the new cell is pixel
        // (4, 10).
        canvas.WritePixel(2 * cx + dx[d], 2 * cy + dy[d], kWhite);
        canvas.WritePixel(2 * nx, 2 * ny, kWhite);
        stack.push_back(ny * cw + nx);
    }
}

void Noise(CDIBSectionLiteEx& canvas, unsigned seed)
{
    std::mt19937 rng(seed);
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            canvas.WritePixel(x, y, rng() % 100 < 30 ? kBlack : kWhite);
    // The fill starts at this corner, which the 30% chance of black could otherwise have made a
    // wall.
    canvas.WritePixel(0, 0, kWhite);
}

std::int64_t CountColour(const CDIBSectionLiteEx& canvas, COLORREF c)
{
    std::int64_t n = 0;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            n += canvas.ReadPixel(x, y) == c;
    return n;
}

// Each iteration fills the same area with the other of two colours, so every
// iteration does the whole fill.
void RunFill(benchmark::State& state, CDIBSectionLiteEx& canvas, int x, int y)
{
    COLORREF colours[2] = {RGB(255, 0, 0), kWhite};
    int next = 0;
    // The canvases hold no red beforehand, so counting red after this fill gives exactly the area
    // one fill covers.
    canvas.FloodFill(x, y, colours[0]);
    const std::int64_t area = CountColour(canvas, colours[0]);
    // Back to white, or the first timed fill would paint red over red.
    canvas.FloodFill(x, y, colours[1]);
    for (auto _ : state) {
        canvas.FloodFill(x, y, colours[next]);
        next ^= 1;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * area);
    state.counters["area_pixels"] = static_cast<double>(area);
}

void BM_FloodFillPlain(benchmark::State& state)
{
    CDIBSectionLiteEx canvas;
    Create(canvas, 4096, 4096);
    Plain(canvas, kWhite);
    RunFill(state, canvas, 2048, 2048);
}
BENCHMARK(BM_FloodFillPlain)->Unit(benchmark::kMillisecond);

void BM_FloodFillMaze(benchmark::State& state)
{
    CDIBSectionLiteEx canvas;
    Create(canvas, 4096, 4096);
    Maze(canvas, 1);
    // The carving starts at (0, 0) and reaches every cell, so the fill has 4,194,304 cells and
    // 4,194,303 opened walls to cover.
    RunFill(state, canvas, 0, 0);
}
BENCHMARK(BM_FloodFillMaze)->Unit(benchmark::kMillisecond);

void BM_FloodFillNoise(benchmark::State& state)
{
    CDIBSectionLiteEx canvas;
    Create(canvas, 4096, 4096);
    Noise(canvas, 2);
    RunFill(state, canvas, 0, 0);
}
BENCHMARK(BM_FloodFillNoise)->Unit(benchmark::kMillisecond);

void BM_Flip(benchmark::State& state)
{
    CDIBSectionLiteEx canvas;
    Create(canvas, 6000, 4000);
    Noise(canvas, 3);
    for (auto _ : state)
        canvas.Flip(state.range(0) != 0);
    state.SetItemsProcessed(state.iterations() * 6000 * 4000);
}
BENCHMARK(BM_Flip)->Arg(1)->Arg(0)->ArgName("horizontal")->Unit(benchmark::kMillisecond);

// Stretch by a percentage, from a fresh copy each time (Resize replaces the canvas).
void BM_ResizeStretch(benchmark::State& state)
{
    const int percent = static_cast<int>(state.range(0));
    CDIBSectionLiteEx source;
    Create(source, 6000, 4000);
    Noise(source, 4);
    // 200 percent gives 12000 x 8000 and 50 percent gives 3000 x 2000. The item count below is in
    // these output pixels, not source pixels.
    const int width = 6000 * percent / 100, height = 4000 * percent / 100;
    for (auto _ : state) {
        state.PauseTiming();
        CDIBSectionLiteEx canvas;
        canvas.CopyFrom(source);
        // The copy is left out of the timing, but freeing the resized canvas at the end of the
        // iteration is not.
        state.ResumeTiming();
        canvas.Resize(width, height, true);
        benchmark::DoNotOptimize(canvas.m_pBits);
    }
    state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_ResizeStretch)->Arg(200)->Arg(50)->ArgName("percent")->Unit(benchmark::kMillisecond);

std::string TempFile()
{
    // The process id keeps benchmarks running at the same time from overwriting each other's file.
    return (std::filesystem::temp_directory_path() / ("canvas-bench-" + std::to_string(getpid()) + ".bmp"))
        .string();
}

void BM_SaveBmp(benchmark::State& state)
{
    CDIBSectionLiteEx canvas;
    Create(canvas, 6000, 4000);
    Noise(canvas, 5);
    const std::string path = TempFile();
    for (auto _ : state)
        if (!canvas.SaveBmp(path))
            state.SkipWithError("save failed");
    std::filesystem::remove(path);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(canvas.RowBytes()));
}
BENCHMARK(BM_SaveBmp)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadBmp(benchmark::State& state)
{
    const std::string path = TempFile();
    {
        CDIBSectionLiteEx canvas;
        Create(canvas, 6000, 4000);
        Noise(canvas, 6);
        canvas.SaveBmp(path);
    }
    for (auto _ : state) {
        CDIBSectionLiteEx canvas;
        if (!canvas.LoadBmp(path))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(canvas.m_pBits);
    }
    std::filesystem::remove(path);
    // A row takes 18000 bytes, already a multiple of 4, so there is no row padding to count.
    state.SetBytesProcessed(state.iterations() * 6000 * 4000 * 3);
}
BENCHMARK(BM_LoadBmp)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WritePixel8(benchmark::State& state)
{
    CDIBSectionLiteEx canvas;
    DIBINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 1024, 1024, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
    std::mt19937 rng(7);
    for (RGBQUAD& q : info.bmiColors)
        q = RGBQUAD{static_cast<BYTE>(rng()), static_cast<BYTE>(rng()), static_cast<BYTE>(rng()), 0};
    if (!canvas.CreateFromInfo(&info, nullptr))
        std::abort();
    // Random 24-bit colours, nearly all of them absent from the random palette.
    std::vector<COLORREF> colours(4096);
    for (COLORREF& c : colours)
        c = rng() & 0xFFFFFF;
    std::size_t i = 0;
    for (auto _ : state) {
        // Walks the canvas row by row and wraps after 1,048,576 writes: i = 5000 writes colour 904
        // at (904, 4). The 4096 colours repeat every four rows, so a later pass gives each pixel
        // the same colour again.
        canvas.WritePixel(static_cast<int>(i & 1023), static_cast<int>((i >> 10) & 1023), colours[i & 4095]);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WritePixel8);

} // namespace

BENCHMARK_MAIN();
