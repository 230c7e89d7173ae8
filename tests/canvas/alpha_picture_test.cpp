// Pictures with transparency: what drawing, filling, the whole-picture commands, the
// zoomed-out view and the checkerboard do with the transparency byte.
#include <gtest/gtest.h>

#include "canvas/alpha_dib.h"
#include "canvas/checker_board.h"
#include "canvas/packed_dib.h"
#include "canvas/reduced_picture.h"
#include "canvas/surface_dc.h"
#include "canvas/transparency.h"
#include "canvas_fixtures.h"
#include "support/temp_dir.h"

namespace {

// A 32-bit picture with alpha whose pixels are all `color` at transparency `t`.
void MakeAlpha(CDIBSectionLiteEx& pic, int w, int h, COLORREF color, BYTE t)
{
    // RowBytes() is the whole buffer's size, and 32-bit rows have no padding, so stepping by four
    // visits each pixel once. A failed ASSERT leaves only this helper: the calling test would go
    // on with a picture that was not made.
    const BITMAPINFOHEADER header = Header(w, h, 32);
    ASSERT_TRUE(pic.CreateFromInfo(&header, nullptr, nullptr));
    pic.m_bAlpha = true;
    for (std::size_t i = 0; i < pic.RowBytes(); i += 4) {
        pic.m_pBits[i] = GetBValue(color);
        pic.m_pBits[i + 1] = GetGValue(color);
        pic.m_pBits[i + 2] = GetRValue(color);
        pic.m_pBits[i + 3] = t;
    }
}

// A reference into the picture's own buffer, so that a test can set this byte alone; WritePixel
// would make the pixel opaque. It must not be kept across a call that gives the picture another
// buffer.
BYTE& Transparency(CDIBSectionLite& pic, int x, int y)
{
    return pic.m_pBits[pic.Stride() * static_cast<std::size_t>(pic.Height() - 1 - y) + 4 * x + 3];
}

// The whole pixel as one little-endian word, 0xTTRRGGBB with TT the transparency: opaque red is
// 0x00FF0000.
DWORD Raw(const CDIBSectionLite& pic, int x, int y)
{
    DWORD v;
    std::memcpy(&v, pic.m_pBits + pic.Stride() * static_cast<std::size_t>(pic.Height() - 1 - y) + 4 * x, 4);
    return v;
}

} // namespace

TEST(AlphaPicture, DrawingPaintsOpaqueAndLeavesTheRestTransparent)
{
    CDIBSectionLiteEx pic;
    MakeAlpha(pic, 6, 4, RGB(0, 0, 0), 255);
    {
        CDC* dc = pic.GetDrawingDC();
        ASSERT_NE(dc, nullptr);
        CBrush red;
        red.CreateSolidBrush(RGB(255, 0, 0));
        // Right and bottom are exclusive: pixels 1 and 2 are painted each way, so (3, 3) shows
        // that the fill stopped in time.
        const RECT r{1, 1, 3, 3};
        dc->FillRect(&r, static_cast<HBRUSH>(red.GetSafeHandle()));
        pic.ReleaseDrawingDC();
    }
    // This pixel starts at transparency 255, so the direct write has to clear the fourth byte as
    // well as set the colour.
    pic.WritePixel(5, 0, RGB(0, 0, 255));
    EXPECT_EQ(Raw(pic, 1, 1), 0x00FF0000u);
    EXPECT_EQ(Raw(pic, 5, 0), 0x000000FFu);
    EXPECT_EQ(Transparency(pic, 0, 0), 255);
    EXPECT_EQ(Transparency(pic, 3, 3), 255);
    EXPECT_EQ(pic.ReadPixel(1, 1), RGB(255, 0, 0));
}

TEST(AlphaPicture, FillTakesColourAndTransparencyTogether)
{
    // Same colour, different transparency: the fill stops at the opaque column.
    CDIBSectionLiteEx pic;
    MakeAlpha(pic, 5, 3, RGB(10, 20, 30), 255);
    for (int y = 0; y < 3; ++y)
        Transparency(pic, 2, y) = 0;
    // Starts left of the opaque column 2: columns 0 and 1 become opaque green, while column 2 and
    // the transparent pixels beyond it keep their words; 0A141E is 10, 20, 30.
    pic.FloodFill(0, 1, RGB(0, 255, 0));
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(Raw(pic, 0, y), 0x0000FF00u);
        EXPECT_EQ(Raw(pic, 1, y), 0x0000FF00u);
        EXPECT_EQ(Raw(pic, 2, y), 0x000A141Eu);
        EXPECT_EQ(Raw(pic, 3, y), 0xFF0A141Eu);
    }
}

