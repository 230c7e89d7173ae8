// What the five freehand tools paint through the view at zoom 1, 2 and 4, in the picture
// and on the screen.
#include <cmath>

#include "view/freehand_fixture.h"

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

struct Box {
    int x0, y0, x1, y1; // x1, y1 exclusive
    bool Holds(CPoint p) const { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }
};
} // namespace

class FreehandPaintTest : public FreehandFixture {
protected:
    // The window point over canvas point (x, y) at `zoom`, not at a pixel block's corner.
    static CPoint At(int x, int y, int zoom) { return CPoint(x * zoom + zoom / 2, y * zoom + zoom / 2); }
    void TapCanvas(int x, int y, int zoom)
    {
        CPoint w = At(x, y, zoom);
        Down(w.x, w.y);
        Up(w.x, w.y);
    }
    // Every canvas pixel of `box` shows on the screen as its zoom x zoom block (no scroll).
    void ExpectScreenShows(const Box& box)
    {
        int z = View()->m_nZoom;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x)
                for (int k : {0, z - 1})
                    ASSERT_EQ(Screen(z * x + k, z * y + k), Pixel(x, y)) << "canvas " << x << "," << y;
    }
    // Pixels of a 120 x 120 area at the top left that are not white must all lie in `box`.
    void ExpectPaintOnlyIn(const Box& box)
    {
        for (CPoint p : PixelsNot(kWhite, 0, 0, 120, 120))
            ASSERT_TRUE(box.Holds(p)) << "painted " << p.x << "," << p.y;
    }
};

TEST_F(FreehandPaintTest, EraserSquareOfEachSizeAtEachZoom)
{
    struct Case {
        int sizeChoice, edge;
    };
    // Size choices outside 1..4 erase with the largest square.
    const Case cases[] = {{1, 1}, {2, 4}, {3, 6}, {4, 10}, {0, 10}, {9, 10}};
    for (int zoom : {1, 2, 4}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("zoom " + std::to_string(zoom) + ", size choice " + std::to_string(c.sizeChoice));
            Start(CommandLine(ID_TOOL_ERASER) + "zoom " + std::to_string(zoom) + "\n");
            Paint(0, 0, 100, 100, kBlack);
            Frame()->m_nEraserSize = c.sizeChoice;
            TapCanvas(50, 40, zoom);
            int left = 50 - c.edge / 2, top = 40 - c.edge / 2;
            Box square{left, top, left + c.edge, top + c.edge};
            for (int y = top - 2; y < top + c.edge + 2; ++y)
                for (int x = left - 2; x < left + c.edge + 2; ++x)
                    ASSERT_EQ(Pixel(x, y), square.Holds(CPoint(x, y)) ? kWhite : kBlack) << x << "," << y;
            ExpectScreenShows(Box{left - 2, top - 2, left + c.edge + 2, top + c.edge + 2});
            EXPECT_TRUE(Doc()->IsModified());
        }
    }
}

TEST_F(FreehandPaintTest, EraserDragSweepsTheSquareAtZoom2)
{
    Start(CommandLine(ID_TOOL_ERASER) + "zoom 2\n");
    Paint(0, 0, 100, 100, kBlack);
    Frame()->m_nEraserSize = 2; // 4-pixel square: corners at the point minus 2
    CPoint a = At(20, 30, 2), b = At(40, 30, 2);
    Down(a.x, a.y);
    Move((a.x + b.x) / 2, a.y);
    Move(b.x, b.y);
    Up(b.x, b.y);
    // The trail's ends reach one pixel past the square's edge of 4.
    Box trail{18, 28, 43, 33};
    for (int y = 25; y < 36; ++y)
        for (int x = 15; x < 46; ++x)
            ASSERT_EQ(Pixel(x, y), trail.Holds(CPoint(x, y)) ? kWhite : kBlack) << x << "," << y;
    ExpectScreenShows(Box{15, 25, 46, 36});
}

TEST_F(FreehandPaintTest, BrushTipsAtEachZoom)
{
    struct Case {
        int shape;
        std::vector<CPoint> exact; // empty: check the box only
        Box box;
    };
    const Case cases[] = {
        {5, {}, {8, 8, 12, 12}},                                    // 4-pixel square, filled
        {11, {{8, 8}, {9, 9}, {10, 10}, {11, 11}}, {8, 8, 12, 12}}, // backward diagonal
        {8, {{11, 8}, {10, 9}, {9, 10}, {8, 11}}, {8, 8, 12, 12}},  // forward diagonal
        {3, {}, {6, 6, 14, 14}},                                    // 8-pixel circle
    };
    for (int zoom : {1, 2, 4}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("zoom " + std::to_string(zoom) + ", shape " + std::to_string(c.shape));
            Start(CommandLine(ID_TOOL_BRUSH) + "zoom " + std::to_string(zoom) + "\n");
            Frame()->m_nBrushShape = c.shape;
            TapCanvas(10, 10, zoom);
            ExpectPaintOnlyIn(c.box);
            if (c.shape == 5) {
                EXPECT_TRUE(PixelsNot(kBlack, 8, 8, 12, 12).empty());
            } else if (c.shape == 3) {
                // A disc: the centre row and column span the box, its corners stay clear.
                EXPECT_TRUE(PixelsNot(kBlack, 6, 10, 14, 11).empty());
                EXPECT_TRUE(PixelsNot(kBlack, 10, 6, 11, 14).empty());
                EXPECT_EQ(Pixel(6, 6), kWhite);
                EXPECT_EQ(Pixel(13, 13), kWhite);
            } else {
                EXPECT_EQ(PixelsNot(kWhite, 0, 0, 120, 120).size(), c.exact.size());
                for (CPoint p : c.exact)
                    EXPECT_EQ(Pixel(p.x, p.y), kBlack) << p.x << "," << p.y;
            }
            ExpectScreenShows(Box{4, 4, 16, 16});
        }
    }
}

