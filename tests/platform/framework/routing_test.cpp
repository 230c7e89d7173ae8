// Command routing view -> document -> frame -> application, enabling through update
// handlers, and the rule that a disabled command never runs, whatever issues it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/app.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/view.h"
#include "platform/headless/headless_window_system.h"

namespace {
// Shared record of the handlers that ran, in order. The targets are separate classes, so they all
// append here; the fixture clears it before each test, and a test that issues several commands
// clears it in between.
std::vector<std::string> g_log;

// Each target handles 1 (so the first in the route wins) and one id of its own; the
// document disables 5 through its update handler.
class TestView : public CView {
public:
    // Overridden to draw nothing, as these tests look at commands alone.
    void OnDraw(CDC*) override {}
    void OnOne() { g_log.push_back("view 1"); }
    void OnTen() { g_log.push_back("view 10"); }
    // The table is static, built on the first call and shared by all views. It holds member
    // function pointers, and `this` is passed with each dispatch to pick the object. The return
    // value says whether this target took the id, which decides whether the route goes on.
    bool OnCmdMsg(UINT id, CmdMode mode, CCmdUI* ui) override
    {
        static const std::vector<CommandEntry<TestView>> map = {CmdEntry(1, &TestView::OnOne),
                                                                CmdEntry(10, &TestView::OnTen)};
        return DispatchCommandMap(this, map, id, mode, ui);
    }
};

class TestDoc : public CDocument {
public:
    // Off by default, so command 5 starts out disabled although the document has a handler for it.
    bool enableFive = false;
    void OnTwo() { g_log.push_back("doc 2"); }
    void OnFive() { g_log.push_back("doc 5"); }
    void OnUpdateFive(CCmdUI* ui) { ui->Enable(enableFive); }
    void OnOneAlso() { g_log.push_back("doc 1"); }
    bool OnCmdMsg(UINT id, CmdMode mode, CCmdUI* ui) override
    {
        // Id 5 has two entries, one that runs it and one that answers update requests. Ids 1 and 2
        // have no update entry, so nothing in this map disables them.
        static const std::vector<CommandEntry<TestDoc>> map = {
            CmdEntry(1, &TestDoc::OnOneAlso), CmdEntry(2, &TestDoc::OnTwo), CmdEntry(5, &TestDoc::OnFive),
            CmdUpdate(5, &TestDoc::OnUpdateFive)};
        return DispatchCommandMap(this, map, id, mode, ui);
    }
};

// Its range 2 to 4 overlaps the document's 2. The document comes earlier in the route and takes 2,
// which leaves 3 and 4 for the frame.
class TestFrame : public CFrameWnd {
public:
    void OnRange(UINT id) { g_log.push_back("frame " + std::to_string(id)); }
    // Sets the check mark without calling Enable, so the enabled state of 3 rests on there being a
    // handler.
    void OnUpdateThree(CCmdUI* ui) { ui->SetCheck(1); }
    bool OnCmdMsg(UINT id, CmdMode mode, CCmdUI* ui) override
    {
        static const std::vector<CommandEntry<TestFrame>> map = {CmdRange(2, 4, &TestFrame::OnRange),
                                                                 CmdUpdate(3, &TestFrame::OnUpdateThree)};
        return DispatchCommandMap(this, map, id, mode, ui);
    }
};

// Last in the route, with one id that no other target handles.
class TestApp : public CWinApp {
public:
    void OnSix() { g_log.push_back("app 6"); }
    bool OnCmdMsg(UINT id, CmdMode mode, CCmdUI* ui) override
    {
        static const std::vector<CommandEntry<TestApp>> map = {CmdEntry(6, &TestApp::OnSix)};
        return DispatchCommandMap(this, map, id, mode, ui);
    }
};

// Builds the whole route. LoadFrame receives the document and a factory for the view through the
// create context, and the application is tied in through its main window pointer. Tests then issue
// commands at the frame and read g_log to see which target answered.
class Routing : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        Framework::SetWindowSystem(&ws);
        CCreateContext ctx;
        ctx.m_pCurrentDoc = &doc;
        ctx.m_newView = [] { return new TestView; };
        ASSERT_TRUE(frame.LoadFrame("test", 200, 100, &ctx));
        // Five is item 0 and Nine is item 1 of the first menu, the positions by which the tests
        // look them up.
        frame.SetMenuModel({MenuItem{"Menu", 0, {MenuItem{"Five", 5, {}}, MenuItem{"Nine", 9, {}}}}});
        // One key leads to the command that starts disabled, the other to one that can run from
        // the start.
        frame.SetAccelerators({{'F', MOD_CONTROL, 5}, {'T', MOD_CONTROL, 2}});
        app.m_pMainWnd = &frame;
    }
    void TearDown() override
    {
        // Cleared before the frame's window is destroyed, so the application does not point at a
        // window on its way out.
        app.m_pMainWnd = nullptr;
        frame.DestroyWindow();
        Framework::SetWindowSystem(nullptr);
    }
    // Asks for an update first and takes its verdict if a handler called Enable. Otherwise a
    // command counts as enabled when some target has a handler for it. So 5 follows the document's
    // flag, 2 is enabled through the query, and 9 is disabled because nobody answers.
    bool Enabled(UINT id)
    {
        CCmdUI ui;
        bool handled = frame.RouteCommand(id, CmdMode::Update, &ui);
        return handled && ui.m_bEnableChanged ? ui.m_bEnabled
                                              : frame.RouteCommand(id, CmdMode::Query, nullptr);
    }

    HeadlessWindowSystem ws;
    TestApp app;
    TestDoc doc;
    TestFrame frame;
};
} // namespace

