// The rectangle tracker: hit and handle zones, moving, resizing and rubber bands with
// the minimum size and inversion, the inverted drag outline and the dashed frame.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

#include "platform/framework/dialog.h"
#include "platform/framework/rect_tracker.h"
#include "platform/framework/wnd.h"
#include "platform/headless/headless_window_system.h"

namespace {
using Framework::MouseKind;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Counts the key presses that get through to the window. OnKeyDown does not call the base class,
// so the counter is its sole effect.
class KeyWnd : public CWnd {
public:
    int keys = 0;
    void OnKeyDown(UINT, UINT) override { ++keys; }
};

// Runs a tracking loop without a real user. A test queues closures in `events`, then calls Track
// or TrackRubberBand, which pulls them one at a time through the event source set up here. Each
// closure delivers one input message or looks at the screen between two messages. The queue has to
// be filled before the call, because tracking does not return until it has seen the lift or the
// source reports that nothing is left.
class Tracker : public ::testing::Test {
protected:
    void SetUp() override
    {
        Framework::SetWindowSystem(&ws);
        ws.SetEventSource([this] {
            // False tells the caller that no input is left, so a script without a lift does not
            // leave the loop waiting.
            if (events.empty())
                return false;
            // The closure is copied out and removed before it runs. A reference to the front
            // element would dangle after pop_front, and this order also lets a closure queue
            // further events.
            auto e = events.front();
            events.pop_front();
            e();
            return true;
        });
        // The surface starts all white, so a pixel inverted once reads black and one inverted
        // twice reads white again. The expected colours in the drawing tests build on this.
        ASSERT_TRUE(wnd.CreateTopLevel("t", 100, 80));
        CClientDC dc(&wnd);
        CRect all(0, 0, 100, 80);
        dc.FillSolidRect(&all, kWhite);
    }
    void TearDown() override
    {
        wnd.DestroyWindow();
        Framework::SetWindowSystem(nullptr);
    }
    // Queues stylus moves through `path` and a lift at its last point.
    void Path(const std::vector<CPoint>& path)
    {
        // Points are captured by value because the closures run later, when the caller's temporary
        // vector is gone. The path must hold at least one point, since back() on an empty vector
        // is undefined.
        for (CPoint p : path)
            events.push_back([this, p] { Framework::DeliverMouse(&wnd, MouseKind::Move, p, {}); });
        CPoint last = path.back();
        events.push_back([this, last] { Framework::DeliverMouse(&wnd, MouseKind::Up, last, {}); });
    }
    // Queues a lift with no move before it, for taps and for scripts that queue their own moves.
    void Lift(CPoint p)
    {
        events.push_back([this, p] { Framework::DeliverMouse(&wnd, MouseKind::Up, p, {}); });
    }
    // Reads one pixel straight from the window's surface, at four bytes a pixel with blue first,
    // hence the reversed order in RGB. There is no bounds check here: x must stay within 0 to 99
    // and y within 0 to 79.
    COLORREF Screen(int x, int y) const
    {
        const BYTE* p = wnd.GetSurface()->Row(y) + 4 * x;
        return RGB(p[2], p[1], p[0]);
    }
    // Copies the whole window row by row, so pixel (x, y) ends up at index y * 100 + x. Comparing
    // two copies shows whether drawing left anything behind.
    std::vector<COLORREF> Surface() const
    {
        std::vector<COLORREF> all;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x)
                all.push_back(Screen(x, y));
        return all;
    }

    // Declared before the window so that it is destroyed after it.
    HeadlessWindowSystem ws;
    KeyWnd wnd;
    std::deque<std::function<void()>> events;
};

// Passes the rectangle on without normalising it, so tests can hand over one whose right edge lies
// left of its left edge.
CRectTracker Make(CRect r)
{
    return CRectTracker(&r, CRectTracker::dottedLine);
}
} // namespace

