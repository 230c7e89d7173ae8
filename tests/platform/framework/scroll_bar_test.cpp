// The scroll bar's look at the whole UI scales: a bar `scale` times the size is the bar
// at 1 enlarged pixel for pixel, so its edges and arrow heads grow with the dialog's
// text and the heads stay centred in their boxes.
#include "platform/framework/scroll_bar.h"

#include "platform/gdi/gdi_test_support.h"

namespace {
const PixelFormatCase kRgb32 = {"bpp32", 32, BI_RGB, {}};

struct Ink {
    CRect box; // empty when there is none
    int count = 0;
};

Ink BlackIn(CDC& dc, const CRect& area)
{
    Ink ink;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (dc.GetPixel(x, y) == RGB(0, 0, 0)) {
                ++ink.count;
                CRect p(x, y, x + 1, y + 1);
                if (ink.box.IsRectEmpty())
                    ink.box = p;
                else
                    ink.box.UnionRect(ink.box, p);
            }
    return ink;
}

class ScrollBarLook : public ::testing::TestWithParam<std::tuple<bool, int>> {};
} // namespace

TEST_P(ScrollBarLook, IsTheLookAtOneEnlargedWithHeadsCentredInTheirBoxes)
{
    // Plain names, not structured bindings, which clang 14 cannot capture in a lambda.
    const bool horizontal = std::get<0>(GetParam());
    const int s = std::get<1>(GetParam());
    // 16 x 100 layout pixels: arrow boxes of 16, a track of 68 and a thumb of half of it
    // halfway down, all whole numbers at every scale.
    const int thick = SB_THICKNESS, length = 100;
    auto barOf = [&](int scale) {
        return horizontal ? CRect(0, 0, length * scale, thick * scale)
                          : CRect(0, 0, thick * scale, length * scale);
    };
    Surface one(kRgb32, barOf(1).Width(), barOf(1).Height());
    Surface big(kRgb32, barOf(s).Width(), barOf(s).Height());
    ScrollBar(barOf(1), horizontal, 4, 2, 1).Paint(&one.dc());
    const ScrollBar scaled(barOf(s), horizontal, 4, 2, 1, s);
    scaled.Paint(&big.dc());

    int differ = 0;
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            differ += big.dc().GetPixel(x, y) != one.dc().GetPixel(x / s, y / s);
    EXPECT_EQ(differ, 0) << "pixels that are not the bar at 1 enlarged";

    // The heads: 7 x 4 layout pixels, pointing along the bar, placed alike in both boxes.
    const int box = thick * s;
    const CRect first(0, 0, box, box);
    const CRect last = horizontal ? CRect(length * s - box, 0, length * s, box)
                                  : CRect(0, length * s - box, box, length * s);
    for (const CRect& arrow : {first, last}) {
        const Ink ink = BlackIn(big.dc(), arrow);
        EXPECT_EQ(ink.box.Width(), (horizontal ? 4 : 7) * s);
        EXPECT_EQ(ink.box.Height(), (horizontal ? 7 : 4) * s);
        EXPECT_EQ(ink.count, 16 * s * s) << "1 + 3 + 5 + 7 pixels at 1";
        // Centred as at 1: the head's middle within half a layout pixel of the box's
        // (twice the distances, so half pixels count).
        const int dx = ink.box.left + ink.box.right - arrow.left - arrow.right;
        const int dy = ink.box.top + ink.box.bottom - arrow.top - arrow.bottom;
        EXPECT_LE(std::abs(dx), s);
        EXPECT_LE(std::abs(dy), s);
    }
}

TEST(ScrollBarThumb, ShortestGrowsWithTheScale)
{
    for (int s : {1, 2, 3}) {
        // A page of one in a million would give a thumb of nothing.
        const ScrollBar bar(CRect(0, 0, SB_THICKNESS * s, 200 * s), false, 1000000, 1, 0, s);
        EXPECT_EQ(bar.ThumbRect().Height(), 8 * s) << "scale " << s;
        EXPECT_EQ(bar.HitTest(CPoint(2, SB_THICKNESS * s + 8 * s - 1)), ScrollBar::Part::Thumb);
        EXPECT_EQ(bar.HitTest(CPoint(2, SB_THICKNESS * s + 8 * s)), ScrollBar::Part::PageForward);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, ScrollBarLook,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(1, 2, 3)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "Horizontal" : "Vertical") + "At" +
                                    std::to_string(std::get<1>(info.param));
                         });
