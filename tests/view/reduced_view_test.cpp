// The view below actual size (1/2, 1/4 and fit): every tool lands at the canvas pixels
// under the stylus (canvas = window x k), and the window shows each block of k x k canvas
// pixels as their area average, kept up to date after every change.
#include <string>
#include <vector>

#include "ids/daubery_ids.h"
#include "platform/framework/rect_tracker.h"
#include "view/freehand_fixture.h"

namespace {
const COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
const COLORREF kBlack = RGB(0, 0, 0);

std::string Drag(int x0, int y0, int x1, int y1)
{
    return "view drag " + std::to_string(x0) + " " + std::to_string(y0) + " " + std::to_string(x1) + " " +
           std::to_string(y1) + "\n";
}
} // namespace

class ReducedViewTest : public FreehandFixture {
protected:
    // Runs `lines` on a white w x h picture shown at `zoom`.
    void Begin(const std::string& zoom, const std::string& lines, int w = 300, int h = 250)
    {
        Open(zoom, lines, w, h, Solid(kWhite));
    }
    template <class Paint>
    void Open(const std::string& zoom, const std::string& lines, int w, int h, Paint paint)
    {
        const std::string path = File("p.bmp");
        ASSERT_TRUE(WriteBmp24(path, w, h, paint));
        ASSERT_EQ(Run("start " + path + "\nzoom " + zoom + "\n" + lines), 0) << err.str();
    }
    // The canvas pixels that are not white, as a bounding box.
    CRect InkBox() const
    {
        const CDIBSectionLiteEx& pic = Doc()->m_picture;
        CRect box(pic.Width(), pic.Height(), 0, 0);
        for (int y = 0; y < pic.Height(); ++y)
            for (int x = 0; x < pic.Width(); ++x)
                if (pic.ReadPixel(x, y) != kWhite) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }
    // Every window pixel over the picture shows the rounded average of its block of
    // canvas pixels (cut short at the right and bottom edges); past the picture, gray.
    void ExpectAreaAverage() const
    {
        const int k = View()->m_nShrink;
        const CDIBSectionLiteEx& pic = Doc()->m_picture;
        const CPoint s = View()->GetDeviceScrollPosition();
        CRect client;
        View()->GetClientRect(&client);
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x) {
                const int bx = (x + s.x) * k, by = (y + s.y) * k;
                COLORREF want = RGB(0x80, 0x80, 0x80);
                if (bx < pic.Width() && by < pic.Height()) {
                    unsigned r = 0, g = 0, b = 0, n = 0;
                    for (int yy = by; yy < std::min(by + k, pic.Height()); ++yy)
                        for (int xx = bx; xx < std::min(bx + k, pic.Width()); ++xx, ++n) {
                            const COLORREF c = pic.ReadPixel(xx, yy);
                            r += GetRValue(c), g += GetGValue(c), b += GetBValue(c);
                        }
                    want = RGB((r + n / 2) / n, (g + n / 2) / n, (b + n / 2) / n);
                }
                ASSERT_EQ(Screen(x, y), want) << "window " << x << "," << y << " at 1/" << k;
            }
    }
};

TEST_F(ReducedViewTest, TheWindowShowsTheAreaAverageAndFitShowsTheWholePicture)
{
    struct Case {
        const char* zoom;
        int w, h;
        double factor;
        const char* state;
    };
    // Odd sizes leave partial blocks at the right and bottom edges.
    const Case cases[] = {
        {"0.5", 301, 251, 0.5, "0.5"},          {"0.25", 301, 251, 0.25, "0.25"},
        {"0.125", 301, 251, 0.125, "0.125"},    {"fit", 300, 250, 1, "1"},
        {"fit", 800, 1000, 0.5, "0.5"},         {"fit", 1000, 1200, 0.25, "0.25"},
        {"fit", 9000, 300, 0.03125, "0.03125"}, {"fit", 100000, 50, 0.015625, "0.015625"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zoom) + " of " + std::to_string(c.w) + " x " + std::to_string(c.h));
        Open(c.zoom, "state\n", c.w, c.h,
             [](int x, int y) { return RGB((x * 7 + y) & 0xFF, (x * y) & 0xFF, (x ^ y) & 0xFF); });
        EXPECT_EQ(View()->ZoomFactor(), c.factor);
        EXPECT_NE(LastState().find("\"zoom\": " + std::string(c.state) + ","), std::string::npos);
        if (c.w <= 9000) {
            ExpectAreaAverage();
            // Fit: the whole picture shows, and no smaller level is needed.
            if (std::string(c.zoom) == "fit") {
                CSize shown = View()->ZoomedSize();
                EXPECT_FALSE(View()->HasHorzBar() || View()->HasVertBar());
                CRect client;
                View()->GetClientRect(&client);
                EXPECT_TRUE(c.factor == 1 || shown.cx * 2 > client.Width() || shown.cy * 2 > client.Height());
            }
        }
    }
}

