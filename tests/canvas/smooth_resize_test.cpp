/*
 * Runs SmoothResizeInto on pictures of a few pixels, small enough to work each result out by hand.
 * For the averaging and interpolation cases, grey levels go in through Greys and come back through
 * GreysOf as rows of numbers, so a failure prints whole pictures as levels. The other tests fill
 * the pixels themselves, to see how transparency weighs on colour and how a paletted source is
 * read through its colour table.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "canvas/smooth_resize.h"
#include "canvas_fixtures.h"

namespace {

// A 24-bit picture from rows of grey levels.
void Greys(CDIBSectionLiteEx& pic, const std::vector<std::vector<int>>& rows)
{
    // The first row sets the width, so there must be at least one row and all must be equally
    // long.
    BITMAPINFOHEADER h = Header(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), 24);
    EXPECT_TRUE(pic.CreateFromInfo(&h, nullptr, nullptr));
    for (int y = 0; y < pic.Height(); ++y)
        for (int x = 0; x < pic.Width(); ++x) {
            const int v = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            pic.WritePixel(x, y, RGB(v, v, v));
        }
}

std::vector<std::vector<int>> GreysOf(const CDIBSectionLiteEx& pic)
{
    std::vector<std::vector<int>> out(static_cast<std::size_t>(pic.Height()));
    for (int y = 0; y < pic.Height(); ++y)
        for (int x = 0; x < pic.Width(); ++x)
            out[static_cast<std::size_t>(y)].push_back(GetRValue(pic.ReadPixel(x, y)));
    // Red alone stands for the level, since Greys writes the same value to all three channels.
    return out;
}

TEST(SmoothResize, ShrinksByAreaAverageAndGrowsBilinearly)
{
    struct Case {
        const char* what;
        std::vector<std::vector<int>> from;
        int width, height;
        std::vector<std::vector<int>> expected;
    };
    // In the first case (0 + 10 + 20 + 30) / 4 is 15, and 601 / 4 is 150.25, kept as 150.
    const Case cases[] = {
        {"halves: the average of each 2 x 2 block",
         {{0, 10, 200, 201}, {20, 30, 100, 100}},
         2,
         1,
         {{15, 150}}},
        {"a third: nine pixels in one", {{9, 0, 0}, {0, 0, 0}, {0, 0, 90}}, 1, 1, {{11}}},
        // Three into two: the middle pixel is shared half and half.
        {"three into two", {{30, 60, 90}}, 2, 1, {{40, 80}}},
        // Pixel centres of the new row at -0.25, 0.25, 0.75 and 1.25 old pixels.
        {"doubled", {{0, 100}}, 4, 1, {{0, 25, 75, 100}}},
        {"grown one way, shrunk the other", {{0, 100}, {100, 200}}, 4, 1, {{50, 75, 125, 150}}},
    };
    for (const Case& c : cases) {
        CDIBSectionLiteEx from;
        Greys(from, c.from);
        CDIBSectionLiteEx to;
        ASSERT_TRUE(SmoothResizeInto(from, to, c.width, c.height)) << c.what;
        EXPECT_EQ(to.BitCount(), 24);
        EXPECT_EQ(GreysOf(to), c.expected) << c.what;
    }
}

TEST(SmoothResize, TransparentPixelsLendNoColour)
{
    BITMAPINFOHEADER h = Header(2, 1, 32);
    CDIBSectionLiteEx pic;
    ASSERT_TRUE(pic.CreateFromInfo(&h, nullptr, nullptr));
    pic.m_bAlpha = true;
    const BYTE pixels[8] = {0, 0, 200, 0, 255, 255, 255, 255}; // opaque red, clear white
    std::memcpy(pic.m_pBits, pixels, 8);
    CDIBSectionLiteEx out;
    ASSERT_TRUE(SmoothResizeInto(pic, out, 1, 1));
    EXPECT_TRUE(out.HasAlpha());
    // Colour is weighted by opacity: 200 from the opaque pixel and nothing from the clear one. A
    // plain average with the white would give about 227.
    EXPECT_EQ(out.m_pBits[2], 200);
    EXPECT_EQ(out.m_pBits[0], 0);
    // The fourth byte holds transparency, so 255 minus it is the opacity: half of 255 is 127.5,
    // rounded up to 128.
    EXPECT_EQ(255 - out.m_pBits[3], 128) << "half covered";
}

TEST(SmoothResize, PalettedPicturesGiveTheirColours)
{
    std::mt19937 rng(5);
    CDIBSectionLiteEx pic;
    ASSERT_TRUE(MakeCanvas(pic, EveryDepth()[2], 6, 4, rng)); // 4 bits
    RandomRows(pic, rng);
    CDIBSectionLiteEx same;
    ASSERT_TRUE(SmoothResizeInto(pic, same, 6, 4));
    EXPECT_EQ(Pixels(same), Pixels(pic));
}

} // namespace
