// The line, rectangle, rounded rectangle and ellipse drawn by stylus drags on the
// headless program: the final figure in the canvas, the rubber band on the window, pen
// widths, fill styles and corners at every zoom.
#include <vector>

#include "ids/daubery_ids.h"
#include "palettes/palette_fixture.h"

namespace {
const COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kRed = RGB(0xFF, 0, 0);

const UINT kShapes[] = {ID_TOOL_LINE, ID_TOOL_RECT, ID_TOOL_ROUNDRECT, ID_TOOL_ELLIPSE};

std::string Pt(CPoint p)
{
    return std::to_string(p.x) + " " + std::to_string(p.y);
}

// Corners of the figures in view window coordinates (zoomed canvas, no scrolling).
const CPoint kTopLeft(21, 26), kBottomRight(181, 146);
} // namespace

class ShapeTools : public PaletteFixture {
protected:
    // The canvas, all pixels, top row first.
    std::vector<COLORREF> Canvas() const
    {
        const CDIBSectionLiteEx& pic = Doc()->m_picture;
        std::vector<COLORREF> px;
        for (int y = 0; y < pic.Height(); ++y)
            for (int x = 0; x < pic.Width(); ++x)
                px.push_back(pic.ReadPixel(x, y));
        return px;
    }
    // The view's client area as the window shows it.
    std::vector<COLORREF> ViewPixels() const
    {
        CRect client;
        View()->GetClientRect(&client);
        CPoint o = View()->ClientOriginInTop();
        std::vector<COLORREF> px;
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x)
                px.push_back(Screen(o.x + x, o.y + y));
        return px;
    }
    // Bounding box of the canvas pixels that differ from `background`.
    CRect InkBox(COLORREF background = kWhite) const
    {
        const CDIBSectionLiteEx& pic = Doc()->m_picture;
        CRect box(pic.Width(), pic.Height(), 0, 0);
        for (int y = 0; y < pic.Height(); ++y)
            for (int x = 0; x < pic.Width(); ++x)
                if (pic.ReadPixel(x, y) != background) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }
    // Canvas pixels of column `x` from `top` to `bottom` that are not white.
    int InkInColumn(int x, int top, int bottom) const
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            n += Pixel(x, y) != kWhite;
        return n;
    }
    int BandInColumn(int x, int top, int bottom) const
    {
        CPoint o = View()->ClientOriginInTop();
        int n = 0;
        for (int y = top; y < bottom; ++y)
            n += Screen(o.x + x, o.y + y) != kWhite;
        return n;
    }
    // Starts, sets the options by their taps, chooses `tool` and the zoom.
    std::string StartWith(UINT tool, int zoom, const std::string& options = "") const
    {
        return "start\n" + options + TapButton(tool) + "zoom " + std::to_string(zoom) + "\n";
    }
    std::string FillStyle(UINT tool, int style) const
    {
        const int y[] = {10, 50, 30};
        return TapButton(tool) + TapOption(10, y[style]);
    }
    std::string LineBand(int band) const { return TapButton(ID_TOOL_LINE) + TapOption(10, 5 + 15 * band); }
    // The window shows exactly the canvas, each pixel as a zoom-by-zoom block.
    void ExpectWindowShowsCanvas(int zoom)
    {
        CRect client;
        View()->GetClientRect(&client);
        CPoint o = View()->ClientOriginInTop();
        const CDIBSectionLiteEx& pic = Doc()->m_picture;
        int w = std::min<int>(client.Width(), zoom * pic.Width()),
            h = std::min<int>(client.Height(), zoom * pic.Height());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (Screen(o.x + x, o.y + y) != Pixel(x / zoom, y / zoom))
                    FAIL() << "window " << x << "," << y << " differs from the canvas";
    }
};

// The same figure whether the drag goes down-right, up-left, up-right or down-left over
// the same rectangle. A thin line leaves out its last pixel, so a line and its reverse
// differ in their two end pixels only.
TEST_F(ShapeTools, EveryDragDirectionDrawsTheSameFigure)
{
    const CPoint tl = kTopLeft, br = kBottomRight, tr(br.x, tl.y), bl(tl.x, br.y);
    for (int zoom : {1, 2, 4}) {
        const CRect want(tl.x / zoom, tl.y / zoom, br.x / zoom, br.y / zoom);
        const int w = Doc()->m_picture.Width();
        auto at = [&](int x, int y) { return static_cast<std::size_t>(y) * w + x; };
        for (UINT tool : kShapes) {
            SCOPED_TRACE("tool " + std::to_string(tool) + " zoom " + std::to_string(zoom));
            auto draw = [&](CPoint a, CPoint b) {
                EXPECT_EQ(Run(StartWith(tool, zoom) + "view drag " + Pt(a) + " " + Pt(b) + " 5\n"), 0)
                    << err.str();
                return Canvas();
            };
            std::vector<COLORREF> downRight = draw(tl, br);
            EXPECT_EQ(InkBox(), want);
            if (tool != ID_TOOL_LINE) {
                EXPECT_EQ(Pixel((want.left + want.right) / 2, (want.top + want.bottom) / 2), kWhite);
                EXPECT_TRUE(downRight == draw(br, tl)) << "up-left";
                EXPECT_TRUE(downRight == draw(bl, tr)) << "up-right";
                EXPECT_TRUE(downRight == draw(tr, bl)) << "down-left";
                continue;
            }
            std::vector<COLORREF> upLeft = draw(br, tl);
            std::vector<std::size_t> differ;
            for (std::size_t i = 0; i < upLeft.size(); ++i)
                if (upLeft[i] != downRight[i])
                    differ.push_back(i);
            std::vector<std::size_t> ends{at(want.left, want.top), at(want.right, want.bottom)};
            EXPECT_EQ(differ, ends);
            EXPECT_EQ(upLeft[at(want.right, want.bottom)], kBlack);
        }
    }
}

