/*
 * Checks turns, rotations, tones and automatic cropping against pixels worked out separately in
 * the tests. The parameterised tests take a depth, build a canvas with a fixed seed, fill it with
 * random rows, and compare colours or raw bytes after the command with those before it or with
 * another command's result. Colours come from Pixels and ReadPixel, while Rows also shows bits
 * that no colour reveals. The plain tests build small pictures by hand, where the expected size,
 * colour or rectangle can be calculated.
 */
#include <gtest/gtest.h>

#include "canvas/picture_crop.h"
#include "canvas/picture_rotate.h"
#include "canvas/picture_tones.h"
#include "canvas_fixtures.h"

namespace {

class EveryDepthCommands : public ::testing::TestWithParam<DepthCase> {};

// Odd sizes exercise the partly used last byte of packed rows, the larger one the seams
// between the pieces pixels are moved in; the turned picture keeps depth, masks and
// colour table.
TEST_P(EveryDepthCommands, QuarterTurnsMovePixelsAndFourComeBack)
{
    const DepthCase& d = GetParam();
    std::mt19937 rng(31);
    // The first element names std::pair, from which the bare list after it takes its type.
    for (const auto& [w, h] : {std::pair{13, 6}, {517, 263}}) {
        SCOPED_TRACE(::testing::Message() << w << "x" << h);
        CDIBSectionLiteEx canvas;
        ASSERT_TRUE(MakeCanvas(canvas, d, w, h, rng));
        RandomRows(canvas, rng);
        const std::vector<COLORREF> before = Pixels(canvas);
        for (int quarters : {1, 2, 3}) {
            CDIBSectionLiteEx turned;
            ASSERT_TRUE(canvas.TurnInto(turned, quarters));
            EXPECT_EQ(turned.BitCount(), d.bits);
            EXPECT_EQ(turned.m_info.bmiHeader.biCompression, d.compression);
            ASSERT_EQ(turned.Width(), quarters == 2 ? w : h);
            for (int y = 0; y < turned.Height(); ++y)
                for (int x = 0; x < turned.Width(); ++x) {
                    // Maps a turned pixel back to its origin, with turns counted clockwise. For
                    // 13x6, the new (0, 0) comes from (0, 5), the bottom left, after one turn,
                    // from (12, 5) after two and from (12, 0) after three. The index into before
                    // uses the old width w, not the turned one.
                    const int ox = quarters == 1 ? y : quarters == 2 ? w - 1 - x : w - 1 - y;
                    const int oy = quarters == 1 ? h - 1 - x : quarters == 2 ? h - 1 - y : x;
                    // ASSERT stops at the first wrong pixel; the larger picture has 135,971 that
                    // could each report.
                    ASSERT_EQ(turned.ReadPixel(x, y), before[oy * w + ox])
                        << quarters << ": " << x << "," << y;
                }
        }
        CDIBSectionLiteEx a, b;
        ASSERT_TRUE(canvas.TurnInto(a, 1));
        ASSERT_TRUE(a.TurnInto(b, 3));
        EXPECT_EQ(Pixels(b), before);
    }
}

TEST_P(EveryDepthCommands, RotateByWholeQuartersIsTheLosslessTurn)
{
    const DepthCase& d = GetParam();
    std::mt19937 rng(33);
    CDIBSectionLiteEx canvas;
    ASSERT_TRUE(MakeCanvas(canvas, d, 11, 6, rng));
    RandomRows(canvas, rng);
    // Tenths of a degree clockwise against quarter turns: -900 is the same as 2700, so 3 quarters,
    // and 3600 comes round to 0.
    for (auto [tenths, quarters] :
         {std::pair{900, 1}, {1800, 2}, {2700, 3}, {-900, 3}, {-2700, 1}, {3600, 0}}) {
        CDIBSectionLiteEx rotated, turned;
        // The background should never appear, since a whole quarter leaves no new corners. The
        // depth stays too, unlike at 45 degrees, where an 8-bit picture becomes 24-bit.
        ASSERT_TRUE(RotateInto(canvas, rotated, tenths, RGB(1, 2, 3)));
        ASSERT_TRUE(canvas.TurnInto(turned, quarters));
        EXPECT_EQ(rotated.BitCount(), d.bits);
        EXPECT_EQ(rotated.Width(), turned.Width());
        EXPECT_EQ(Rows(rotated), Rows(turned)) << tenths;
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, EveryDepthCommands, ::testing::ValuesIn(EveryDepth()),
                         [](const auto& info) { return std::string(info.param.name); });

// Paletted pixels take table entries: the whole-program tests cover them.
std::vector<DepthCase> DirectDepths()
{
    std::vector<DepthCase> out;
    for (const DepthCase& d : EveryDepth())
        if (d.bits > 8)
            out.push_back(d);
    return out;
}

class DirectDepthTones : public ::testing::TestWithParam<DepthCase> {};

TEST_P(DirectDepthTones, InvertTwiceRestoresAndGreyIsGrey)
{
    const DepthCase& d = GetParam();
    std::mt19937 rng(32);
    CDIBSectionLiteEx canvas;
    ASSERT_TRUE(MakeCanvas(canvas, d, 9, 5, rng));
    RandomRows(canvas, rng);
    // The bytes are kept beside the colours because inverting twice must also restore bits that
    // ReadPixel does not show.
    const std::vector<BYTE> rows = Rows(canvas);
    const std::vector<COLORREF> before = Pixels(canvas);
    const RECT all{0, 0, 9, 5};
    ToneRect(canvas, all, Tone::Invert);
    for (int i = 0; i < 45; ++i) {
        // Pixels lists row by row, so i % 9 and i / 9 give column and row. In a five-bit channel
        // 30 reads as 247 and its complement 1 as 8, which is 255 - 247.
        const COLORREF c = before[i], now = canvas.ReadPixel(i % 9, i / 9);
        // Five- and ten-bit channels hold the complement exactly as well.
        ASSERT_EQ(now, RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c))) << i;
    }
    ToneRect(canvas, all, Tone::Invert);
    EXPECT_EQ(Rows(canvas), rows) << "bits beside the channels stay";
    ToneRect(canvas, all, Tone::Grey);
    // Sixteen-bit pixels are let off because their channels can differ in width: grey 100 reads
    // back as 99 from five bits but 101 from six.
    for (const COLORREF c : Pixels(canvas))
        ASSERT_TRUE(GetRValue(c) == GetGValue(c) || d.bits == 16) << std::hex << c;
}