TEST(AlphaPicture, FlipsStretchAndCopiesKeepTransparency)
{
    CDIBSectionLiteEx pic;
    MakeAlpha(pic, 4, 2, RGB(1, 2, 3), 0);
    // One marked pixel is followed: the left-right flip takes it from (0, 0) to (3, 0), the
    // up-down flip on to (3, 1).
    Transparency(pic, 0, 0) = 200;
    ASSERT_TRUE(pic.Flip(true));
    EXPECT_EQ(Transparency(pic, 3, 0), 200);
    ASSERT_TRUE(pic.Flip(false));
    EXPECT_EQ(Transparency(pic, 3, 1), 200);

    CDIBSectionLite stretched;
    // Doubling makes source pixel (3, 1) cover columns 6 and 7 of rows 2 and 3, so the mark turns
    // up at (7, 3).
    ASSERT_TRUE(pic.ResizeInto(stretched, 8, 4, true));
    EXPECT_TRUE(stretched.HasAlpha());
    EXPECT_EQ(Transparency(stretched, 7, 3), 200);
    EXPECT_EQ(Transparency(stretched, 0, 0), 0);

    CDIBSectionLiteEx copy;
    ASSERT_TRUE(copy.CopyFrom(pic));
    EXPECT_TRUE(copy.HasAlpha());
    CDIBSectionLiteEx other;
    // The alpha flag travels with the rows, and copy gets the state of the picture that had none.
    other.Swap(copy);
    EXPECT_TRUE(other.HasAlpha());
    EXPECT_FALSE(copy.HasAlpha());
    EXPECT_EQ(Rows(other), Rows(pic));
}

TEST(AlphaPicture, AttributesGrowTransparentOnlyWhenThePictureHasTransparency)
{
    struct Case {
        BYTE t;
        DWORD added;
    };
    // An opaque picture grows by opaque white. A single half transparent pixel is enough to make
    // the added area fully transparent white, 0xFFFFFFFF.
    for (const Case c : {Case{0, 0x00FFFFFFu}, Case{128, 0xFFFFFFFFu}}) {
        CDIBSectionLiteEx pic;
        MakeAlpha(pic, 2, 2, RGB(9, 9, 9), 0);
        Transparency(pic, 0, 0) = c.t;
        CDIBSectionLite grown;
        ASSERT_TRUE(pic.ResizeInto(grown, 3, 3, false));
        EXPECT_EQ(Raw(grown, 2, 0), c.added);
        EXPECT_EQ(Raw(grown, 0, 2), c.added);
        EXPECT_EQ(Raw(grown, 1, 1), 0x00090909u);
        EXPECT_EQ(Transparency(grown, 0, 0), c.t);
    }
}

TEST(AlphaPicture, ReducedViewWeighsColoursByOpacity)
{
    CDIBSectionLiteEx pic;
    MakeAlpha(pic, 2, 2, RGB(0, 0, 0), 255);
    pic.WritePixel(0, 0, RGB(200, 100, 0));
    pic.WritePixel(1, 1, RGB(200, 100, 0));
    CReducedPicture reduced;
    // The 2 x 2 block becomes one pixel. Two transparencies of 255 and two of 0 average 510 / 4 =
    // 127 (7F). Weighed by opacity the colour stays 200, 100, 0 (C8 64 00), where a plain average
    // would halve it to 100, 50, 0.
    ASSERT_TRUE(reduced.Refresh(pic, 2));
    EXPECT_TRUE(reduced.HasAlpha());
    // Half the block is opaque orange: orange, half transparent, no black mixed in.
    EXPECT_EQ(Raw(reduced, 0, 0), 0x7FC86400u);
}

TEST(AlphaPicture, CheckerboardShowsThroughAtEveryZoom)
{
    CDIBSectionLiteEx pic;
    // At zoom 1 the picture spans 16 window pixels, so the samples at kCheckerSize + 1 lie inside
    // it only while kCheckerSize is under 15.
    MakeAlpha(pic, 16, 16, RGB(0, 0, 0), 255);
    pic.WritePixel(0, 0, RGB(255, 0, 0));
    Transparency(pic, 1, 0) = 128;
    std::mt19937 rng(1);
    for (int zoom : {1, 2, 4}) {
        SCOPED_TRACE(zoom);
        CDIBSectionLiteEx window;
        ASSERT_TRUE(MakeCanvas(window, EveryDepth()[7], 80, 80, rng));
        {
            SurfaceDC dc(window);
            // Drawn at 2, 2, which leaves window pixel 1, 1 just outside. At zoom 4 the picture
            // spans 64 pixels and still fits in the 80.
            ASSERT_TRUE(DrawOverChecker(pic, dc.Get(), 2, 2, zoom, RECT{0, 0, 80, 80}));
        }
        auto at = [&](int wx, int wy) { return window.ReadPixel(2 + wx, 2 + wy); };
        // Outside the picture nothing is drawn.
        EXPECT_EQ(window.ReadPixel(1, 1), RGB(0, 0, 0));
        EXPECT_EQ(at(0, 0), RGB(255, 0, 0));
        EXPECT_EQ(at(zoom - 1, zoom - 1), RGB(255, 0, 0));
        // Half transparent black over the light square.
        EXPECT_EQ(at(zoom, 0), RGB(0x66, 0x66, 0x66));
        // Squares are kCheckerSize window pixels on a side whatever the zoom.
        EXPECT_EQ(at(kCheckerSize - 1, 5), kCheckerLight);
        // Square (1, 0) is dark, (1, 1) light and (0, 1) dark. Samples at y = 5 keep below picture
        // row 0, which holds the two drawn pixels and reaches down to window row 3 at zoom 4.
        EXPECT_EQ(at(kCheckerSize, 5), kCheckerDark);
        EXPECT_EQ(at(kCheckerSize, kCheckerSize), kCheckerLight);
        EXPECT_EQ(at(3, kCheckerSize + 1), kCheckerDark);
    }
}

