/*
 * Pins down which pixels a device context paints for rectangles, ellipses, rounded rectangles,
 * polygons and lines. Small figures are compared with pictures made of characters. A shared list
 * of drawings, some reaching past the surface, then goes through inverting draws: drawn twice it
 * must restore the surface, and drawn once on black it must invert each touched pixel a single
 * time. The last tests draw figures from opposite corners or ends and hold figures to a given box.
 * Drawing goes through WithTools, which selects the pen and brush for one call and then puts the
 * old ones back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <tuple>

#include "gdi_test_support.h"

namespace {

const PixelFormatCase k24{"bpp24", 24, BI_RGB, {}};

// Draws with a pen and brush selected, restoring the previous ones.
void WithTools(CDC& dc, int penStyle, int width, COLORREF pen, HBRUSH brush,
               const std::function<void()>& draw)
{
    // The pen lives only for this call, so it must be deselected before the function returns;
    // otherwise the context would be left with a destroyed pen.
    CPen p(penStyle, width, pen);
    CPen* oldPen = dc.SelectObject(&p);
    HGDIOBJ oldBrush = dc.SelectObject(brush);
    draw();
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

// '#' pen, 'o' brush, '.' untouched.
std::string Figure(CDC& dc, int w, int h)
{
    std::string s;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            COLORREF c = dc.GetPixel(x, y);
            // Any colour other than the three expected ones becomes '?', which appears in no
            // expected picture, so a wrongly mixed colour fails the comparison.
            s += c == kRed ? '#' : c == kBlue ? 'o' : c == kWhite ? '.' : '?';
        }
        s += '\n';
    }
    return s;
}

// Each test gets a fresh white 10 x 8 surface. Draw uses a red pen with the brush it is given, and
// Shown returns the surface as characters, so several Draw calls add up in one picture.
class FigureTest : public testing::Test {
protected:
    FigureTest() : s(k24, 10, 8) { s.Fill(kWhite); }
    void Draw(int width, HBRUSH brush, const std::function<void(CDC&)>& draw, int style = PS_SOLID)
    {
        WithTools(s.dc(), style, width, kRed, brush, [&] { draw(s.dc()); });
    }
    std::string Shown() { return Figure(s.dc(), 10, 8); }
    CBrush blue{kBlue};
    HBRUSH noBrush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    Surface s;
};

TEST_F(FigureTest, RectangleOutlineByPenInteriorByBrushInEitherCornerOrder)
{
    for (int order = 0; order < 2; ++order) {
        s.Fill(kWhite);
        // Right and bottom are excluded: the box (1, 1, 7, 6) paints columns 1 to 6 and rows 1 to
        // 5, and swapping the corners must not move it by a pixel.
        Draw(1, blue.Handle(), [&](CDC& dc) { order ? dc.Rectangle(7, 6, 1, 1) : dc.Rectangle(1, 1, 7, 6); });
        EXPECT_EQ(Shown(), Rows({
                               "..........",
                               ".######...",
                               ".#oooo#...",
                               ".#oooo#...",
                               ".#oooo#...",
                               ".######...",
                               "..........",
                               "..........",
                           }));
    }
}

TEST_F(FigureTest, RectangleWithNullPenFillsTheWholeBoxAndNullBrushLeavesTheInside)
{
    // Without a pen the brush also takes the pixels where the outline would run: columns 1 to 3
    // and rows 1 to 2 for this box.
    Draw(
        1, blue.Handle(), [](CDC& dc) { dc.Rectangle(1, 1, 4, 3); }, PS_NULL);
    Draw(1, noBrush, [](CDC& dc) { dc.Rectangle(5, 2, 9, 7); });
    EXPECT_EQ(Shown(), Rows({
                           "..........",
                           ".ooo......",
                           ".ooo.####.",
                           ".....#..#.",
                           ".....#..#.",
                           ".....#..#.",
                           ".....####.",
                           "..........",
                       }));
}

TEST_F(FigureTest, ThickRectangleFrameIsCentredOnTheOutline)
{
    // The one-pixel outline would run along columns 2 and 8 and rows 2 and 7. A 3-pixel pen adds
    // one pixel on either side, so the frame covers columns 1 to 3 and 7 to 9, and its lowest row,
    // 8, falls off the surface.
    Draw(3, blue.Handle(), [](CDC& dc) { dc.Rectangle(2, 2, 9, 8); });
    EXPECT_EQ(Shown(), Rows({
                           "..........",
                           ".#########",
                           ".#########",
                           ".#########",
                           ".###ooo###",
                           ".###ooo###",
                           ".#########",
                           ".#########",
                       }));
}

TEST_F(FigureTest, EllipseIsInscribedInItsBox)
{
    // The box spans columns 1 to 8 and rows 0 to 7, and the outline touches all four of its sides
    // without crossing them.
    Draw(1, blue.Handle(), [](CDC& dc) { dc.Ellipse(1, 0, 9, 8); });
    EXPECT_EQ(Shown(), Rows({
                           "...####...",
                           "..#oooo#..",
                           ".#oooooo#.",
                           ".#oooooo#.",
                           ".#oooooo#.",
                           ".#oooooo#.",
                           "..#oooo#..",
                           "...####...",
                       }));
}

TEST_F(FigureTest, RoundRectCornersFollowTheCornerEllipse)
{
    // A 4 x 4 corner ellipse gives each corner a quarter of 2 x 2 pixels, which leaves out only
    // the outermost pixel.
    Draw(1, blue.Handle(), [](CDC& dc) { dc.RoundRect(0, 0, 10, 7, 4, 4); });
    EXPECT_EQ(Shown(), Rows({
                           ".########.",
                           "#oooooooo#",
                           "#oooooooo#",
                           "#oooooooo#",
                           "#oooooooo#",
                           "#oooooooo#",
                           ".########.",
                           "..........",
                       }));
}

TEST_F(FigureTest, PolygonPaintsItsVerticesOutlineAndInterior)
{
    const POINT triangle[] = {{1, 1}, {8, 1}, {1, 6}};
    // Vertices are painted themselves, unlike the right and bottom edges of a rectangle: the
    // figure reaches column 8 and row 6.
    Draw(1, blue.Handle(), [&](CDC& dc) { dc.Polygon(triangle, 3); });
    EXPECT_EQ(Shown(), Rows({
                           "..........",
                           ".########.",
                           ".#oooo##..",
                           ".#ooo#....",
                           ".#oo#.....",
                           ".###......",
                           ".#........",
                           "..........",
                       }));
}

TEST_F(FigureTest, TwoPointPolygonIsTheSegmentWithBothEnds)
{
    const POINT diagonal[] = {{7, 1}, {4, 4}};
    // The path out and back must still include both ends, giving 4 pixels, where LineTo over the
    // same points would give 3.
    Draw(1, blue.Handle(), [&](CDC& dc) { dc.Polygon(diagonal, 2); });
    EXPECT_EQ(Shown(), Rows({
                           "..........",
                           ".......#..",
                           "......#...",
                           ".....#....",
                           "....#.....",
                           "..........",
                           "..........",
                           "..........",
                       }));
}

TEST_F(FigureTest, SweptEraserPolygonCoversBothSquaresAndTheirEnds)
{
    // Size 1 eraser moving right by one: the trail is 3 by 2 pixels.
    const POINT hexagon[] = {{1, 2}, {2, 2}, {3, 2}, {3, 3}, {2, 3}, {1, 3}};
    CBrush red(kRed);
    Draw(1, red.Handle(), [&](CDC& dc) { dc.Polygon(hexagon, 6); });
    EXPECT_EQ(Shown(), Rows({
                           "..........",
                           "..........",
                           ".###......",
                           ".###......",
                           "..........",
                           "..........",
                           "..........",
                           "..........",
                       }));
}

TEST_F(FigureTest, LineToLeavesItsEndPointAndThickLinesAreCapped)
{
    // A 3-pixel pen's footprint is the 3 x 3 ellipse, which keeps all nine pixels.
    Draw(1, noBrush, [](CDC& dc) {
        dc.MoveTo(1, 1);
        // Five columns, 1 to 5, are painted and (6, 3) stays white. The position still moves
        // there, so the next call starts and ends at the same point.
        dc.LineTo(6, 3);
        dc.LineTo(6, 3); // zero length paints nothing
    });
    Draw(3, noBrush, [](CDC& dc) {
        // The thick line includes both ends with their caps: points 3 to 6 widened by one pixel
        // give columns 2 to 7 and rows 5 to 7.
        dc.MoveTo(3, 6);
        dc.LineTo(6, 6);
    });
    EXPECT_EQ(Shown(), Rows({
                           "..........",
                           ".##.......",
                           "...##.....",
                           ".....#....",
                           "..........",
                           "..######..",
                           "..######..",
                           "..######..",
                       }));
}

TEST(LineTo, EveryOctantPaintsTheSegmentWithoutItsEndPoint)
{
    const POINT a{10, 10};
    // One shallow and one steep slope for each sign of dx and dy, then the four axis directions
    // and the four exact diagonals, all from the same start.
    const POINT ends[] = {{17, 12}, {12, 17}, {8, 17}, {3, 12}, {3, 8},   {8, 3},  {12, 3}, {17, 8},
                          {17, 10}, {10, 17}, {3, 10}, {10, 3}, {15, 15}, {5, 15}, {5, 5},  {15, 5}};
    for (POINT b : ends) {
        Surface s(k24, 21, 21);
        s.Fill(kWhite);
        WithTools(s.dc(), PS_SOLID, 1, kRed, nullptr, [&] {
            s.dc().MoveTo(a.x, a.y);
            s.dc().LineTo(b.x, b.y);
        });
        int painted = 0;
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 21; ++x)
                painted += s.dc().GetPixel(x, y) == kRed;
        // One pixel for each step along the longer axis, the end left out: to (17, 12) that is 7
        // pixels, columns 10 to 16. A gap or a doubled step would change the count.
        EXPECT_EQ(painted, std::max(std::abs(b.x - a.x), std::abs(b.y - a.y))) << b.x << "," << b.y;
        EXPECT_EQ(s.dc().GetPixel(a.x, a.y), kRed) << b.x << "," << b.y;
        EXPECT_EQ(s.dc().GetPixel(b.x, b.y), kWhite) << b.x << "," << b.y;
    }
}

TEST_F(FigureTest, HugeFiguresAreClippedToTheSurface)
{
    // The box is 2,000,000,000 wide, which fits in 32 bits, but the squares an ellipse needs do
    // not. The surface lies well inside it, so only brush colour shows.
    Draw(1, blue.Handle(), [](CDC& dc) { dc.Ellipse(-1000000000, -1000000000, 1000000000, 1000000000); });
    Draw(1, blue.Handle(), [](CDC& dc) {
        // The line is 4,000,000,000 long, more than a 32-bit integer holds, and stepping through
        // it from its start would take that many steps to cover ten visible pixels.
        dc.MoveTo(-2000000000, 4);
        dc.LineTo(2000000000, 4);
    });
    std::string all = Shown();
    EXPECT_EQ(all, Rows({"oooooooooo", "oooooooooo", "oooooooooo", "oooooooooo", "##########", "oooooooooo",
                         "oooooooooo", "oooooooooo"}));
}

// Each figure with the current pen and brush, partly outside a 13 x 11 surface.
using Drawing = std::function<void(CDC&)>;
// The name goes into failure messages, and the rubber band test also finds the lines by looking
// for "line" in it, so another figure must not have that word in its name.
struct NamedDrawing {
    const char* name;
    Drawing draw;
};

// Chosen for places where a figure may paint a pixel twice or lose one: corners in reverse order,
// parts cut by the surface, an ellipse only two pixels wide, a notch in a polygon and edges that
// cross.
std::vector<NamedDrawing> Drawings()
{
    return {
        {"rectangle", [](CDC& dc) { dc.Rectangle(9, 8, 2, 1); }},
        {"clipped rectangle", [](CDC& dc) { dc.Rectangle(-3, 5, 8, 14); }},
        {"ellipse", [](CDC& dc) { dc.Ellipse(1, 2, 12, 9); }},
        {"thin ellipse", [](CDC& dc) { dc.Ellipse(3, 0, 5, 11); }},
        {"round rect", [](CDC& dc) { dc.RoundRect(12, 10, 0, 1, 7, 5); }},
        {"concave polygon",
         [](CDC& dc) {
             const POINT p[] = {{1, 1}, {11, 2}, {6, 5}, {12, 10}, {0, 9}};
             dc.Polygon(p, 5);
         }},
        {"crossed polygon",
         [](CDC& dc) {
             // The two diagonals meet at (6, 5), a pixel that belongs to both edges but must be
             // painted once. The vertical sides share their end pixels with the diagonals.
             const POINT p[] = {{0, 0}, {12, 10}, {12, 0}, {0, 10}};
             dc.Polygon(p, 4);
         }},
        {"diagonal line",
         [](CDC& dc) {
             dc.MoveTo(11, 1);
             dc.LineTo(2, 8);
         }},
        {"steep line",
         [](CDC& dc) {
             dc.MoveTo(4, -2);
             dc.LineTo(7, 14);
         }},
    };
}

using NotXorCase = std::tuple<PixelFormatCase, int>;

// NOTXOR replaces a pixel d with ~(pen ^ d), so a second identical draw brings d back: for d =
// 0x0F and pen 0x55 the first gives 0xA5 and the second 0x0F. A pixel painted twice within one
// draw would pass here as well; NotXorOnce covers that.
class NotXorRubberBand : public testing::TestWithParam<NotXorCase> {};

TEST_P(NotXorRubberBand, DrawingTwiceRestoresEveryPixel)
{
    const auto& [format, width] = GetParam();
    std::mt19937 rng(1234);
    for (const NamedDrawing& d : Drawings()) {
        for (int fill = 0; fill < 3; ++fill) { // outline only, filled without outline, outline and fill
            Surface s(format, 13, 11);
            // Random contents matter because restoring a plain background could succeed by chance;
            // here each byte has its own value to return to.
            for (std::size_t i = 0; i < s.dib()->byteSize; ++i)
                s.dib()->bits[i] = static_cast<BYTE>(rng());
            const auto before = Bytes(s.dib());
            // The fill without outline needs red, since NOTXOR with an all-ones white leaves
            // pixels alone and the check for a visible change would fail. With an outline the red
            // pen makes the change, so white serves there.
            CBrush brush(fill == 1 ? kRed : kWhite);
            HBRUSH b = fill == 0 ? static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)) : brush.Handle();
            CDC& dc = s.dc();
            dc.SetROP2(R2_NOTXORPEN);
            // Red is never the all-ones value, for which NOTXOR would change nothing.
            WithTools(dc, fill == 1 ? PS_NULL : PS_SOLID, width, kRed, b, [&] { d.draw(dc); });
            const bool isLine = std::string(d.name).find("line") != std::string::npos;
            // A line has no interior, so with the null pen it paints nothing and the check for a
            // visible change does not apply.
            if (!(isLine && fill == 1)) {
                EXPECT_NE(Bytes(s.dib()), before) << d.name << " drew nothing, fill " << fill;
            }
            WithTools(dc, fill == 1 ? PS_NULL : PS_SOLID, width, kRed, b, [&] { d.draw(dc); });
            ASSERT_EQ(Bytes(s.dib()), before) << d.name << ", width " << width << ", fill " << fill;
        }
    }
}

std::string NotXorName(const testing::TestParamInfo<NotXorCase>& info)
{
    return std::string(std::get<0>(info.param).name) + "_width" + std::to_string(std::get<1>(info.param));
}

// Both odd and even widths are covered; an even pen has no middle pixel, so its footprint cannot
// sit evenly on the line.
INSTANTIATE_TEST_SUITE_P(Figures, NotXorRubberBand,
                         testing::Combine(testing::ValuesIn(AllPixelFormats()),
                                          testing::Values(0, 1, 2, 3, 4, 7)),
                         NotXorName);

TEST(NotXorOnce, EveryPixelOfAFigureIsInvertedExactlyOnce)
{
    // On black, one NOTXOR draw leaves ~pen on the outline and ~brush inside; a pixel
    // painted twice would come back black or mixed.
    const COLORREF pen = RGB(0x12, 0x34, 0x56), brush = RGB(0x9A, 0xBC, 0xDE);
    // The bitwise complements, byte by byte: 0x12 becomes 0xED and 0x9A becomes 0x65.
    const COLORREF notPen = RGB(0xED, 0xCB, 0xA9), notBrush = RGB(0x65, 0x43, 0x21);
    for (int width : {1, 2, 3, 5, 8})
        for (const NamedDrawing& d : Drawings()) {
            Surface copy(k24, 13, 11), inverted(k24, 13, 11);
            CBrush b(brush);
            // The plain copy shows where pen and brush belong, and the inverted surface is judged
            // against it, so the test needs no picture of its own for each figure and width.
            WithTools(copy.dc(), PS_SOLID, width, pen, b.Handle(), [&] { d.draw(copy.dc()); });
            inverted.dc().SetROP2(R2_NOTXORPEN);
            WithTools(inverted.dc(), PS_SOLID, width, pen, b.Handle(), [&] { d.draw(inverted.dc()); });
            for (int y = 0; y < 11; ++y)
                for (int x = 0; x < 13; ++x) {
                    COLORREF c = copy.dc().GetPixel(x, y);
                    // Black stands for untouched. It is also what a pixel inverted twice with the
                    // same colour returns to, while one inverted by brush and then pen would hold
                    // pen ^ brush; both differ from the value wanted inside a figure.
                    COLORREF want = c == pen ? notPen : c == brush ? notBrush : kBlack;
                    ASSERT_EQ(inverted.dc().GetPixel(x, y), want)
                        << d.name << " width " << width << " at " << x << "," << y;
                }
        }
}

TEST(FigureSymmetry, SwappedCornersAndReversedLinesPaintTheSamePixels)
{
    for (int width : {1, 2, 3, 6}) {
        // Each call starts from a new white surface, so the two pictures being compared share
        // nothing but the pen width and colours.
        auto paint = [&](const Drawing& d) {
            Surface s(k24, 30, 24);
            s.Fill(kWhite);
            CBrush brush(kBlue);
            WithTools(s.dc(), PS_SOLID, width, kRed, brush.Handle(), [&] { d(s.dc()); });
            return Figure(s.dc(), 30, 24);
        };
        const std::pair<Drawing, Drawing> pairs[] = {
            {[](CDC& dc) { dc.Rectangle(4, 5, 20, 17); }, [](CDC& dc) { dc.Rectangle(20, 17, 4, 5); }},
            {[](CDC& dc) { dc.Ellipse(4, 17, 23, 3); }, [](CDC& dc) { dc.Ellipse(23, 3, 4, 17); }},
            {[](CDC& dc) { dc.RoundRect(3, 3, 25, 19, 7, 7); },
             [](CDC& dc) { dc.RoundRect(25, 19, 3, 3, 7, 7); }},
        };
        for (const auto& [a, b] : pairs)
            EXPECT_EQ(paint(a), paint(b)) << "width " << width;
        // A line of width 1 leaves out its end point, so drawing it backwards leaves out the other
        // end and the two pictures would differ by design.
        if (width > 1) {
            // Thick lines are capped at both ends, so direction does not matter.
            EXPECT_EQ(paint([](CDC& dc) {
                          dc.MoveTo(3, 4);
                          dc.LineTo(24, 15);
                      }),
                      paint([](CDC& dc) {
                          dc.MoveTo(24, 15);
                          dc.LineTo(3, 4);
                      }))
                << "width " << width;
        }
    }
}

TEST(FigureBounds, FiguresStayInsideTheBoxesToolsReport)
{
    // Tools report dirty rectangles from these boxes; nothing may land outside them.
    Surface s(k24, 40, 40);
    // The surface is shared between the checks and cleared at the start of each, so a stray pixel
    // is blamed on the right figure. PtInRect excludes the right and bottom edges, just as the
    // boxes do.
    auto check = [&](const Drawing& d, CRect allowed, const char* name) {
        s.Fill(kWhite);
        CBrush brush(kBlue);
        WithTools(s.dc(), PS_SOLID, 1, kRed, brush.Handle(), [&] { d(s.dc()); });
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                if (s.dc().GetPixel(x, y) != kWhite) {
                    ASSERT_TRUE(allowed.PtInRect(POINT{x, y})) << name << " at " << x << "," << y;
                }
    };
    check([](CDC& dc) { dc.Ellipse(9, 9, 12, 12); }, CRect(9, 9, 12, 12), "3 pixel tip");
    check([](CDC& dc) { dc.Ellipse(6, 6, 14, 14); }, CRect(6, 6, 14, 14), "8 pixel tip");
    const POINT quad[] = {{6, 13}, {13, 6}, {23, 16}, {16, 23}};
    // The vertices span 6 to 23 in both directions and are painted themselves, so the box must end
    // at 24, one past the largest coordinate. The ellipses need no such extra pixel, because their
    // own right and bottom are already excluded.
    check([&](CDC& dc) { dc.Polygon(quad, 4); }, CRect(6, 6, 24, 24), "swept quadrilateral");
}

} // namespace
