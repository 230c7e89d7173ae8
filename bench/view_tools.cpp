// The whole program on the headless window system: one stylus move of each freehand
// tool with its repaint, on a 1920 x 1080 view over a 4096 x 4096 picture.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "app/daubery_app.h"
#include "app/main_frame.h"
#include "document/daubery_doc.h"
#include "ids/daubery_ids.h"
#include "script/script_runner.h"
#include "view/daubery_view.h"

namespace {
// A running program whose view client is 1920 x 1080 (with both scroll bars), with a
// 4096 x 4096 picture of grey stripes (so the smooth tool has edges to blend) and
// `tool` chosen at its largest size.
struct Program {
    std::istringstream script;
    std::ostringstream out, err;
    ScriptRunner runner;
    explicit Program(int tool)
        : script("window 1986 1154\nstart\ncommand " + std::to_string(tool) + "\n"), runner(script, out, err)
    {
        runner.Run();
        BITMAPINFOHEADER hdr = PlainBitmapHeader(4096, 4096, 24);
        std::vector<BYTE> bits(static_cast<std::size_t>(4096) * 4096 * 3);
        for (std::size_t i = 0; i < bits.size(); ++i)
            bits[i] = (i / 3 / 5) % 2 ? 0xFF : 0x40;
        Doc()->m_picture.CreateFromInfo(&hdr, nullptr, bits.data());
        Frame()->m_nEraserSize = 4;
        Frame()->m_nBrushShape = 3;
        Frame()->m_nAirSize = 2;
        View()->OnUpdate(nullptr, 0, nullptr);
        Framework::Idle();
    }
    CMainFrame* Frame() { return static_cast<CMainFrame*>(runner.App()->m_pMainWnd); }
    CDauberyView* View() { return Frame()->View(); }
    CDauberyDoc* Doc() { return static_cast<CDauberyDoc*>(Frame()->GetActiveDocument()); }
};

// Moves round a small loop of samples about 3 pixels apart, one move message each, as
// the stylus gives them; every move paints and repaints at once.
void RunMoves(benchmark::State& state, int tool, int zoom)
{
    Program p(tool);
    CDauberyView* v = p.View();
    v->SetZoom(zoom);
    v->ScrollToPosition(CPoint(333, 222));
    Framework::Idle();
    CPoint o = v->ClientOriginInTop();
    POINT start{o.x + 600, o.y + 400};
    Framework::DeliverMouse(p.Frame(), Framework::MouseKind::Down, start, {});
    static const int dx[] = {0, 2, 3, 2, 0, -2, -3, -2};
    static const int dy[] = {-3, -2, 0, 2, 3, 2, 0, -2};
    int i = 0;
    for (auto _ : state) {
        POINT pt{start.x + 4 * dx[i % 8], start.y + 4 * dy[i % 8]};
        Framework::DeliverMouse(p.Frame(), Framework::MouseKind::Move, pt, {POINT{pt.x * 4, pt.y * 4}});
        ++i;
    }
    Framework::DeliverMouse(p.Frame(), Framework::MouseKind::Up, start, {});
    CRect client;
    v->GetClientRect(&client);
    state.SetLabel(std::to_string(client.Width()) + "x" + std::to_string(client.Height()));
    state.SetItemsProcessed(state.iterations());
}

void BM_SmoothMoveWithRepaint(benchmark::State& state)
{
    RunMoves(state, ID_TOOL_SMOOTH, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_SmoothMoveWithRepaint)->ArgName("zoom")->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_ToolMoveWithRepaintZoom1(benchmark::State& state)
{
    RunMoves(state, static_cast<int>(state.range(0)), 1);
}
// Eraser, pen, brush, airbrush.
BENCHMARK(BM_ToolMoveWithRepaintZoom1)
    ->ArgName("tool")
    ->Arg(ID_TOOL_ERASER)
    ->Arg(ID_TOOL_PEN)
    ->Arg(ID_TOOL_BRUSH)
    ->Arg(ID_TOOL_AIR);

// A resting airbrush: one timer tick with its burst and repaint.
void BM_AirbrushTickWithRepaint(benchmark::State& state)
{
    Program p(ID_TOOL_AIR);
    CDauberyView* v = p.View();
    CPoint o = v->ClientOriginInTop();
    Framework::DeliverMouse(p.Frame(), Framework::MouseKind::Down, POINT{o.x + 600, o.y + 400}, {});
    for (auto _ : state)
        v->OnTimer(ID_AIR_TIMER);
    Framework::DeliverMouse(p.Frame(), Framework::MouseKind::Up, POINT{o.x + 600, o.y + 400}, {});
}
BENCHMARK(BM_AirbrushTickWithRepaint);
} // namespace

BENCHMARK_MAIN();
