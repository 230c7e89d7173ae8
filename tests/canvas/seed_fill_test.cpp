#include <gtest/gtest.h>

#include <deque>

#include "canvas/dib_section_lite_ex.h"
#include "canvas_fixtures.h"

namespace {

// The published algorithm step by step through ReadPixel and WritePixel, with a
// stack that never drops a segment: the oracle for the fast fill.
void ReferenceSeedFill(CDIBSectionLiteEx& c, int x, int y, COLORREF old, COLORREF fill)
{
    // A span xl..xr in row y whose neighbour row y + dy is still to be scanned; dy is 1 for down
    // and -1 for up.
    struct Seg {
        int y, xl, xr, dy;
    };
    const int W = c.Width(), H = c.Height();
    // The canvas must also read the stored fill back as something other than old. If it does not,
    // written pixels still count as unfilled and the overhang pushes can go back and forth without
    // end.
    if (old == fill || x < 0 || y < 0 || x >= W || y >= H)
        return;
    std::vector<Seg> stack;
    auto push = [&](int sy, int xl, int xr, int dy) {
        if (sy + dy >= 0 && sy + dy < H)
            stack.push_back({sy, xl, xr, dy});
    };
    push(y, x, x, 1);
    // Last in, first out: this entry makes the seed's own row the first one scanned. Its row y + 1
    // may lie just past the canvas, but only y + 1 - 1 = y is read, and that was checked above.
    stack.push_back({y + 1, x, x, -1});
    while (!stack.empty()) {
        const Seg s = stack.back();
        stack.pop_back();
        const int x1 = s.xl, x2 = s.xr, dy = s.dy;
        y = s.y + dy;
        int l;
        for (x = x1; x >= 0 && c.ReadPixel(x, y) == old; --x)
            c.WritePixel(x, y, fill);
        // The pixel at x1 was not old, so there is no run to push and l has no value yet; the
        // search after the label sets it.
        if (x >= x1)
            goto skip;
        l = x + 1;
        // The run reaches further left than the span it came from, so the row behind may be open
        // there. A span 3..5 that finds the run 1..8 sends 1..2 back here, 6..8 back below, and
        // 1..8 onward.
        if (l < x1)
            push(y, l, x1 - 1, -dy);
        x = x1 + 1;
        do {
            for (; x <= W - 1 && c.ReadPixel(x, y) == old; ++x)
                c.WritePixel(x, y, fill);
            push(y, l, x - 1, dy);
            if (x > x2 + 1)
                push(y, x2 + 1, x - 1, -dy);
        skip:
            // Steps over pixels that are not old until the next run under the same parent span.
            // Past x2 nothing adjoins the span, so the scan of this row ends.
            for (++x; x <= x2 && c.ReadPixel(x, y) != old; ++x) {
            }
            l = x;
        } while (x <= x2);
    }
}

// Every pixel 4-connected to the seed through pixels of the seed's colour.
std::vector<bool> ConnectedArea(const CDIBSectionLiteEx& c, int sx, int sy)
{
    return NearArea(c, sx, sy, 0);
}

// Turns the canvas into strings, top row first, with each pixel as its index in colors. A colour
// not listed becomes '?', so a stray value shows up in the comparison. One digit per pixel limits
// the list to ten colours.
std::vector<std::string> Grid(const CDIBSectionLiteEx& c, const std::vector<COLORREF>& colors)
{
    std::vector<std::string> rows;
    for (int y = 0; y < c.Height(); ++y) {
        std::string row;
        for (int x = 0; x < c.Width(); ++x) {
            const auto it = std::find(colors.begin(), colors.end(), c.ReadPixel(x, y));
            row += it == colors.end() ? '?' : static_cast<char>('0' + (it - colors.begin()));
        }
        rows.push_back(row);
    }
    return rows;
}

const std::vector<COLORREF> kInk = {RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 0, 0)};

// The width comes from the first string alone, so rows must not be empty and its strings must be
// equally long.
void Canvas24(CDIBSectionLiteEx& c, const std::vector<std::string>& rows)
{
    const BITMAPINFOHEADER h = Header(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), 24);
    c.CreateFromInfo(&h, nullptr, nullptr);
    PaintPattern(c, rows, kInk);
}

