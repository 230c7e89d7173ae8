// Moves per second of each freehand tool on a 4096 x 4096 picture, with the largest
// tip or size, along a stylus path of a few pixels per sample.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "canvas/dib_section_lite_ex.h"
#include "tools/air_tool.h"
#include "tools/brush_tool.h"
#include "tools/erase_tool.h"
#include "tools/pen_tool.h"
#include "tools/smooth_tool.h"
#include "tools/tool_host.h"
#include "tools/tool_random.h"

namespace {

constexpr int kSide = 4096;

// The picture the tools paint; nothing reads the modified mark.
class BenchCanvas : public CToolCanvas {
public:
    CDIBSectionLiteEx& Picture() override { return m_picture; }
    void SetModifiedFlag(bool) override {}
    // The tools' announcements are dropped, so the timings hold no cost of keeping old pixels for
    // Undo.
    void WillChange(const RECT&) override {}

    CDIBSectionLiteEx m_picture;
};

// One picture serves all the benchmarks and is not reset between them, so each tool paints over
// what earlier ones left. It lives until exit and so outlasts the tools that hold its address.
BenchCanvas& Document()
{
    static std::unique_ptr<BenchCanvas> doc = [] {
        auto d = std::make_unique<BenchCanvas>();
        BITMAPINFOHEADER header = PlainBitmapHeader(kSide, kSide, 24);
        d->m_picture.CreateFromInfo(&header, nullptr, nullptr);
        return d;
    }();
    return *doc;
}

// A closed loop around the picture's centre, about `step` pixels between samples.
std::vector<CPoint> Path(double step)
{
    std::vector<CPoint> points;
    const double radius = 600;
    // A step of 3 gives 3769.9 / 3, cut to 1256 points; a step of 1 gives 3769.
    const int count = static_cast<int>(2 * 3.14159265358979 * radius / step);
    for (int n = 0; n < count; ++n) {
        const double a = 2 * 3.14159265358979 * n / count;
        // The 0.7 flattens the circle to 420 pixels up and down, so x stays within 1448 to 2648
        // and y within 1628 to 2468. Samples at the left and right ends lie closer, about 2.1
        // pixels apart for a step of 3.
        points.emplace_back(kSide / 2 + static_cast<int>(radius * std::cos(a)),
                            kSide / 2 + static_cast<int>(radius * std::sin(a) * 0.7));
    }
    return points;
}

// Down runs before the timing and no button release follows, so the loop measures moves of one
// unbroken stroke.
void RunMoves(benchmark::State& state, CDrawTool& tool, double step)
{
    const std::vector<CPoint> path = Path(step);
    CRect dirty;
    tool.Down(dirty, path[0].x, path[0].y);
    std::size_t n = 1;
    for (auto _ : state) {
        const CPoint& p = path[n];
        tool.Move(dirty, p.x, p.y);
        benchmark::DoNotOptimize(dirty);
        // Down took point 0, so the moves start at 1; after the last point they go on to 0, which
        // closes the loop.
        n = n + 1 == path.size() ? 0 : n + 1;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Pen(benchmark::State& state)
{
    CPenTool tool(&Document(), RGB(0, 0, 0));
    RunMoves(state, tool, 3);
}

void BM_Eraser(benchmark::State& state)
{
    CEraseTool tool(&Document(), RGB(255, 255, 255), 4);
    RunMoves(state, tool, 3);
}

void BM_Brush(benchmark::State& state)
{
    CBrushTool tool(&Document(), RGB(255, 0, 0), static_cast<int>(state.range(0)));
    RunMoves(state, tool, 3);
}

void BM_Airbrush(benchmark::State& state)
{
    // A fixed seed, set again at each call, starts every run from the same random sequence.
    SeedToolRandom(1);
    CAirTool tool(&Document(), RGB(0, 0, 255), 2);
    RunMoves(state, tool, 3);
}

void BM_SmoothOnePixel(benchmark::State& state)
{
    CSmoothTool tool(&Document(), 8);
    // Whole-pixel rounding makes some neighbouring samples equal at this step: points 3 and 4 are
    // both (2647, 2050).
    RunMoves(state, tool, 1);
}

void BM_SmoothHundredPixels(benchmark::State& state)
{
    CSmoothTool tool(&Document(), 8);
    CRect dirty;
    const int x = kSide / 2;
    const int y = kSide / 2;
    tool.Down(dirty, x, y);
    bool out = true;
    for (auto _ : state) {
        // The moves alternate between x = 2148 and x = 2048, so each one spans 100 pixels but
        // counts as a single item.
        tool.Move(dirty, out ? x + 100 : x, y);
        out = !out;
        benchmark::DoNotOptimize(dirty);
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_Pen);
BENCHMARK(BM_Eraser);
// The largest circle, square and diagonal tips.
BENCHMARK(BM_Brush)->Arg(3)->Arg(6)->Arg(9)->Arg(12);
BENCHMARK(BM_Airbrush);
BENCHMARK(BM_SmoothOnePixel);
BENCHMARK(BM_SmoothHundredPixels);

BENCHMARK_MAIN();