INSTANTIATE_TEST_SUITE_P(Depths, DirectDepthTones, ::testing::ValuesIn(DirectDepths()),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain picture turned by 45 degrees: the inside keeps its colour exactly, the
// corners take the background, and the size holds the turned square whole.
TEST(RotateAnyAngle, GrowsToHoldItAndFillsTheCorners)
{
    BITMAPINFOHEADER h = Header(20, 10, 8);
    // RGBQUAD puts blue first, so entry 0 is RGB(200, 0, 0), the colour expected inside the turned
    // picture.
    const RGBQUAD table[2] = {{0, 0, 200, 0}, {255, 255, 255, 0}};
    CDIBSectionLiteEx pic;
    ASSERT_TRUE(pic.CreateFromInfo(&h, table, nullptr));
    CDIBSectionLiteEx out;
    ASSERT_TRUE(RotateInto(pic, out, 450, RGB(0, 255, 0)));
    // The green background is not in the colour table, so the result cannot stay paletted with
    // that table.
    EXPECT_EQ(out.BitCount(), 24);
    EXPECT_EQ(out.Width(), 22); // ceil(30 / sqrt 2)
    EXPECT_EQ(out.Height(), 22);
    EXPECT_EQ(out.ReadPixel(11, 11), RGB(200, 0, 0));
    EXPECT_EQ(out.ReadPixel(0, 0), RGB(0, 255, 0));
    EXPECT_EQ(out.ReadPixel(21, 21), RGB(0, 255, 0));
    // Clockwise: the picture's left end rises towards the top left.
    EXPECT_EQ(out.ReadPixel(5, 5), RGB(200, 0, 0));
    // Together with (5, 5) this fixes the direction. Both lie about 7.8 pixels from the centre,
    // one along the half-length of 10 and the other along the half-height of 5, so a turn the
    // other way would swap their colours.
    EXPECT_EQ(out.ReadPixel(16, 5), RGB(0, 255, 0));

    BITMAPINFOHEADER h32 = Header(8, 8, 32);
    CDIBSectionLiteEx clear;
    ASSERT_TRUE(clear.CreateFromInfo(&h32, nullptr, nullptr));
    clear.m_bAlpha = true;
    // The result still holds the 45-degree picture, so RotateInto must replace its size and depth.
    ASSERT_TRUE(RotateInto(clear, out, 300, RGB(0, 255, 0)));
    EXPECT_TRUE(out.HasAlpha());
    EXPECT_EQ(out.m_pBits[3], 255) << "a new corner of a picture with alpha is transparent";
    // The middle keeps the source's alpha of 0, while new corners get 255: here the higher value
    // is the transparent one.
    EXPECT_EQ(out.m_pBits[out.Stride() * (out.Height() / 2) + 4 * (out.Width() / 2) + 3], 0);
}

TEST(PictureTones, AlphaStaysThroughInvertAndGrey)
{
    BITMAPINFOHEADER h = Header(2, 1, 32);
    CDIBSectionLiteEx pic;
    ASSERT_TRUE(pic.CreateFromInfo(&h, nullptr, nullptr));
    pic.m_bAlpha = true;
    // Bytes run blue, green, red, alpha. The alphas 200 and 0 must come through the inversion
    // unchanged.
    const BYTE pixels[8] = {10, 20, 30, 200, 250, 0, 100, 0};
    std::memcpy(pic.m_pBits, pixels, 8);
    ToneRect(pic, RECT{0, 0, 2, 1}, Tone::Invert);
    const BYTE inverted[8] = {245, 235, 225, 200, 5, 255, 155, 0};
    EXPECT_EQ(std::memcmp(pic.m_pBits, inverted, 8), 0);
    ToneRect(pic, RECT{0, 0, 1, 1}, Tone::Grey);
    // Red is 225, the third byte. The sum is 233,150, and adding 500 before the division rounds it
    // to the nearest, 233.
    const BYTE luma = (299 * 225 + 587 * 235 + 114 * 245 + 500) / 1000;
    EXPECT_EQ(pic.m_pBits[0], luma);
    EXPECT_EQ(pic.m_pBits[2], luma);
    EXPECT_EQ(pic.m_pBits[3], 200);
}

TEST(Autocrop, KeepsWhatDiffersFromTheTopLeftPixel)
{
    struct Case {
        std::vector<std::string> rows;
        RECT kept;
    };
    // Right and bottom lie one past the last kept pixel, so the single pixel at (2, 1) gives {2,
    // 1, 3, 2}. In the third case the corner is the odd one out, so all the other pixels count as
    // different and the box spans the whole picture.
    const Case cases[] = {
        {{"0000", "0000"}, RECT{0, 0, 0, 0}},         // one colour: nothing to keep
        {{"0000", "0010", "0000"}, RECT{2, 1, 3, 2}}, // one pixel
        {{"1000", "0000"}, RECT{0, 0, 4, 2}},         // the corner itself differs from the rest
        {{"0001", "0000", "1000"}, RECT{0, 0, 4, 3}}, // opposite corners
        {{"00000", "01020", "00000", "00000"}, RECT{1, 1, 4, 2}},
    };
    for (const Case& c : cases) {
        const int w = static_cast<int>(c.rows[0].size()), h = static_cast<int>(c.rows.size());
        for (int bits : {1, 24}) {
            BITMAPINFOHEADER header = Header(w, h, bits);
            const RGBQUAD table[2] = {{255, 255, 255, 0}, {0, 0, 0, 0}};
            CDIBSectionLiteEx pic;
            ASSERT_TRUE(pic.CreateFromInfo(&header, table, nullptr));
            // One-bit pictures hold two colours, so 2 is painted as 1. It still differs from the
            // top-left 0, and the expected box does not move.
            std::vector<std::string> rows = c.rows;
            for (auto& r : rows)
                for (char& ch : r)
                    ch = ch == '2' ? '1' : ch;
            PaintPattern(pic, rows, {RGB(255, 255, 255), RGB(0, 0, 0)});
            const RECT r = AutocropRect(pic);
            EXPECT_TRUE(r.left == c.kept.left && r.top == c.kept.top && r.right == c.kept.right &&
                        r.bottom == c.kept.bottom)
                << c.rows[0] << " at " << bits << ": " << r.left << "," << r.top << "," << r.right << ","
                << r.bottom;
        }
    }
}

} // namespace
