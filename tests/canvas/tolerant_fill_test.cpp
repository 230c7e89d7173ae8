// The fill with a tolerance: the area is every pixel 4-connected to the tapped one
// through pixels whose channels all lie within the tolerance of the tapped pixel's.
#include <gtest/gtest.h>

#include "canvas/dib_section_lite_ex.h"
#include "canvas_fixtures.h"

namespace {

// Grey levels along one row, tapped at the left end.
TEST(TolerantFill, TakesTheLevelsWithinTheToleranceOfTheTappedPixel)
{
    struct Case {
        int tolerance;
        const char* filled; // 'x' where the fill reaches
    };
    // The 96 is within 4 but is reached only through the 110; the last two only past the 160.
    const BYTE levels[] = {100, 104, 110, 96, 125, 160, 130, 100};
    const Case cases[] = {
        {0, "x......."},  {4, "xx......"},  {10, "xxxx...."},
        {25, "xxxxx..."}, {30, "xxxxx..."}, {60, "xxxxxxxx"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.tolerance);
        CDIBSectionLiteEx c;
        const BITMAPINFOHEADER h = Header(8, 1, 24);
        ASSERT_TRUE(c.CreateFromInfo(&h, nullptr, nullptr));
        for (int x = 0; x < 8; ++x)
            c.WritePixel(x, 0, RGB(levels[x], levels[x], 50));
        c.FloodFill(0, 0, RGB(255, 0, 0), k.tolerance);
        std::string got;
        for (int x = 0; x < 8; ++x)
            got += c.ReadPixel(x, 0) == RGB(255, 0, 0) ? 'x' : '.';
        EXPECT_EQ(got, k.filled);
    }
}

TEST(TolerantFill, FourConnectedOnlyAndCompleteWhenTheNewColourIsNearTheOld)
{
    CDIBSectionLiteEx c;
    const BITMAPINFOHEADER h = Header(4, 3, 24);
    ASSERT_TRUE(c.CreateFromInfo(&h, nullptr, nullptr));
    const COLORREF light = RGB(200, 200, 200), lighter = RGB(210, 205, 200), dark = RGB(0, 0, 0);
    // The lower right pocket touches the rest only at a corner.
    const COLORREF rows[3][4] = {
        {light, lighter, light, dark}, {lighter, light, dark, lighter}, {dark, dark, lighter, light}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            c.WritePixel(x, y, rows[y][x]);
    // The new colour is itself within reach of the tapped one.
    const COLORREF paint = RGB(205, 201, 199);
    c.FloodFill(0, 0, paint, 20);
    const std::vector<std::string> expect = {"xxx.", "xx..", "...."};
    for (int y = 0; y < 3; ++y) {
        std::string got;
        for (int x = 0; x < 4; ++x)
            got += c.ReadPixel(x, y) == paint ? 'x' : '.';
        EXPECT_EQ(got, expect[y]) << "row " << y;
    }
    EXPECT_EQ(c.ReadPixel(3, 1), lighter);
    EXPECT_EQ(c.ReadPixel(3, 2), light);
}

TEST(TolerantFill, TransparencyCountsAsAChannel)
{
    CDIBSectionLiteEx c;
    const BITMAPINFOHEADER h = Header(3, 1, 32);
    ASSERT_TRUE(c.CreateFromInfo(&h, nullptr, nullptr));
    c.m_bAlpha = true;
    // One colour; the transparency bytes 10, 30 and 120.
    const BYTE transparency[] = {10, 30, 120};
    for (int x = 0; x < 3; ++x) {
        BYTE* p = c.m_pBits + 4 * x;
        p[0] = p[1] = p[2] = 90;
        p[3] = transparency[x];
    }
    c.FloodFill(0, 0, RGB(1, 2, 3), 25);
    EXPECT_EQ(c.m_pBits[3], 0);
    EXPECT_EQ(c.m_pBits[7], 0);
    EXPECT_EQ(c.m_pBits[11], 120) << "too far in transparency";
    EXPECT_EQ(c.m_pBits[8], 90);
}

class EveryDepthTolerantFill : public ::testing::TestWithParam<DepthCase> {};

// Noisy pictures of nearby colours at each depth, against the oracle; every changed
// pixel is announced first.
TEST_P(EveryDepthTolerantFill, FillsExactlyTheNearArea)
{
    const DepthCase& d = GetParam();
    const unsigned seed = 4242;
    std::mt19937 rng(seed);
    CDIBSectionLiteEx c;
    ASSERT_TRUE(MakeCanvas(c, d, 53, 41, rng));
    if (d.bits <= 8) {
        // Entries near each other besides the black and white ends.
        const int n = 1 << d.bits;
        for (int i = 1; i < n - 1; ++i) {
            const BYTE v = static_cast<BYTE>(90 + rng() % 80);
            c.m_info.bmiColors[i] = RGBQUAD{v, static_cast<BYTE>(v + rng() % 20), static_cast<BYTE>(v), 0};
        }
        RandomRows(c, rng);
    } else {
        for (int y = 0; y < 41; ++y)
            for (int x = 0; x < 53; ++x) {
                const int v = 60 + static_cast<int>(rng() % 120);
                c.WritePixel(x, y, rng() % 100 < 10 ? RGB(0, 0, 0) : RGB(v, v + rng() % 30, 255 - v));
            }
    }
    for (int tolerance : {16, 40, 100}) {
        for (POINT s : {POINT{26, 20}, POINT{0, 0}, POINT{52, 40}}) {
            SCOPED_TRACE(std::to_string(tolerance) + " at " + std::to_string(s.x) + "," +
                         std::to_string(s.y));
            CDIBSectionLiteEx pic;
            ASSERT_TRUE(pic.CopyFrom(c));
            const std::vector<bool> area = NearArea(pic, s.x, s.y, tolerance);
            const std::vector<COLORREF> before = Pixels(pic);
            std::vector<bool> told(area.size(), false);
            // The colour of the tapped pixel shifted a little: near the old one.
            const COLORREF paint =
                d.bits <= 8 ? RgbQuadToColor(pic.m_info.bmiColors[1]) : (pic.ReadPixel(s.x, s.y) ^ 0x000808);
            pic.FloodFill(s.x, s.y, paint, tolerance, [&](const RECT& run) {
                for (LONG y = run.top; y < run.bottom; ++y)
                    for (LONG x = run.left; x < run.right; ++x)
                        told[static_cast<std::size_t>(y) * 53 + x] = true;
            });
            const std::vector<COLORREF> after = Pixels(pic);
            const COLORREF stored = after[static_cast<std::size_t>(s.y) * 53 + s.x];
            for (std::size_t i = 0; i < area.size(); ++i) {
                ASSERT_EQ(after[i], area[i] ? stored : before[i]) << "pixel " << i << ", rng " << seed;
                ASSERT_EQ(told[i], area[i]) << "pixel " << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Canvas, EveryDepthTolerantFill, ::testing::ValuesIn(EveryDepth()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
