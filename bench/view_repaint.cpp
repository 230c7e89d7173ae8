// The whole program on the headless window system: a pen move with its repaint, full
// repaints of a 1920 x 1080 view at zoom 1 and 4 and of a 24 Mpixel photo at fit, a pen
// step at fit, and start-up to the first paint.
#include <benchmark/benchmark.h>

#include <sstream>

#include "app/daubery_app.h"
#include "app/main_frame.h"
#include "document/daubery_doc.h"
#include "ids/daubery_ids.h"
#include "script/script_runner.h"
#include "view/daubery_view.h"

namespace {
// A running program whose view client is 1920 x 1080 (with both scroll bars) and whose picture is `w` x `h`,
// white.
struct Program {
    std::istringstream script;
    std::ostringstream out, err;
    ScriptRunner runner;
    Program(int w, int h)
        : script("window 1986 1154\nstart\ncommand " + std::to_string(ID_TOOL_PEN) + "\n"),
          runner(script, out, err)
    {
        runner.Run();
        BITMAPINFOHEADER hdr = PlainBitmapHeader(w, h, 24);
        std::vector<BYTE> white(static_cast<std::size_t>(h) * ((w * 24 + 31) / 32) * 4, 0xFF);
        Doc()->m_picture.CreateFromInfo(&hdr, nullptr, white.data());
        View()->OnUpdate(nullptr, 0, nullptr);
        Framework::Idle();
    }
    CMainFrame* Frame() { return static_cast<CMainFrame*>(runner.App()->m_pMainWnd); }
    CDauberyView* View() { return Frame()->View(); }
    CDauberyDoc* Doc() { return static_cast<CDauberyDoc*>(Frame()->GetActiveDocument()); }
};

void BM_PenMoveWithRepaint(benchmark::State& state)
{
    Program p(4096, 4096);
    CDauberyView* v = p.View();
    CPoint o = v->ClientOriginInTop();
    Framework::DeliverMouse(p.Frame(), Framework::MouseKind::Down, POINT{o.x + 100, o.y + 100}, {});
    int i = 0;
    for (auto _ : state) {
        // A small circle of samples 2 to 3 pixels apart.
        static const int dx[] = {0, 2, 3, 2, 0, -2, -3, -2};
        static const int dy[] = {-3, -2, 0, 2, 3, 2, 0, -2};
        POINT pt{o.x + 100 + 10 * dx[i % 8], o.y + 100 + 10 * dy[i % 8]};
        Framework::DeliverMouse(p.Frame(), Framework::MouseKind::Move, pt, {POINT{pt.x * 4, pt.y * 4}});
        ++i;
    }
    Framework::DeliverMouse(p.Frame(), Framework::MouseKind::Up, POINT{o.x + 100, o.y + 100}, {});
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PenMoveWithRepaint);

void BM_FullRepaint(benchmark::State& state)
{
    int zoom = static_cast<int>(state.range(0));
    Program p(4096, 4096);
    CDauberyView* v = p.View();
    v->SetZoom(zoom);
    v->ScrollToPosition(CPoint(333, 222));
    Framework::Idle();
    for (auto _ : state) {
        v->Invalidate(false);
        v->UpdateWindow();
    }
    CRect client;
    v->GetClientRect(&client);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(std::to_string(client.Width()) + "x" + std::to_string(client.Height()));
}
BENCHMARK(BM_FullRepaint)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// A 6000 x 4000 picture (24 Mpixel) at fit in the 1920 x 1080 view: 1/4, 1500 x 1000
// window pixels. Every iteration repaints the whole client from the kept reduction.
void BM_FitFullRepaint(benchmark::State& state)
{
    Program p(6000, 4000);
    CDauberyView* v = p.View();
    v->OnViewFit();
    Framework::Idle();
    for (auto _ : state) {
        v->Invalidate(false);
        v->UpdateWindow();
    }
    state.SetLabel("1/" + std::to_string(v->Shrink()));
}
BENCHMARK(BM_FitFullRepaint)->Unit(benchmark::kMillisecond);

// The first showing at fit: the whole picture read once into the reduction.
void BM_FitFirstShow(benchmark::State& state)
{
    Program p(6000, 4000);
    CDauberyView* v = p.View();
    v->OnViewFit();
    Framework::Idle();
    for (auto _ : state) {
        v->OnUpdate(nullptr, 0, nullptr);
        v->UpdateWindow();
    }
}
BENCHMARK(BM_FitFirstShow)->Unit(benchmark::kMillisecond);

// A pen step at fit with its repaint: the dirty rectangle's blocks averaged again and
// shown.
void BM_FitPenStepWithRepaint(benchmark::State& state)
{
    Program p(6000, 4000);
    CDauberyView* v = p.View();
    v->OnViewFit();
    Framework::Idle();
    CPoint o = v->ClientOriginInTop();
    Framework::DeliverMouse(p.Frame(), Framework::MouseKind::Down, POINT{o.x + 400, o.y + 400}, {});
    int i = 0;
    for (auto _ : state) {
        static const int dx[] = {0, 2, 3, 2, 0, -2, -3, -2};
        static const int dy[] = {-3, -2, 0, 2, 3, 2, 0, -2};
        POINT pt{o.x + 400 + 10 * dx[i % 8], o.y + 400 + 10 * dy[i % 8]};
        Framework::DeliverMouse(p.Frame(), Framework::MouseKind::Move, pt, {POINT{pt.x * 4, pt.y * 4}});
        ++i;
    }
    Framework::DeliverMouse(p.Frame(), Framework::MouseKind::Up, POINT{o.x + 400, o.y + 400}, {});
}
BENCHMARK(BM_FitPenStepWithRepaint)->Unit(benchmark::kMicrosecond);

void BM_StartUpToFirstPaint(benchmark::State& state)
{
    for (auto _ : state) {
        std::istringstream script("window 480 640\nstart\n");
        std::ostringstream out, err;
        ScriptRunner runner(script, out, err);
        runner.Run();
        benchmark::DoNotOptimize(runner.App());
    }
}
BENCHMARK(BM_StartUpToFirstPaint)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