TEST_F(FreehandPaintTest, CircularBrushSweepsBetweenItsEnds)
{
    for (int zoom : {1, 4}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        Start(CommandLine(ID_TOOL_BRUSH) + "zoom " + std::to_string(zoom) + "\n");
        Frame()->m_nBrushShape = 3;
        CPoint a = At(10, 10, zoom), b = At(20, 10, zoom);
        Down(a.x, a.y);
        Move(b.x, b.y);
        Up(b.x, b.y);
        ExpectPaintOnlyIn(Box{6, 6, 25, 15});
        // The joining quadrilateral runs from row 6 to row 13 between the two discs.
        for (int x = 10; x <= 19; ++x)
            EXPECT_TRUE(PixelsNot(kBlack, x, 7, x + 1, 13).empty()) << "column " << x;
        ExpectScreenShows(Box{4, 4, 27, 17});
    }
}

TEST_F(FreehandPaintTest, PenFollowsTheStrokeAtEachZoom)
{
    for (int zoom : {1, 2, 4}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        Start(CommandLine(ID_TOOL_PEN) + "zoom " + std::to_string(zoom) + "\n" +
              CommandLine(ID_COLOR_FIRST + 16));
        const COLORREF red = RGB(255, 0, 0);
        CPoint a = At(5, 5, zoom), b = At(25, 5, zoom), c = At(25, 20, zoom);
        Down(a.x, a.y);
        Move(b.x, b.y);
        Move(c.x, c.y);
        Up(c.x, c.y);
        EXPECT_TRUE(PixelsNot(red, 5, 5, 26, 6).empty());
        EXPECT_TRUE(PixelsNot(red, 25, 5, 26, 21).empty());
        EXPECT_EQ(PixelsNot(kWhite, 0, 0, 120, 120).size(), 21u + 15u);
        ExpectScreenShows(Box{3, 3, 28, 23});
    }
}

TEST_F(FreehandPaintTest, SmoothToolSmearsAnEdgeAtEachZoom)
{
    for (int zoom : {1, 2, 4}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        Start(CommandLine(ID_TOOL_SMOOTH) + "zoom " + std::to_string(zoom) + "\n");
        Paint(0, 0, 40, 100, kBlack);
        std::vector<COLORREF> before;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                before.push_back(Pixel(x, y));
        // From black into white across the edge at x = 40.
        CPoint a = At(36, 50, zoom), b = At(48, 50, zoom);
        Down(a.x, a.y);
        Move((a.x + b.x) / 2, a.y);
        Move(b.x, b.y);
        Up(b.x, b.y);
        // The 8 x 8 block's corner goes from (32, 46) to (44, 46).
        Box reach{32, 46, 52, 54};
        int grey = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                COLORREF now = Pixel(x, y);
                if (!reach.Holds(CPoint(x, y))) {
                    ASSERT_EQ(now, before[y * 100 + x]) << x << "," << y;
                    continue;
                }
                EXPECT_TRUE(GetRValue(now) == GetGValue(now) && GetGValue(now) == GetBValue(now));
                if (x >= 40 && now != kWhite && now != kBlack)
                    ++grey;
            }
        }
        // The black carried past the edge along the path, fading with distance.
        EXPECT_GT(grey, 40);
        EXPECT_LT(GetRValue(Pixel(41, 50)), GetRValue(Pixel(46, 50)));
        EXPECT_NE(Pixel(41, 50), kWhite);
        ExpectScreenShows(Box{28, 42, 56, 58});
    }
}

TEST_F(FreehandPaintTest, AirbrushDotsStayInsideTheCircleAtEachZoom)
{
    const int halves[] = {5, 10, 15};
    for (int zoom : {1, 2, 4}) {
        for (int size = 0; size <= 2; ++size) {
            SCOPED_TRACE("zoom " + std::to_string(zoom) + ", size " + std::to_string(size));
            Start(CommandLine(ID_TOOL_AIR) + "zoom " + std::to_string(zoom) + "\n");
            Frame()->m_nAirSize = size;
            CPoint w = At(50, 50, zoom);
            Down(w.x, w.y);
            Wait(1000);
            Up(w.x, w.y);
            int half = halves[size];
            std::vector<CPoint> dots = PixelsNot(kWhite, 0, 0, 120, 120);
            // Six bursts: one at the stylus-down, five while it rests.
            EXPECT_GT(dots.size(), 30u);
            for (CPoint p : dots) {
                int dx = p.x - 50, dy = p.y - 50;
                ASSERT_LE(dx * dx + dy * dy, half * half) << p.x << "," << p.y;
                ASSERT_EQ(Pixel(p.x, p.y), kBlack);
            }
            ExpectScreenShows(Box{50 - half - 1, 50 - half - 1, 50 + half + 2, 50 + half + 2});
        }
    }
}