// Each move draws the previous band again, which removes it, then the new one: after
// any number of moves the window looks as after one move to the last point.
TEST_F(ShapeTools, SecondDrawingErasesTheRubberBandExactly)
{
    for (int zoom : {1, 2, 4}) {
        for (UINT tool : kShapes) {
            SCOPED_TRACE("tool " + std::to_string(tool) + " zoom " + std::to_string(zoom));
            const std::string setup =
                StartWith(tool, zoom,
                          LineBand(1) + FillStyle(tool == ID_TOOL_LINE ? ID_TOOL_RECT : tool, 2)) +
                "view down " + Pt(kTopLeft) + "\n";
            ASSERT_EQ(Run(setup), 0) << err.str();
            std::vector<COLORREF> none = ViewPixels();
            ASSERT_EQ(Run(setup + "view move 300 40\nview move 60 200\nview move 90 90\nview move " +
                          Pt(kBottomRight) + "\n"),
                      0)
                << err.str();
            std::vector<COLORREF> many = ViewPixels();
            EXPECT_TRUE(Doc()->CanUndo());
            EXPECT_EQ(InkBox(), CRect(Doc()->m_picture.Width(), Doc()->m_picture.Height(), 0, 0))
                << "the canvas is not touched while dragging";
            ASSERT_EQ(Run(setup + "view move " + Pt(kBottomRight) + "\n"), 0) << err.str();
            std::vector<COLORREF> one = ViewPixels();
            EXPECT_TRUE(many != none) << "a band is shown";
            EXPECT_TRUE(many == one);
            // The stylus-up repaints the window from the canvas, band and all.
            ASSERT_EQ(Run(setup + "view move 300 40\nview move " + Pt(kBottomRight) + "\nview up " +
                          Pt(kBottomRight) + "\n"),
                      0)
                << err.str();
            ExpectWindowShowsCanvas(zoom);
        }
    }
}