namespace {
// What a case starts on: white, black, a black-framed box, one red pixel, stripes.
enum class Fixture { White, Black, Box, RedDot, Stripes, Block };

COLORREF FixturePixel(Fixture f, int k, int x, int y)
{
    switch (f) {
    case Fixture::White:
        return kWhite;
    case Fixture::Black:
        return kBlack;
    case Fixture::Box:
        // The frame around canvas 100..199 by 100..149.
        return (x >= 99 && x <= 200 && y >= 99 && y <= 150) && (x == 99 || x == 200 || y == 99 || y == 150)
                   ? kBlack
                   : kWhite;
    case Fixture::RedDot:
        return x == 20 * k && y == 30 * k ? RGB(0xFF, 0, 0) : kWhite;
    case Fixture::Stripes:
        return x % 6 < 3 ? RGB(0, 0, 160) : kWhite;
    case Fixture::Block:
        return x >= 10 * k && x < 20 * k && y >= 10 * k && y < 20 * k ? kBlack : kWhite;
    }
    return kWhite;
}
} // namespace

TEST_F(ReducedViewTest, EveryToolLandsAtTheCanvasPixelsUnderTheStylus)
{
    struct Case {
        const char* name;
        Fixture fixture;
        std::string lines;
        // The box of canvas pixels that must change, for shrink k; `within` allows the
        // change to be smaller (sprays and smears), else it is exact.
        CRect (*box)(int k);
        bool within;
    };
    const Case cases[] = {
        {"pen tap", Fixture::White, CommandLine(ID_TOOL_PEN) + "view tap 20 30\n",
         [](int k) { return CRect(20 * k, 30 * k, 20 * k + 1, 30 * k + 1); }, false},
        {"pen stroke", Fixture::White, CommandLine(ID_TOOL_PEN) + Drag(10, 10, 40, 10),
         [](int k) { return CRect(10 * k, 10 * k, 40 * k + 1, 10 * k + 1); }, false},
        {"brush", Fixture::White, CommandLine(ID_TOOL_BRUSH) + "view tap 20 30\n",
         [](int k) { return CRect(20 * k - 4, 30 * k - 4, 20 * k + 5, 30 * k + 5); }, true},
        {"eraser", Fixture::Black, CommandLine(ID_TOOL_ERASER) + "view tap 20 30\n",
         [](int k) { return CRect(20 * k - 4, 30 * k - 4, 20 * k + 5, 30 * k + 5); }, true},
        {"airbrush", Fixture::White, CommandLine(ID_TOOL_AIR) + "view down 20 30\nwait 500\nview up 20 30\n",
         [](int k) { return CRect(20 * k - 12, 30 * k - 12, 20 * k + 13, 30 * k + 13); }, true},
        {"smooth", Fixture::Stripes, CommandLine(ID_TOOL_SMOOTH) + Drag(20, 30, 40, 30),
         [](int k) { return CRect(20 * k - 16, 30 * k - 16, 40 * k + 16, 30 * k + 16); }, true},
        {"fill", Fixture::Box, "" /* the tap depends on the level: below */, nullptr, false},
        {"line", Fixture::White, CommandLine(ID_TOOL_LINE) + Drag(10, 10, 60, 40),
         [](int k) { return CRect(10 * k, 10 * k, 60 * k, 40 * k); }, false},
        {"rectangle", Fixture::White, CommandLine(ID_TOOL_RECT) + Drag(10, 10, 60, 40),
         [](int k) { return CRect(10 * k, 10 * k, 60 * k, 40 * k); }, false},
        {"rounded rectangle", Fixture::White, CommandLine(ID_TOOL_ROUNDRECT) + Drag(10, 10, 60, 40),
         [](int k) { return CRect(10 * k, 10 * k, 60 * k, 40 * k); }, false},
        {"ellipse", Fixture::White, CommandLine(ID_TOOL_ELLIPSE) + Drag(10, 10, 60, 40),
         [](int k) { return CRect(10 * k, 10 * k, 60 * k, 40 * k); }, false},
        {"text", Fixture::White,
         CommandLine(ID_TOOL_TEXT) + Drag(10, 10, 60, 40) + "type HH\nview tap 5 50\n",
         [](int k) { return CRect(10 * k, 10 * k, 60 * k, 40 * k); }, true},
        {"selection moved", Fixture::Block,
         CommandLine(ID_TOOL_SELECT) + Drag(10, 10, 20, 20) + Drag(15, 15, 45, 15) + CommandLine(ID_TOOL_PEN),
         [](int k) { return CRect(10 * k, 10 * k, 50 * k, 20 * k); }, false},
    };
    // A pasted 81 x 41 black piece lands at the window's corner, canvas (0, 0); a drag moves
    // it by window pixels, k canvas pixels each.
    const std::string piece = File("piece.bmp");
    ASSERT_TRUE(WriteBmp24(piece, 81, 41, Solid(kBlack)));
    const std::string pasted = "clipboard put-bmp " + piece + "\n" + CommandLine(ID_EDIT_PASTE) +
                               Drag(8, 5, 18, 5) + CommandLine(ID_TOOL_PEN);
    for (int k : {2, 4}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at 1/" + std::to_string(k));
            std::string lines = c.lines;
            // The fill taps inside the box, whose middle lies at canvas (150, 125).
            if (c.fixture == Fixture::Box)
                lines = CommandLine(ID_TOOL_FILL) + "view tap " + std::to_string(150 / k) + " " +
                        std::to_string(125 / k) + "\n";
            const Fixture f = c.fixture;
            Open(k == 2 ? "0.5" : "0.25", lines, 300, 250,
                 [f, k](int x, int y) { return FixturePixel(f, k, x, y); });
            CRect changed(1 << 20, 1 << 20, -1, -1);
            const CDIBSectionLiteEx& pic = Doc()->m_picture;
            for (int y = 0; y < pic.Height(); ++y)
                for (int x = 0; x < pic.Width(); ++x)
                    if (pic.ReadPixel(x, y) != FixturePixel(f, k, x, y)) {
                        changed.left = std::min<LONG>(changed.left, x);
                        changed.top = std::min<LONG>(changed.top, y);
                        changed.right = std::max<LONG>(changed.right, x + 1);
                        changed.bottom = std::max<LONG>(changed.bottom, y + 1);
                    }
            const CRect want = c.box ? c.box(k) : CRect(100, 100, 200, 150);
            if (c.within) {
                ASSERT_FALSE(changed.IsRectEmpty());
                CRect both;
                both.IntersectRect(changed, want);
                EXPECT_EQ(both, changed) << "changed " << changed.left << "," << changed.top << " "
                                         << changed.right << "," << changed.bottom;
            } else {
                EXPECT_EQ(changed, want) << "changed " << changed.left << "," << changed.top << " "
                                         << changed.right << "," << changed.bottom;
            }
            ExpectAreaAverage();
        }
        SCOPED_TRACE("pasted at 1/" + std::to_string(k));
        Open(k == 2 ? "0.5" : "0.25", "clipboard put-bmp " + piece + "\n" + CommandLine(ID_EDIT_PASTE), 300,
             250, Solid(kWhite));
        ASSERT_NE(View()->m_pTracker, nullptr);
        EXPECT_EQ(View()->m_pTracker->m_rect, CRect(0, 0, (81 + k - 1) / k, (41 + k - 1) / k));
        Open(k == 2 ? "0.5" : "0.25", pasted, 300, 250, Solid(kWhite));
        EXPECT_EQ(InkBox(), CRect(10 * k, 0, 10 * k + 81, 41));
        ExpectAreaAverage();
    }
}