TEST(FloodFill, FourConnectedAroundHolesIntoPocketsNotThroughDiagonalGaps)
{
    CDIBSectionLiteEx c;
    Canvas24(c, {
                    "0000000100",
                    "0111110100",
                    "0100010100",
                    "0101010100",
                    "0100010010",
                    "0110110111",
                    "0000000100",
                    "1111111100",
                    "0000000000",
                });
    // The columns right of the wall and the bottom row stay 0: column 7 closes rows 0 to 3, (8, 4)
    // takes over in row 4, and rows 5 to 7 complete the barrier.
    c.FloodFill(0, 0, kInk[2]);
    // Round the ring and into it through its bottom gap, round the island inside,
    // to (7, 4) but not on through the diagonal gap to (8, 3).
    EXPECT_EQ(Grid(c, kInk), (std::vector<std::string>{
                                 "2222222100",
                                 "2111112100",
                                 "2122212100",
                                 "2121212100",
                                 "2122212210",
                                 "2112112111",
                                 "2222222100",
                                 "1111111100",
                                 "0000000000",
                             }));
}

TEST(FloodFill, DoesNothingOnTheSameColourOrOutside)
{
    CDIBSectionLiteEx c;
    Canvas24(c, {"010", "000"});
    const std::vector<BYTE> before = Rows(c);
    c.FloodFill(0, 0, kInk[0]);
    c.FloodFill(-1, 0, kInk[2]);
    c.FloodFill(3, 0, kInk[2]);
    c.FloodFill(0, 2, kInk[2]);
    // No pixel reads as a colour with a top byte, not even one whose low bytes match.
    c.SeedFill(0, 0, kInk[0] | 0x01000000, kInk[2]);
    // As numbers old and fill differ, but without the top byte they are equal. Matching on the low
    // bytes alone would start a fill that changes nothing.
    c.SeedFill(0, 0, kInk[0] | 0x01000000, kInk[0]);
    EXPECT_EQ(Rows(c), before);
    CDIBSectionLiteEx empty;
    empty.FloodFill(0, 0, kInk[2]);
}

TEST(FloodFill, PlainCanvasIsFilledWhole)
{
    CDIBSectionLiteEx c;
    const BITMAPINFOHEADER h = Header(37, 23, 24);
    ASSERT_TRUE(c.CreateFromInfo(&h, nullptr, nullptr));
    c.FloodFill(20, 11, RGB(1, 2, 3));
    for (COLORREF p : Pixels(c))
        ASSERT_EQ(p, RGB(1, 2, 3));
    // The row padding is no picture.
    EXPECT_EQ(c.m_pBits[37 * 3], 0);
}

TEST(SeedFill, SeedOfAnotherColourFillsWhatTheAlgorithmReachesFromIt)
{
    // The seed is no old-coloured pixel, yet the algorithm looks at the row below it.
    const std::vector<std::string> rows = {"000", "010", "000", "111", "000"};
    CDIBSectionLiteEx fast, slow;
    Canvas24(fast, rows);
    Canvas24(slow, rows);
    // Row 1 gives nothing at x = 1, which is black. Row 2 is then filled from 0 to 2, and its
    // overhangs lead back up through (0, 1) and (2, 1) to row 0. The black row 3 keeps row 4
    // white.
    fast.SeedFill(1, 1, kInk[0], kInk[2]);
    ReferenceSeedFill(slow, 1, 1, kInk[0], kInk[2]);
    EXPECT_EQ(Grid(fast, kInk), Grid(slow, kInk));
    EXPECT_EQ(Grid(fast, kInk)[2], "222");
}