TEST_F(Tracker, HitAndHandleZones)
{
    // 30 x 20: side handles on all four sides. Hit rectangle (9, 9, 41, 31).
    CRectTracker t = Make(CRect(10, 10, 40, 30));
    // One pixel is added on each side: 10 - 1 = 9 and 40 + 1 = 41. Right and bottom are exclusive,
    // so x = 40 still hits and x = 41 misses.
    EXPECT_EQ(t.HitRect(), CRect(9, 9, 41, 31));
    // The points sit on both sides of each zone's border. A handle is 4 pixels square, so the top
    // left one covers 9 to 12 and (13, 13) is already the middle. The top handle is centred on (9
    // + 41) / 2 = 25 and covers x = 23 to 26, which makes (27, 9) middle again.
    struct Case {
        CPoint p;
        int hit;
    } cases[] = {
        {{9, 9}, CRectTracker::hitTopLeft},     {{12, 12}, CRectTracker::hitTopLeft},
        {{13, 13}, CRectTracker::hitMiddle},    {{40, 9}, CRectTracker::hitTopRight},
        {{37, 12}, CRectTracker::hitTopRight},  {{40, 30}, CRectTracker::hitBottomRight},
        {{9, 30}, CRectTracker::hitBottomLeft}, {{23, 9}, CRectTracker::hitTop},
        {{26, 12}, CRectTracker::hitTop},       {{27, 9}, CRectTracker::hitMiddle},
        {{24, 30}, CRectTracker::hitBottom},    {{9, 18}, CRectTracker::hitLeft},
        {{40, 21}, CRectTracker::hitRight},     {{40, 22}, CRectTracker::hitMiddle},
        {{25, 20}, CRectTracker::hitMiddle},    {{8, 20}, CRectTracker::hitNothing},
        {{41, 20}, CRectTracker::hitNothing},   {{20, 31}, CRectTracker::hitNothing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.HitTest(c.p), c.hit) << c.p.x << "," << c.p.y;

    // An inside-out rectangle has the zones of its normalised form.
    CRectTracker inverted = Make(CRect(40, 30, 10, 10));
    EXPECT_EQ(inverted.HitRect(), CRect(9, 9, 41, 31));
    // This point is the stored left and top of the rectangle, yet it counts as bottom right
    // because the zones go by position on screen.
    EXPECT_EQ(inverted.HitTest(CPoint(40, 30)), CRectTracker::hitBottomRight);
}

TEST_F(Tracker, SideHandlesOnlyFromSeventeenPixels)
{
    // 16 wide and 16 high: no side handles; 17 wide, 10 high: top and bottom only.
    CRectTracker small = Make(CRect(10, 10, 26, 26));
    // Both probes lie where a centred handle would be: the hit rectangle spans 9 to 27, its centre
    // is 18, and a handle there would cover 16 to 19.
    EXPECT_EQ(small.HitTest(CPoint(17, 9)), CRectTracker::hitMiddle);
    EXPECT_EQ(small.HitTest(CPoint(9, 17)), CRectTracker::hitMiddle);
    CRectTracker wide = Make(CRect(10, 10, 27, 20));
    // One more pixel of width turns the same point into a handle. The height is judged separately,
    // so at 10 high the left side still has none.
    EXPECT_EQ(wide.HitTest(CPoint(17, 9)), CRectTracker::hitTop);
    EXPECT_EQ(wide.HitTest(CPoint(9, 15)), CRectTracker::hitMiddle);
}

TEST_F(Tracker, MovesTheWholeRectangleFromInside)
{
    CRectTracker t = Make(CRect(10, 10, 40, 30));
    // The offset is taken from the grab point, not added up from move to move: (35, 25) - (25, 20)
    // = (10, 5), which takes the left edge from 10 to 20 and the top from 10 to 15.
    Path({{30, 22}, {35, 25}});
    EXPECT_TRUE(t.Track(&wnd, CPoint(25, 20), true));
    EXPECT_EQ(t.m_rect, CRect(20, 15, 50, 35));
    EXPECT_EQ(CWnd::GetCapture(), nullptr) << "capture ends with the lift";
}

TEST_F(Tracker, NoChangeWithoutAMoveOrWhenBackAtTheStart)
{
    CRectTracker t = Make(CRect(10, 10, 40, 30));
    // The position carried by the lift does not move the rectangle; that takes a move message.
    Lift(CPoint(30, 20));
    EXPECT_FALSE(t.Track(&wnd, CPoint(25, 20), true)) << "lifted elsewhere without a move message";
    EXPECT_EQ(t.m_rect, CRect(10, 10, 40, 30));

    // The result compares the final rectangle with the first one, so a detour that ends at the
    // grab point counts as no change.
    Path({{35, 25}, {25, 20}});
    EXPECT_FALSE(t.Track(&wnd, CPoint(25, 20), true));
    EXPECT_EQ(t.m_rect, CRect(10, 10, 40, 30));

    // The queue is already empty here, as the two calls above used up their events including the
    // lifts.
    EXPECT_FALSE(t.Track(&wnd, CPoint(60, 60), true)) << "outside the hit rectangle nothing is tracked";
    EXPECT_TRUE(events.empty());
}

TEST_F(Tracker, ResizesFromHandlesWithMinimumSizeAndInversion)
{
    // In each case the edge shifts by `to` minus `grab`. For the first, 59 - 39 = 20, so right
    // goes from 40 to 60. When the minimum of 8 applies, the edge opposite the handle stays put
    // and the dragged one gives way: bottom right to (12, 13) would leave 2 x 3, so right and
    // bottom become 10 + 8 = 18. Inverted, the minimum counts the other way: (5, 7) would give
    // widths of -5 and -3, so both edges stop at 10 - 8 = 2.
    struct Case {
        CPoint grab, to;
        bool allowInvert;
        CRect expect;
    } cases[] = {
        // Bottom-right corner: both edges follow, keeping their distance from the stylus.
        {{39, 29}, {59, 49}, true, CRect(10, 10, 60, 50)},
        // Shrunk below 8 x 8: held at the minimum on both axes.
        {{40, 30}, {12, 13}, true, CRect(10, 10, 18, 18)},
        // Past the opposite corner: inside out when allowed, else held at the minimum.
        {{40, 30}, {0, 2}, true, CRect(10, 10, 0, 2)},
        {{40, 30}, {0, 2}, false, CRect(10, 10, 18, 18)},
        {{40, 30}, {5, 7}, true, CRect(10, 10, 2, 2)},
        // A side handle moves one edge only; the minimum holds only along that axis.
        {{24, 9}, {24, 27}, true, CRect(10, 22, 40, 30)},
        {{9, 18}, {60, 5}, true, CRect(61, 10, 40, 30)},
        {{9, 9}, {4, 4}, true, CRect(5, 5, 40, 30)},
    };
    for (const Case& c : cases) {
        // A new tracker for each case, because Track writes its result into m_rect and the next
        // case counts from (10, 10, 40, 30).
        CRectTracker t = Make(CRect(10, 10, 40, 30));
        Path({c.to});
        EXPECT_TRUE(t.Track(&wnd, c.grab, c.allowInvert)) << c.to.x << "," << c.to.y;
        EXPECT_EQ(t.m_rect, c.expect) << c.grab.x << "," << c.grab.y << " -> " << c.to.x << "," << c.to.y;
    }
}

TEST_F(Tracker, RubberBandFollowsTheStylusFromAnEmptyRectangle)
{
    // The press point (20, 20) stays as left and top, and the stylus sets right and bottom. With a
    // minimum of 8, (22, 21) is pushed out to 28 on both axes; with a minimum of 0 it is taken as
    // it is.
    struct Case {
        CPoint to;
        CSize minimum;
        CRect expect;
    } cases[] = {
        {{50, 40}, {8, 8}, CRect(20, 20, 50, 40)},
        {{5, 6}, {8, 8}, CRect(20, 20, 5, 6)},
        {{22, 21}, {8, 8}, CRect(20, 20, 28, 28)},
        {{22, 21}, {0, 0}, CRect(20, 20, 22, 21)},
    };
    for (const Case& c : cases) {
        // This starting rectangle lies away from the press point, so any trace of it in the result
        // would show.
        CRectTracker t = Make(CRect(70, 70, 90, 90));
        t.m_sizeMin = c.minimum;
        Path({c.to});
        EXPECT_TRUE(t.TrackRubberBand(&wnd, CPoint(20, 20), true));
        EXPECT_EQ(t.m_rect, c.expect) << c.to.x << "," << c.to.y;
    }

    // A tap returns false but still replaces the old rectangle with an empty one at the press
    // point. A caller cannot count on m_rect being unchanged after false.
    CRectTracker tap = Make(CRect(70, 70, 90, 90));
    Lift(CPoint(20, 20));
    EXPECT_FALSE(tap.TrackRubberBand(&wnd, CPoint(20, 20), true));
    EXPECT_EQ(tap.m_rect, CRect(20, 20, 20, 20));
}

TEST_F(Tracker, DragOutlineIsInvertedAndRemovedWithoutATrace)
{
    CClientDC dc(&wnd);
    // The coloured band ends at row 39, so the outline's bottom edge at row 40 falls on white
    // while the other edges cross the colour. Both backgrounds are then checked in one drag.
    CRect grey(0, 0, 100, 40);
    dc.FillSolidRect(&grey, RGB(0x40, 0x80, 0xC0));
    std::vector<COLORREF> before = Surface();

    CRectTracker t = Make(CRect(10, 10, 40, 30));
    std::vector<COLORREF> during;
    events.push_back([&] { Framework::DeliverMouse(&wnd, MouseKind::Move, CPoint(35, 30), {}); });
    // Runs between the two moves, while the outline of the first is still on screen. Capturing
    // locals by reference works because Track has used up the queue before they go out of scope.
    events.push_back([&] { during = Surface(); });
    events.push_back([&] { Framework::DeliverMouse(&wnd, MouseKind::Move, CPoint(45, 40), {}); });
    Lift(CPoint(45, 40));
    EXPECT_TRUE(t.Track(&wnd, CPoint(25, 20), true));

    // After the first move the rectangle is (20, 20, 50, 40): its outline runs along
    // the hit rectangle (19, 19, 51, 41), each pixel inverted once.
    ASSERT_EQ(during.size(), before.size());
    auto at = [](const std::vector<COLORREF>& s, int x, int y) {
        return s[static_cast<std::size_t>(y) * 100 + x];
    };
    // Each channel is subtracted from 0xFF: 0x40, 0x80, 0xC0 become 0xBF, 0x7F, 0x3F. A corner
    // drawn by two edges would be inverted twice and show the original colour.
    EXPECT_EQ(at(during, 19, 19), RGB(0xBF, 0x7F, 0x3F)) << "the corner is inverted, not twice";
    EXPECT_EQ(at(during, 30, 19), RGB(0xBF, 0x7F, 0x3F));
    EXPECT_EQ(at(during, 50, 30), RGB(0xBF, 0x7F, 0x3F));
    EXPECT_EQ(at(during, 30, 40), kBlack) << "white inverts to black";
    EXPECT_EQ(at(during, 30, 30), at(before, 30, 30)) << "inside stays";
    EXPECT_EQ(at(during, 9, 9), at(before, 9, 9)) << "the start outline is not drawn";
    // Covers both removals: the first outline when the second move arrives, and the second at the
    // lift.
    EXPECT_EQ(Surface(), before);
}

TEST_F(Tracker, KeysAreDroppedWhileTracking)
{
    CRectTracker t = Make(CRect(10, 10, 40, 30));
    // The key arrives before the move, so it falls inside the tracking loop.
    events.push_back([&] { Framework::DeliverKey(&wnd, 'A', 0); });
    Path({{30, 20}});
    t.Track(&wnd, CPoint(25, 20), true);
    EXPECT_EQ(wnd.keys, 0);
    // The same key after tracking does arrive, which shows that the zero above came from the
    // tracking and not from a window that gets no keys.
    Framework::DeliverKey(&wnd, 'A', 0);
    EXPECT_EQ(wnd.keys, 1);
}

TEST_F(Tracker, DashedFrameOnePixelOutsideTheRectangle)
{
    CClientDC dc(&wnd);
    // Prepares a black strip for the second half; the first frame ends at row 20, well above it.
    CRect black(0, 50, 100, 80);
    dc.FillSolidRect(&black, kBlack);

    CRectTracker t = Make(CRect(10, 10, 30, 20));
    t.Draw(&dc);
    // Top edge along y = 9 from x = 9: three black, three in the background colour.
    for (int x = 9; x <= 30; ++x)
        EXPECT_EQ(Screen(x, 9), ((x - 9) / 3) % 2 == 0 ? kBlack : kWhite) << x;
    EXPECT_EQ(Screen(9, 20), kBlack) << "bottom-left corner";
    // The corner pixel (30, 9) belongs to the top edge, where (30 - 9) / 3 = 7 is odd and so a
    // gap. The right edge starts its own pattern at y = 10: rows 10 to 12 are black and 13 is a
    // gap.
    EXPECT_EQ(Screen(30, 10), kBlack) << "right edge starts below the corner";
    EXPECT_EQ(Screen(30, 13), kWhite);
    EXPECT_EQ(Screen(8, 9), kWhite);
    EXPECT_EQ(Screen(10, 10), kWhite) << "the rectangle itself is not drawn on";

    // With a transparent background the gaps keep what was there.
    CRectTracker onBlack = Make(CRect(10, 60, 30, 70));
    // The probe (12, 59) is the first gap of the top edge, after the dash at x = 9 to 11. Red as
    // background colour makes the two modes differ: the gap stays black when transparent and turns
    // red when opaque.
    dc.SetBkMode(TRANSPARENT);
    dc.SetBkColor(RGB(255, 0, 0));
    onBlack.Draw(&dc);
    EXPECT_EQ(Screen(12, 59), kBlack);
    dc.SetBkMode(OPAQUE);
    onBlack.Draw(&dc);
    EXPECT_EQ(Screen(12, 59), RGB(255, 0, 0));
}

TEST_F(Tracker, HugeFrameDrawsOnlyWhatTheWindowShows)
{
    CClientDC dc(&wnd);
    // The left edge lies a thousand million pixels outside the window, so the dashes seen here
    // depend on where the pattern begins far away.
    CRectTracker t = Make(CRect(-1000000000, 5, 1000000000, 1000000000));
    t.Draw(&dc);
    // The top edge crosses the whole window; the pattern counts from the far corner.
    int phase = static_cast<int>((0 - (-1000000001LL)) % 6);
    // The phase is 1000000001 % 6 = 5, so x = 0 is the last pixel of a gap, 1 to 3 are black and 4
    // to 6 are white. Row 4 is one above the rectangle's top.
    for (int x = 0; x < 100; ++x)
        EXPECT_EQ(Screen(x, 4), (phase + x) % 6 < 3 ? kBlack : kWhite) << x;
    EXPECT_EQ(Screen(50, 50), kWhite);
}

// On a high-density screen the frame, its dashes, its handles and the drag outline
// grow with the UI scale.
TEST_F(Tracker, AtUiScaleTwoTheFrameAndItsHandlesAreTwiceAsWide)
{
    SetDialogScale(2);
    // Sets the scale back when the test is left, also when an ASSERT returns early, so the tests
    // that follow keep measuring at scale 1.
    struct Restore {
        ~Restore() { SetDialogScale(1); }
    } restore;

    CRectTracker t = Make(CRect(20, 20, 60, 50));
    // The border is now two pixels, 20 - 2 = 18, and handles are 8 square: the top left one covers
    // 18 to 25, so (26, 26) is middle.
    EXPECT_EQ(t.HitRect(), CRect(18, 18, 62, 52));
    struct Case {
        CPoint p;
        int hit;
    } cases[] = {
        {{25, 25}, CRectTracker::hitTopLeft}, {{26, 26}, CRectTracker::hitMiddle},
        {{40, 18}, CRectTracker::hitTop},     {{61, 51}, CRectTracker::hitBottomRight},
        {{17, 30}, CRectTracker::hitNothing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.HitTest(c.p), c.hit) << c.p.x << "," << c.p.y;
    // Side handles from 34 pixels.
    EXPECT_EQ(Make(CRect(20, 20, 53, 30)).HitTest(CPoint(36, 18)), CRectTracker::hitMiddle);

    CClientDC dc(&wnd);
    t.Draw(&dc);
    // Two rows thick, six black and six white along the top from x = 18.
    for (int x = 18; x < 62; ++x)
        for (int y : {18, 19})
            EXPECT_EQ(Screen(x, y), ((x - 18) / 6) % 2 == 0 ? kBlack : kWhite) << x << "," << y;
    EXPECT_EQ(Screen(20, 20), kWhite) << "the rectangle itself is not drawn on";
    EXPECT_EQ(Screen(60, 20), kBlack) << "right edge, two columns";
    EXPECT_EQ(Screen(61, 20), kBlack);
    EXPECT_EQ(Screen(59, 20), kWhite);
    EXPECT_EQ(Screen(18, 51), kBlack) << "bottom-left corner";
    // The left edge counts from y = 20, below the top edge: (49 - 20) / 6 = 4 is even, hence
    // black. Continued to row 50 it would reach a gap, so the black there comes from the bottom
    // edge.
    EXPECT_EQ(Screen(18, 49), kBlack);
    EXPECT_EQ(Screen(18, 50), kBlack);

    CRect all(0, 0, 100, 80);
    // Wipes the dashes, so that in the copy taken during the drag black means inverted once.
    dc.FillSolidRect(&all, kWhite);
    std::vector<COLORREF> before = Surface();
    std::vector<COLORREF> during;
    CRectTracker moved = Make(CRect(20, 20, 60, 50));
    events.push_back([&] { Framework::DeliverMouse(&wnd, MouseKind::Move, CPoint(35, 30), {}); });
    events.push_back([&] { during = Surface(); });
    Lift(CPoint(35, 30));
    EXPECT_TRUE(moved.Track(&wnd, CPoint(30, 30), true));
    // Moved by (5, 0): the outline runs two pixels wide along (23, 18, 67, 52).
    auto at = [&](int x, int y) { return during[static_cast<std::size_t>(y) * 100 + x]; };
    EXPECT_EQ(at(23, 30), kBlack);
    EXPECT_EQ(at(24, 30), kBlack);
    EXPECT_EQ(at(25, 30), kWhite);
    EXPECT_EQ(at(40, 51), kBlack);
    EXPECT_EQ(at(40, 50), kBlack);
    EXPECT_EQ(at(40, 49), kWhite);
    EXPECT_EQ(at(23, 18), kBlack) << "corners inverted once";
    EXPECT_EQ(Surface(), before);
}