TEST_F(ReducedViewTest, ThePickerReadsTheCanvasPixelNotTheShownAverage)
{
    for (int k : {2, 4}) {
        SCOPED_TRACE(k);
        Open(k == 2 ? "0.5" : "0.25", CommandLine(ID_TOOL_PICKER) + "view tap 20 30\n", 300, 250,
             [k](int x, int y) { return FixturePixel(Fixture::RedDot, k, x, y); });
        EXPECT_EQ(Frame()->m_crFore, RGB(0xFF, 0, 0));
    }
}

TEST_F(ReducedViewTest, TheRubberBandAndTheFrameAreDrawnAtTheViewsScale)
{
    Begin("0.5", CommandLine(ID_TOOL_LINE) + "view down 10 10\nview move 60 40\n");
    // The band runs from window (10, 10) to (60, 40): its middle shows, the canvas
    // coordinates of its end do not.
    EXPECT_NE(Screen(35, 25), kWhite);
    EXPECT_EQ(Screen(120, 80), kWhite);

    Begin("0.5", CommandLine(ID_TOOL_SELECT) + Drag(10, 10, 60, 40));
    ASSERT_NE(View()->m_pTracker, nullptr);
    CRect frame = View()->m_pTracker->m_rect;
    frame.NormalizeRect();
    EXPECT_EQ(frame, CRect(10, 10, 60, 40));
}