// Once beyond 32767 pixels or 1000 pending segments the old fill lost pixels.
TEST(FloodFill, CompleteOnWideCanvasesAndRaggedAreas)
{
    CDIBSectionLiteEx wide;
    const BITMAPINFOHEADER hw = Header(40000, 3, 24);
    ASSERT_TRUE(wide.CreateFromInfo(&hw, nullptr, nullptr));
    wide.WritePixel(39000, 0, kInk[0]);
    wide.WritePixel(39000, 1, kInk[0]);
    wide.FloodFill(39999, 0, kInk[2]); // round the wall through row 2
    EXPECT_EQ(wide.ReadPixel(0, 0), kInk[2]);
    EXPECT_EQ(wide.ReadPixel(38999, 1), kInk[2]);
    EXPECT_EQ(wide.ReadPixel(39000, 1), kInk[0]);

    const unsigned seed = 20240601;
    std::mt19937 rng(seed);
    CDIBSectionLiteEx noise;
    const BITMAPINFOHEADER hn = Header(700, 500, 24);
    ASSERT_TRUE(noise.CreateFromInfo(&hn, nullptr, nullptr));
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 700; ++x)
            noise.WritePixel(x, y, rng() % 100 < 30 ? kInk[1] : kInk[0]);
    // The seed may have been drawn as a wall; setting it open makes the fill start in the open
    // colour.
    noise.WritePixel(350, 250, kInk[0]);
    const std::vector<bool> area = ConnectedArea(noise, 350, 250);
    const std::vector<COLORREF> before = Pixels(noise);
    noise.FloodFill(350, 250, kInk[2]);
    const std::vector<COLORREF> after = Pixels(noise);
    std::size_t filled = 0;
    for (std::size_t i = 0; i < area.size(); ++i) {
        ASSERT_EQ(after[i], area[i] ? kInk[2] : before[i]) << "pixel " << i << ", seed " << seed;
        filled += area[i];
    }
    // Guards the test itself: a seed shut into a small pocket would pass the loop above while
    // testing almost nothing.
    EXPECT_GT(filled, area.size() / 2); // one huge ragged region
}

// Long runs, as on plain or lightly walled canvases, are scanned and written in blocks
// of pixels: runs of every length and offset, up to both row ends, and areas already of
// the new colour that the fill passes over.
TEST(FloodFill, LongRunsChangeExactlyThePixelsTheAlgorithmChanges)
{
    const unsigned seed = 7031;
    std::mt19937 rng(seed);
    for (int walls : {1, 4, 12}) {
        CDIBSectionLiteEx fast;
        const BITMAPINFOHEADER h = Header(203, 61, 24);
        ASSERT_TRUE(fast.CreateFromInfo(&h, nullptr, nullptr));
        for (int y = 0; y < 61; ++y)
            for (int x = 0; x < 203; ++x) {
                // One draw decides all three colours: with walls = 4, values 0 to 3 are black, 4
                // to 19 red and the other 80 percent white.
                const unsigned r = rng() % 100;
                fast.WritePixel(x, y,
                                r < static_cast<unsigned>(walls) ? kInk[1]
                                : r < 20                         ? kInk[2]
                                                                 : kInk[0]);
            }
        for (POINT seedPoint : {POINT{101, 30}, POINT{0, 0}, POINT{202, 60}, POINT{9, 59}}) {
            CDIBSectionLiteEx slow;
            // Each seed point continues on the canvas the previous fill left, so the copy is
            // renewed every time.
            ASSERT_TRUE(slow.CopyFrom(fast));
            const COLORREF old = slow.ReadPixel(seedPoint.x, seedPoint.y);
            // Always differs from old, since the reference returns at once when the two are equal.
            const COLORREF fill = old == kInk[2] ? kInk[0] : kInk[2];
            fast.FloodFill(seedPoint.x, seedPoint.y, fill);
            ReferenceSeedFill(slow, seedPoint.x, seedPoint.y, old, fill);
            ASSERT_EQ(Rows(fast), Rows(slow))
                << walls << " % walls, seed point " << seedPoint.x << "," << seedPoint.y << ", rng " << seed;
        }
    }
}

