// The raster layer's hot paths: repainting a window from a canvas at zoom 1 and 4,
// short pen lines on a large picture, small filled figures.
#include <benchmark/benchmark.h>

#include "platform/gdi/dc.h"

namespace {

HBITMAP Section(int w, int h, int bits)
{
    BITMAPINFOHEADER hd = PlainBitmapHeader(w, h, static_cast<WORD>(bits));
    HBITMAP dib = CreateDIBSection(&hd, nullptr, nullptr);
    // The byte steps by 31 and wraps at 256: 7, 38, 69, up to 255 at i = 8, then 30. As 31 is odd,
    // all 256 values come before the pattern repeats.
    for (std::size_t i = 0; i < dib->byteSize; ++i)
        dib->bits[i] = static_cast<BYTE>(i * 31 + 7);
    return dib;
}

// Keeps a bitmap selected into a memory DC of its own, so a benchmark draws through dc and reaches
// the pixels through dib.
struct Context {
    Context(int w, int h, int bits) : dib(Section(w, h, bits))
    {
        dc.CreateCompatibleDC(nullptr);
        old = dc.SelectObject(dib);
    }
    ~Context()
    {
        // The earlier bitmap goes back in first, because GDI does not allow a bitmap to be deleted
        // while a DC holds it.
        dc.SelectObject(old);
        DeleteObject(dib);
    }
    HBITMAP dib;
    CDC dc;
    HGDIOBJ old;
};

void BM_BitBlt24To32FullHd(benchmark::State& state)
{
    Context canvas(1920, 1080, 24), window(1920, 1080, 32);
    for (auto _ : state) {
        window.dc.BitBlt(0, 0, 1920, 1080, &canvas.dc, 0, 0, SRCCOPY);
        benchmark::DoNotOptimize(window.dib->bits[0]);
    }
    // Items are pixels, 1920 * 1080 = 2,073,600 an iteration, so the report gives pixels per
    // second.
    state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}
BENCHMARK(BM_BitBlt24To32FullHd)->Unit(benchmark::kMillisecond);

void BM_BitBlt32To32FullHd(benchmark::State& state)
{
    Context canvas(1920, 1080, 32), window(1920, 1080, 32);
    for (auto _ : state) {
        window.dc.BitBlt(0, 0, 1920, 1080, &canvas.dc, 0, 0, SRCCOPY);
        benchmark::DoNotOptimize(window.dib->bits[0]);
    }
}
BENCHMARK(BM_BitBlt32To32FullHd)->Unit(benchmark::kMillisecond);

void BM_StretchBltZoom4FullHd(benchmark::State& state)
{
    // The view at zoom 4 shows a 480 x 270 part of the canvas.
    Context canvas(2000, 1500, 24), window(1920, 1080, 32);
    for (auto _ : state) {
        window.dc.StretchBlt(0, 0, 1920, 1080, &canvas.dc, 100, 100, 480, 270, SRCCOPY);
        benchmark::DoNotOptimize(window.dib->bits[0]);
    }
}
BENCHMARK(BM_StretchBltZoom4FullHd)->Unit(benchmark::kMillisecond);

void BM_ShortLineTo4096(benchmark::State& state)
{
    Context canvas(4096, 4096, 24);
    CPen pen(PS_SOLID, 1, RGB(10, 20, 30));
    canvas.dc.SelectObject(&pen);
    int i = 0;
    for (auto _ : state) {
        // Both starts lie between 100 and 3899, so the line's far end, at most 3904, stays on the
        // 4096 picture.
        int x = 100 + (i * 37) % 3800, y = 100 + (i * 53) % 3800;
        canvas.dc.MoveTo(x, y);
        canvas.dc.LineTo(x + 5, y + 3);
        ++i;
    }
    // The pen is declared after canvas and so destroyed first; the stock pen takes its place while
    // the DC still lives.
    canvas.dc.SelectStockObject(BLACK_PEN);
}
BENCHMARK(BM_ShortLineTo4096);

void BM_FilledEllipse30(benchmark::State& state)
{
    Context canvas(1024, 768, 24);
    CPen pen(PS_SOLID, 1, RGB(200, 0, 0));
    CBrush brush(RGB(0, 0, 200));
    canvas.dc.SelectObject(&pen);
    canvas.dc.SelectObject(&brush);
    for (auto _ : state)
        canvas.dc.Ellipse(100, 100, 130, 130);
    canvas.dc.SelectStockObject(BLACK_PEN);
    canvas.dc.SelectStockObject(WHITE_BRUSH);
}
BENCHMARK(BM_FilledEllipse30);

void BM_FilledPolygon30(benchmark::State& state)
{
    Context canvas(1024, 768, 24);
    CPen pen(PS_SOLID, 1, RGB(200, 0, 0));
    CBrush brush(RGB(0, 0, 200));
    canvas.dc.SelectObject(&pen);
    canvas.dc.SelectObject(&brush);
    // Polygon closes the figure itself, from (100, 115) back to (100, 100).
    const POINT hexagon[] = {{100, 100}, {120, 100}, {130, 115}, {130, 130}, {110, 130}, {100, 115}};
    for (auto _ : state)
        canvas.dc.Polygon(hexagon, 6);
    canvas.dc.SelectStockObject(BLACK_PEN);
    canvas.dc.SelectStockObject(WHITE_BRUSH);
}
BENCHMARK(BM_FilledPolygon30);

void BM_ThickRubberBandLine(benchmark::State& state)
{
    // A 7-pixel line at zoom 4 is 28 pixels wide on the window, drawn on every move.
    Context window(1920, 1080, 32);
    CPen pen(PS_SOLID, 28, RGB(0, 0, 0));
    window.dc.SelectObject(&pen);
    // With a black pen this mode inverts what lies under the line: 0x26 becomes 0xD9, and the same
    // line in the next iteration makes it 0x26 again.
    window.dc.SetROP2(R2_NOTXORPEN);
    for (auto _ : state) {
        // LineTo leaves the position at its end, so without this the second line would start and
        // end at (1500, 900).
        window.dc.MoveTo(100, 100);
        window.dc.LineTo(1500, 900);
    }
    window.dc.SelectStockObject(BLACK_PEN);
}
BENCHMARK(BM_ThickRubberBandLine)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