// The open text box shows its text at the size the picture will get, k times smaller
// than at actual size, but never so small that it cannot be seen.
TEST_F(ReducedViewTest, TheTextBoxShowsItsTextAtTheViewsScale)
{
    auto inkHeight = [this](const std::string& zoom) {
        Begin(zoom, CommandLine(ID_TOOL_TEXT) + Drag(10, 10, 200, 80) + "type HHHH\n", 1000, 400);
        EXPECT_NE(View()->m_pTextEdit, nullptr);
        int top = 1 << 20, bottom = -1;
        for (int y = 13; y < 77; ++y)
            for (int x = 13; x < 197; ++x)
                if (Screen(x, y) != kWhite) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return bottom - top + 1;
    };
    const int actual = inkHeight("1");
    const int half = inkHeight("0.5");
    const int quarter = inkHeight("0.25");
    ASSERT_GT(actual, 6);
    EXPECT_GT(half, 0);
    EXPECT_LE(half, (actual + 1) / 2 + 1) << "at 1: " << actual;
    EXPECT_GT(quarter, 0) << "still seen";
    EXPECT_LE(quarter, half);
}

TEST_F(ReducedViewTest, AReducedStrokeTakesTheMovesOwnPointNotTheSampleHistory)
{
    Begin("0.5", CommandLine(ID_TOOL_PEN));
    Down(10, 10);
    std::vector<std::string>& log = Spy();
    // Samples off the line from (10, 10) to (20, 20); followed, they would draw a corner.
    Move({CPoint(30, 10), CPoint(10, 30), CPoint(20, 20)});
    Up(20, 20);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "M 40 40");
    EXPECT_EQ(Pixel(40, 40), kBlack);
    EXPECT_EQ(Pixel(60, 20), kWhite) << "a sample's point was drawn";
    EXPECT_EQ(Pixel(20, 60), kWhite) << "a sample's point was drawn";
}

TEST_F(ReducedViewTest, EveryKeptLevelAndWholePictureChangesShowUpToDate)
{
    // A stroke at 1/4 reaches the 1/2 reduction kept from before; Undo and Flip change
    // the whole picture.
    const std::string script =
        CommandLine(ID_TOOL_PEN) + Drag(10, 10, 50, 30) + "zoom 0.25\n" + Drag(5, 40, 60, 40) + "zoom 0.5\n";
    const struct {
        const char* name;
        std::string lines;
    } cases[] = {
        {"back at a kept level", script},
        {"undo", script + CommandLine(ID_EDIT_UNDO)},
        {"undo twice", script + CommandLine(ID_EDIT_UNDO) + CommandLine(ID_EDIT_UNDO)},
        {"flip", script + CommandLine(ID_IMAGE_FLIP_H)},
        {"select all and clear", script + CommandLine(ID_EDIT_SELECT_ALL) + CommandLine(ID_EDIT_CLEAR)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open("0.5", c.lines, 301, 251,
             [](int x, int y) { return (x / 7 + y / 5) % 2 ? kWhite : RGB(0, 0x80, 0); });
        ExpectAreaAverage();
    }
}