TEST_F(Routing, FirstTargetWithAHandlerTakesTheCommand)
{
    // Ids 1 and 2 are each handled by two targets and show the order of the route; the others have
    // a single taker.
    struct Case {
        UINT id;
        const char* expect;
    } cases[] = {{1, "view 1"}, {10, "view 10"}, {2, "doc 2"}, {3, "frame 3"}, {4, "frame 4"}, {6, "app 6"}};
    for (const Case& c : cases) {
        g_log.clear();
        EXPECT_TRUE(frame.OnCommand(c.id, 0)) << c.id;
        // Exactly one entry shows that the route stops at the first taker. The check also guards
        // the index on the next line.
        ASSERT_EQ(g_log.size(), 1u) << c.id;
        EXPECT_EQ(g_log[0], c.expect);
    }
}

TEST_F(Routing, CommandWithoutHandlerIsDisabledAndDoesNothing)
{
    // False by way of the query: no map lists 9, not even with an update entry.
    EXPECT_FALSE(Enabled(9));
    EXPECT_FALSE(frame.OnCommand(9, 0));
    EXPECT_TRUE(g_log.empty());
    EXPECT_TRUE(Enabled(2));
}

TEST_F(Routing, DisabledCommandNeverRunsFromMenuKeyOrCall)
{
    // Idle time is when the menu items take over the state given by the update handlers, so it has
    // to run before the menu is looked at.
    Framework::Idle();
    ASSERT_EQ(ws.Menus().count(&frame), 1u);
    EXPECT_FALSE(ws.Menus().at(&frame)[0].items[0].enabled) << "the menu item shows disabled";
    // Three ways to issue 5 while it is disabled: menu, accelerator and direct call. The log must
    // stay empty after all of them.
    Framework::DeliverMenuCommand(&frame, 5);
    Framework::DeliverKey(&frame, 'F', MOD_CONTROL);
    frame.OnCommand(5, 0);
    EXPECT_TRUE(g_log.empty());

    // The flag alone does not touch the menu; the next idle asks the update handler again and
    // shows the item enabled.
    doc.enableFive = true;
    Framework::Idle();
    EXPECT_TRUE(ws.Menus().at(&frame)[0].items[0].enabled);
    Framework::DeliverKey(&frame, 'F', MOD_CONTROL);
    Framework::DeliverMenuCommand(&frame, 5);
    EXPECT_EQ(g_log, (std::vector<std::string>{"doc 5", "doc 5"}));
}

TEST_F(Routing, AcceleratorsNeedTheirExactModifiers)
{
    // One modifier too many, then one too few. The log stays empty both times, although command 2
    // itself is enabled.
    Framework::DeliverKey(&frame, 'T', MOD_CONTROL | MOD_SHIFT);
    Framework::DeliverKey(&frame, 'T', 0);
    EXPECT_TRUE(g_log.empty());
    Framework::DeliverKey(&frame, 'T', MOD_CONTROL);
    EXPECT_EQ(g_log, (std::vector<std::string>{"doc 2"}));
}