// The band's pen is the line width times the zoom; the canvas gets the width itself.
// Widths 0 and 1 both draw the thinnest pen.
TEST_F(ShapeTools, BandWidthIsTheLineWidthTimesTheZoom)
{
    struct Case {
        int band; // -1: the width of 1 at start
        int zoom, bandThickness, canvasThickness;
    } cases[] = {{-1, 1, 1, 1}, {-1, 2, 2, 1}, {0, 1, 1, 1}, {0, 2, 1, 1}, {0, 4, 1, 1},
                 {1, 2, 6, 3},  {1, 4, 12, 3}, {3, 1, 7, 7}, {3, 2, 14, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE("band " + std::to_string(c.band) + " zoom " + std::to_string(c.zoom));
        const std::string setup =
            StartWith(ID_TOOL_LINE, c.zoom, c.band >= 0 ? LineBand(c.band) : "") + "view down 20 80\n";
        ASSERT_EQ(Run(setup + "view move 300 80\n"), 0) << err.str();
        EXPECT_EQ(BandInColumn(160, 40, 120), c.bandThickness);
        ASSERT_EQ(Run(setup + "view move 300 80\nview up 300 80\n"), 0) << err.str();
        EXPECT_EQ(InkInColumn(160 / c.zoom, 0, 120), c.canvasThickness);
    }
}

TEST_F(ShapeTools, FillStylesOutlineFillOrBoth)
{
    // A red picture shows where the figures leave the interior alone.
    const std::string red = TapButton(ID_COLOR_FIRST + 16) + TapButton(ID_TOOL_FILL) + "view tap 5 5\n" +
                            TapButton(ID_COLOR_FIRST);
    const std::string drag = "view drag " + Pt(kTopLeft) + " " + Pt(kBottomRight) + " 3\n";
    const CRect r(kTopLeft.x, kTopLeft.y, kBottomRight.x, kBottomRight.y);
    CPoint mid((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    for (UINT tool : {ID_TOOL_RECT, ID_TOOL_ROUNDRECT, ID_TOOL_ELLIPSE}) {
        SCOPED_TRACE(tool);
        ASSERT_EQ(Run(StartWith(tool, 1, red + FillStyle(tool, 0)) + drag), 0) << err.str();
        EXPECT_EQ(Pixel(mid.x, mid.y), kRed) << "outline only";
        EXPECT_EQ(Pixel(mid.x, r.top), kBlack);

        ASSERT_EQ(Run(StartWith(tool, 1, red + FillStyle(tool, 2)) + drag), 0) << err.str();
        EXPECT_EQ(Pixel(mid.x, mid.y), kWhite) << "filled with the background colour";
        EXPECT_EQ(Pixel(mid.x, r.top), kBlack);

        ASSERT_EQ(Run(StartWith(tool, 1, red + FillStyle(tool, 1)) + drag), 0) << err.str();
        EXPECT_EQ(Pixel(mid.x, mid.y), kBlack) << "filled with the foreground colour";
        EXPECT_EQ(InkBox(kRed).IsRectEmpty(), false);
        EXPECT_TRUE(InkBox(kRed).left >= r.left && InkBox(kRed).top >= r.top);
        EXPECT_EQ(Frame()->m_nShapePenStyle, 5);
    }
}

// With fill style 1 the band shows the interior mixed with the foreground colour and
// no outline; on white that is the foreground colour itself.
TEST_F(ShapeTools, FilledBandShowsTheInteriorInverted)
{
    for (int zoom : {1, 2}) {
        SCOPED_TRACE(zoom);
        ASSERT_EQ(
            Run(StartWith(ID_TOOL_RECT, zoom, TapButton(ID_COLOR_FIRST + 16) + FillStyle(ID_TOOL_RECT, 1)) +
                "view down " + Pt(kTopLeft) + "\nview move " + Pt(kBottomRight) + "\n"),
            0)
            << err.str();
        CPoint o = View()->ClientOriginInTop();
        EXPECT_EQ(Screen(o.x + 100, o.y + 80), kRed);
        EXPECT_EQ(Screen(o.x + kTopLeft.x + 1, o.y + kTopLeft.y + 1), kRed);
        EXPECT_EQ(Screen(o.x + kBottomRight.x + 1, o.y + 80), kWhite);
    }
}

// The corner ellipse is 15 window pixels across in the band at every zoom, and 15 / zoom
// canvas pixels in the figure.
TEST_F(ShapeTools, RoundedCornersScaleWithTheZoom)
{
    for (int zoom : {1, 2, 4}) {
        SCOPED_TRACE(zoom);
        // The thinnest pen keeps the corner's own curve apart from the pen's width.
        const std::string down =
            StartWith(ID_TOOL_ROUNDRECT, zoom, LineBand(0)) + "view down 40 40\nview move 200 160\n";
        ASSERT_EQ(Run(down), 0) << err.str();
        CPoint o = View()->ClientOriginInTop();
        EXPECT_EQ(Screen(o.x + 40 + 2, o.y + 40), kWhite) << "band corner";
        EXPECT_EQ(Screen(o.x + 40 + 8, o.y + 40), kBlack) << "band edge";
        ASSERT_EQ(Run(down + "view up 200 160\n"), 0) << err.str();
        int l = 40 / zoom, t = 40 / zoom, corner = 15 / zoom;
        EXPECT_EQ(Pixel(l + corner / 2 + 1, t), kBlack) << "straight edge begins past the corner";
        EXPECT_EQ(Pixel(l + 1, t), zoom == 4 ? kBlack : kWhite);
    }
}

TEST_F(ShapeTools, UndoAndModifiedAreTakenAtStylusDown)
{
    for (UINT tool : kShapes) {
        SCOPED_TRACE(tool);
        ASSERT_EQ(Run(StartWith(tool, 1) + "view down 30 30\n"), 0) << err.str();
        EXPECT_TRUE(Doc()->IsModified());
        EXPECT_TRUE(Doc()->CanUndo());
        EXPECT_TRUE(View()->m_bPressed);
        // Lifted where it went down: a figure from the point to itself.
        ASSERT_EQ(Run(StartWith(tool, 1) + "view tap 30 30\n"), 0) << err.str();
        EXPECT_TRUE(Doc()->IsModified());
        EXPECT_TRUE(Doc()->CanUndo());
        EXPECT_FALSE(View()->m_bPressed);
        // One undo takes the whole figure back.
        ASSERT_EQ(Run(StartWith(tool, 2) + "view drag 20 20 120 90 4\n" + CommandLine(ID_EDIT_UNDO)), 0)
            << err.str();
        EXPECT_TRUE(InkBox().IsRectEmpty());
    }
}

// The end points live in zoomed-canvas coordinates, so a scrolled view draws where the
// picture is shown; a drag past the picture draws the part inside it.
TEST_F(ShapeTools, ScrolledAndClippedFigures)
{
    ASSERT_EQ(Run(StartWith(ID_TOOL_RECT, 4) + "scroll 100 0\nview drag 20 20 60 40 3\n"), 0) << err.str();
    ASSERT_EQ(View()->GetDeviceScrollPosition(), CPoint(100, 0));
    EXPECT_EQ(InkBox(), CRect(30, 5, 40, 10));

    ASSERT_EQ(Run(StartWith(ID_TOOL_LINE, 1) + "view drag 300 30 600 30 3\n"), 0) << err.str();
    int w = Doc()->m_picture.Width();
    EXPECT_EQ(InkBox(), CRect(300, 30, w, 31));
}