TEST(FloodFill, EndsWhenTheStoredColourReadsAsTheOldOne)
{
    // Two entries of one colour: filling with a colour nearest to either is no change.
    DIBINFO info{};
    info.bmiHeader = Header(6, 4, 1);
    info.bmiColors[0] = RGBQUAD{0, 0, 255, 0};
    info.bmiColors[1] = RGBQUAD{0, 0, 255, 0};
    CDIBSectionLiteEx pal;
    ASSERT_TRUE(pal.CreateFromInfo(&info, nullptr));
    // RGBQUAD lists blue first, so both entries are pure red. The request differs from the 255 the
    // seed reads as, yet whatever entry is stored reads as 255 again, so a fill that waits for
    // pixels to change would not end.
    pal.FloodFill(2, 2, RGB(250, 0, 0));
    EXPECT_EQ(Rows(pal), std::vector<BYTE>(pal.RowBytes(), 0));

    // 5-5-5 holds 247 but not 246, which is stored as 247 again.
    CDIBSectionLiteEx rgb16;
    const BITMAPINFOHEADER h16 = Header(5, 3, 16);
    ASSERT_TRUE(rgb16.CreateFromInfo(&h16, nullptr, nullptr));
    // 247 is level 30 of 31 (30 * 255 / 31 is about 246.8), and 246 falls on the same level.
    rgb16.FloodFill(0, 0, RGB(247, 0, 0));
    ASSERT_EQ(rgb16.ReadPixel(4, 2), RGB(247, 0, 0));
    rgb16.FloodFill(0, 0, RGB(246, 0, 0));
    EXPECT_EQ(rgb16.ReadPixel(4, 2), RGB(247, 0, 0));

    // The top byte of a colour value is never stored.
    CDIBSectionLiteEx rgb24;
    Canvas24(rgb24, {"00", "00"});
    rgb24.FloodFill(0, 0, kInk[0] | 0x01000000);
    EXPECT_EQ(rgb24.ReadPixel(1, 1), kInk[0]);
}

TEST(FloodFill, EntriesOfTheSameColourAreOneArea)
{
    DIBINFO info{};
    info.bmiHeader = Header(4, 1, 8);
    info.bmiHeader.biClrUsed = 3;
    info.bmiColors[0] = RGBQUAD{9, 9, 9, 0};
    info.bmiColors[1] = RGBQUAD{9, 9, 9, 0};
    info.bmiColors[2] = RGBQUAD{0, 0, 255, 0};
    const BYTE row[4] = {0, 1, 0, 2};
    CDIBSectionLiteEx c;
    ASSERT_TRUE(c.CreateFromInfo(&info, row));
    // Pixels must be compared by colour, not by index. By index the 1 in the second place would be
    // a wall and the third pixel would stay 0.
    c.FloodFill(0, 0, RGB(255, 0, 0));
    EXPECT_EQ(c.m_pBits[0], 2);
    EXPECT_EQ(c.m_pBits[1], 2);
    EXPECT_EQ(c.m_pBits[2], 2);
}

class EveryDepthFill : public ::testing::TestWithParam<DepthCase> {};

TEST_P(EveryDepthFill, ChangesExactlyThePixelsTheAlgorithmChanges)
{
    const DepthCase& d = GetParam();
    const unsigned seed = 99;
    std::mt19937 rng(seed);
    CDIBSectionLiteEx fast;
    ASSERT_TRUE(MakeCanvas(fast, d, 61, 47, rng));
    // Black walls on white, and a colour the depth holds exactly to fill with.
    const COLORREF white = RGB(255, 255, 255), black = 0;
    for (int y = 0; y < 47; ++y)
        for (int x = 0; x < 61; ++x)
            fast.WritePixel(x, y, rng() % 100 < 35 ? black : white);
    const COLORREF fill = d.bits <= 8 ? RgbQuadToColor(fast.m_info.bmiColors[1]) : RGB(255, 0, 255);
    for (POINT seedPoint : {POINT{30, 23}, POINT{0, 0}, POINT{60, 46}, POINT{5, 40}}) {
        CDIBSectionLiteEx slow;
        ASSERT_TRUE(slow.CopyFrom(fast));
        // A later seed may lie in an area already filled; old then equals fill, and both fills
        // must leave the canvas alone.
        fast.FloodFill(seedPoint.x, seedPoint.y, fill);
        ReferenceSeedFill(slow, seedPoint.x, seedPoint.y, slow.ReadPixel(seedPoint.x, seedPoint.y), fill);
        ASSERT_EQ(Rows(fast), Rows(slow))
            << "seed point " << seedPoint.x << "," << seedPoint.y << ", rng " << seed;
    }
}

// The depth's name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Canvas, EveryDepthFill, ::testing::ValuesIn(EveryDepth()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