TEST_F(Routing, ToolBarButtonsFollowTheUpdateHandlers)
{
    CToolBar bar;
    ASSERT_TRUE(bar.CreateBar(&frame, CBRS_TOP, 77));
    // One button for each state: 3 is enabled and checked, 5 is disabled by its update handler,
    // and 9 is disabled for want of any handler.
    const UINT ids[] = {3, 5, 9};
    bar.SetButtons(ids, 3);
    // Gives the bar its place in the frame, on which the tap positions below depend.
    frame.RecalcLayout();
    Framework::Idle();
    EXPECT_TRUE(bar.IsButtonChecked(3));
    EXPECT_TRUE(bar.IsButtonEnabled(3));
    EXPECT_FALSE(bar.IsButtonEnabled(5));
    EXPECT_FALSE(bar.IsButtonEnabled(9));

    // A tap on a disabled button issues nothing; on an enabled one, its command.
    CRect r5, r3;
    // Items are addressed by position, not by command id: 1 is the button for command 5 and 0 the
    // one for command 3.
    bar.GetItemRect(1, &r5);
    bar.GetItemRect(0, &r3);
    CRect win = bar.GetWindowRectInParent();
    // Button rectangles are relative to the bar, while the mouse is delivered to the frame, so the
    // bar's origin is added. Three pixels in keeps the point off the button's edge.
    auto tap = [&](const CRect& r) {
        POINT p{win.left + r.left + 3, win.top + r.top + 3};
        Framework::DeliverMouse(&frame, Framework::MouseKind::Down, p, {});
        Framework::DeliverMouse(&frame, Framework::MouseKind::Up, p, {});
    };
    tap(r5);
    EXPECT_TRUE(g_log.empty());
    tap(r3);
    EXPECT_EQ(g_log, (std::vector<std::string>{"frame 3"}));
    // The bar is a local and goes away before TearDown destroys the frame, so its window is taken
    // down first.
    bar.DestroyWindow();
}

namespace {
// Notes each timer id with the virtual time at which it fired. `ws` must be set before a timer
// runs, as OnTimer reads the clock through it.
class TimerWnd : public CWnd {
public:
    std::vector<std::pair<UINT, std::uint64_t>> fired;
    HeadlessWindowSystem* ws = nullptr;
    void OnTimer(UINT id) override { fired.emplace_back(id, ws->NowMs()); }
};
} // namespace

TEST(Timers, FireOnTheVirtualClockInOrderAndStopWhenKilled)
{
    HeadlessWindowSystem ws;
    Framework::SetWindowSystem(&ws);
    TimerWnd w;
    w.ws = &ws;
    ASSERT_TRUE(w.CreateTopLevel("t", 10, 10));
    w.SetTimer(300, 200);
    w.SetTimer(100, 500);
    // One millisecond short of the first period, so nothing may fire yet.
    ws.AdvanceTime(199);
    EXPECT_TRUE(w.fired.empty());
    ws.AdvanceTime(401);
    using F = std::vector<std::pair<UINT, std::uint64_t>>;
    // At 600 ms the faster timer has fired three times and the slower once. All missed periods are
    // delivered one by one within a single advance, each with its own due time and in the order of
    // those times.
    EXPECT_EQ(w.fired, (F{{300, 200}, {300, 400}, {100, 500}, {300, 600}}));
    // Restarting a timer starts its period again from now.
    w.fired.clear();
    // Now at 700. The restart moves the next firing to 900, so reaching 850 stays silent; with its
    // old rhythm the timer would have fired at 800.
    ws.AdvanceTime(100);
    w.SetTimer(300, 200);
    ws.AdvanceTime(150);
    EXPECT_TRUE(w.fired.empty());
    w.KillTimer(300);
    ws.AdvanceTime(1000);
    // The clock ends at 1850. The other timer keeps its rhythm through the restart and the kill,
    // with 2000 still ahead.
    EXPECT_EQ(w.fired, (F{{100, 1000}, {100, 1500}}));
    w.DestroyWindow();
    Framework::SetWindowSystem(nullptr);
}