TEST(AlphaPicture, TransparencyQuestionsAndCompositingOverWhite)
{
    CDIBSectionLiteEx pic;
    MakeAlpha(pic, 2, 1, RGB(0, 0, 0), 0);
    EXPECT_FALSE(HasTransparentPixels(pic));
    Transparency(pic, 1, 0) = 255;
    EXPECT_TRUE(HasTransparentPixels(pic));
    // Without the flag the fourth byte counts for nothing, even at 255.
    pic.m_bAlpha = false;
    EXPECT_FALSE(HasTransparentPixels(pic));
    pic.m_bAlpha = true;
    CDIBSectionLiteEx flat;
    ASSERT_TRUE(CompositeOverWhite(pic, flat));
    EXPECT_FALSE(flat.HasAlpha());
    EXPECT_EQ(Raw(flat, 0, 0), 0x00000000u);
    EXPECT_EQ(Raw(flat, 1, 0), 0x00FFFFFFu);
}

TEST(AlphaPicture, BlocksAndBitmapFilesCarryStraightAlpha)
{
    CDIBSectionLiteEx pic;
    MakeAlpha(pic, 3, 2, RGB(10, 20, 30), 0);
    Transparency(pic, 1, 0) = 255;
    // Outside the program alpha is 255 minus this byte, so 55 goes out as 200 and must come back
    // as 55.
    Transparency(pic, 2, 1) = 55;
    const std::vector<BYTE> block = MakePackedDib(pic);
    // The rows follow the header directly, bottom row first, so the alpha checked next belongs to
    // pixel (0, 1), which is opaque.
    ASSERT_EQ(block.size(), kV5HeaderSize + pic.RowBytes());
    // Other programs read alpha: opaque is 255 there.
    EXPECT_EQ(block[kV5HeaderSize + 3], 255);

    CDIBSectionLiteEx back;
    ASSERT_TRUE(ReadPackedDib(block.data(), block.size(), back));
    EXPECT_TRUE(back.HasAlpha());
    EXPECT_EQ(Rows(back), Rows(pic));

    TempDir dir;
    ASSERT_TRUE(SaveAlphaBmp(pic, dir.Path("a.bmp")));
    CDIBSectionLiteEx loaded;
    ASSERT_TRUE(loaded.LoadBmp(dir.Path("a.bmp")));
    EXPECT_TRUE(loaded.HasAlpha());
    EXPECT_EQ(Rows(loaded), Rows(pic));

    // A V5 header whose masks name no alpha byte, or rows cut short, is refused.
    std::vector<BYTE> noAlpha = block;
    // Bytes 52 to 55 of a V5 header hold its alpha mask.
    std::fill(noAlpha.begin() + 52, noAlpha.begin() + 56, BYTE{0});
    EXPECT_FALSE(ReadPackedDib(noAlpha.data(), noAlpha.size(), back));
    EXPECT_FALSE(ReadPackedDib(block.data(), block.size() - 1, back));
    // back held a picture from the successful read above; after the refusals it is empty, not left
    // with the old rows.
    EXPECT_TRUE(back.IsEmpty());
}

TEST(AlphaPicture, SmoothingBlendsTransparencyWithTheColours)
{
    // An opaque red block smoothed toward a transparent one: its transparency rises as
    // its colour moves, by the same weights.
    CDIBSectionLiteEx pic;
    MakeAlpha(pic, 8, 4, RGB(0, 0, 0), 255);
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x)
            pic.WritePixel(x, y, RGB(200, 0, 0));
    COLORREF buffer[16];
    CDIBSectionLiteEx::BlendBlock(pic, 0, 0, 4, 0, 4, buffer);
    // The block's centre takes half the source: half the colour, half transparent.
    EXPECT_EQ(pic.ReadPixel(6, 2), RGB(100, 0, 0));
    // Halfway from 0 to 255, rounded down. The colour moves by plain weights, 200 to 100, although
    // the black it moves toward is transparent; the reduced view, by contrast, weighs by opacity.
    EXPECT_EQ(Transparency(pic, 6, 2), 127);
    // Its corner, at the blend's radius, keeps what it had.
    EXPECT_EQ(pic.ReadPixel(4, 0), RGB(200, 0, 0));
    EXPECT_EQ(Transparency(pic, 4, 0), 0);
}