namespace {
// Counts erases and paints separately and keeps the clip box of the last paint. Erasing still goes
// to the base class.
class PaintWnd : public CWnd {
public:
    int erases = 0;
    int paints = 0;
    CRect lastClip;
    bool OnEraseBkgnd(CDC* dc) override
    {
        ++erases;
        return CWnd::OnEraseBkgnd(dc);
    }
    void OnPaint(CDC* dc) override
    {
        ++paints;
        dc->GetClipBox(&lastClip);
    }
};
} // namespace

TEST(Painting, InvalidateWithAndWithoutEraseAndImmediateUpdate)
{
    HeadlessWindowSystem ws;
    Framework::SetWindowSystem(&ws);
    CWnd top;
    ASSERT_TRUE(top.CreateTopLevel("t", 100, 100));
    top.ShowWindow(SW_SHOW);
    PaintWnd child;
    ASSERT_TRUE(child.CreateChild(&top, CRect(10, 20, 60, 70), 1));
    Framework::Idle();
    // The first idle has dealt with the painting due after creation, so the checks below count
    // from here.
    int erases = child.erases, paints = child.paints;

    CRect r(5, 5, 10, 10);
    child.InvalidateRect(&r, false);
    // Paints at once, without waiting for idle.
    child.UpdateWindow();
    EXPECT_EQ(child.paints, paints + 1);
    EXPECT_EQ(child.erases, erases) << "no background erase was asked for";
    // The clip is in the child's own coordinates; its offset of (10, 20) in the parent does not
    // show.
    EXPECT_EQ(child.lastClip, r);

    child.InvalidateRect(&r, true);
    Framework::Idle();
    EXPECT_EQ(child.erases, erases + 1);
    // Nothing invalid: idle paints nothing.
    Framework::Idle();
    // One paint from UpdateWindow and one from the first idle after the second invalidation; the
    // idle just above added none.
    EXPECT_EQ(child.paints, paints + 2);
    child.DestroyWindow();
    top.DestroyWindow();
    Framework::SetWindowSystem(nullptr);
}

TEST(Capture, StylusGoesToTheCapturingWindowWherever)
{
    HeadlessWindowSystem ws;
    Framework::SetWindowSystem(&ws);
    // Takes the capture on a press and notes positions as received, so the lists show which window
    // got a message and in whose coordinates.
    struct Recorder : CWnd {
        std::vector<CPoint> downs, moves;
        void OnLButtonDown(UINT, CPoint p) override
        {
            downs.push_back(p);
            SetCapture();
        }
        void OnMouseMove(UINT, CPoint p) override { moves.push_back(p); }
    };
    CWnd top;
    ASSERT_TRUE(top.CreateTopLevel("t", 100, 100));
    Recorder a, b;
    ASSERT_TRUE(a.CreateChild(&top, CRect(0, 0, 50, 100), 1));
    ASSERT_TRUE(b.CreateChild(&top, CRect(50, 0, 100, 100), 2));
    Framework::DeliverMouse(&top, Framework::MouseKind::Down, POINT{10, 10}, {});
    // The point lies over b, but a holds the capture since the press. The origin of a is (0, 0),
    // so the numbers stay as they are.
    Framework::DeliverMouse(&top, Framework::MouseKind::Move, POINT{70, 30}, {POINT{280, 120}});
    EXPECT_EQ(a.downs, (std::vector<CPoint>{CPoint(10, 10)}));
    EXPECT_EQ(a.moves, (std::vector<CPoint>{CPoint(70, 30)})) << "in a's own coordinates, outside it";
    EXPECT_TRUE(b.moves.empty());
    // No lift was delivered, so the capture lasts until this call.
    CWnd::ReleaseCapture();
    Framework::DeliverMouse(&top, Framework::MouseKind::Move, POINT{70, 30}, {});
    // Back to the window under the stylus: b starts at x = 50, so 70 becomes 20.
    EXPECT_EQ(b.moves, (std::vector<CPoint>{CPoint(20, 30)}));
    a.DestroyWindow();
    b.DestroyWindow();
    top.DestroyWindow();
    Framework::SetWindowSystem(nullptr);
}
