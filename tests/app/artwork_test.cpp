#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/resources/artwork.h"
#include "app/resources/option_pictures.h"
#include "palettes/palette_colors.h"
#include "platform/framework/resources.h"

namespace {

class ArtworkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterArtwork(); }
};

COLORREF PixelAt(const BitmapResource& bitmap, int x, int y)
{
    return bitmap.pixels[static_cast<std::size_t>(y) * bitmap.width + x];
}

bool Inside(const RECT& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

struct Format {
    UINT id;
    int width;
    int height;
    int bitCount;
};

std::vector<Format> AllFormats()
{
    std::vector<Format> formats{{102, 224, 15, 4}, {128, 48, 15, 4}, {184, 224, 15, 24}};
    for (UINT id : {141u, 143u, 144u, 145u, 146u, 147u, 148u, 149u, 150u, 151u, 173u, 152u, 153u, 154u, 155u,
                    156u, 157u, 158u, 159u, 160u, 174u, 175u, 176u, 164u, 165u, 166u, 167u, 178u, 179u, 180u})
        formats.push_back({id, 40, 63, 4});
    return formats;
}

TEST_F(ArtworkTest, EveryBitmapHasItsSizeAndDepth)
{
    for (const Format& f : AllFormats()) {
        SCOPED_TRACE(f.id);
        ASSERT_TRUE(HasBitmapResource(f.id));
        const BitmapResource bitmap = GetBitmapResource(f.id);
        EXPECT_EQ(bitmap.width, f.width);
        EXPECT_EQ(bitmap.height, f.height);
        EXPECT_EQ(bitmap.bitCount, f.bitCount);
        ASSERT_EQ(bitmap.pixels.size(), static_cast<std::size_t>(f.width) * f.height);
        // More colours than the depth holds would silently turn the bitmap into 24 bits.
        if (f.bitCount == 4) {
            const std::set<COLORREF> colors(bitmap.pixels.begin(), bitmap.pixels.end());
            EXPECT_LE(colors.size(), 16u);
        }
        HBITMAP dib = LoadBitmapResource(f.id);
        ASSERT_NE(dib, nullptr);
        EXPECT_EQ(dib->BitCount(), f.bitCount);
        EXPECT_EQ(dib->Width(), f.width);
        EXPECT_EQ(dib->Height(), f.height);
        DeleteObject(dib);
    }
}

TEST_F(ArtworkTest, SwatchesAreThePaletteColoursInSlotOrder)
{
    const BitmapResource swatches = GetBitmapResource(184);
    ASSERT_EQ(swatches.pixels.size(), 224u * 15u);
    for (int slot = 0; slot < kPaletteColorCount; ++slot)
        for (int y = 0; y < 15; ++y)
            for (int x = slot * 8; x < slot * 8 + 8; ++x)
                ASSERT_EQ(PixelAt(swatches, x, y), g_crPalette[slot])
                    << "slot " << slot << " at " << x << "," << y;
}

// The bands a tap in the option picture selects, with the picture that shows each choice.
struct Band {
    UINT id;
    RECT band;
};

std::vector<Band> OptionBands()
{
    std::vector<Band> bands{
        {143, {0, 0, 40, 20}},  {144, {0, 20, 40, 40}}, {145, {0, 40, 40, 62}}, {146, {0, 0, 40, 20}},
        {147, {0, 20, 40, 40}}, {148, {0, 40, 40, 62}}, {149, {0, 0, 40, 18}},  {150, {0, 18, 40, 32}},
        {151, {0, 32, 40, 46}}, {173, {0, 46, 40, 62}}, {164, {0, 0, 40, 15}},  {165, {0, 15, 40, 30}},
        {166, {0, 30, 40, 43}}, {167, {0, 43, 40, 62}}, {178, {0, 0, 20, 31}},  {179, {20, 0, 40, 31}},
        {180, {0, 31, 40, 62}},
    };
    const LONG columns[] = {0, 15, 27, 40};
    const LONG rows[] = {0, 18, 32, 46, 62};
    const UINT brushIds[] = {152, 153, 154, 155, 156, 157, 158, 159, 160, 174, 175, 176};
    for (int shape = 0; shape < 12; ++shape) {
        const int row = shape / 3;
        const int column = shape % 3;
        bands.push_back({brushIds[shape], {columns[column], rows[row], columns[column + 1], rows[row + 1]}});
    }
    return bands;
}

TEST_F(ArtworkTest, OptionPictureHighlightsExactlyTheBandOfItsValue)
{
    const COLORREF white = RGB(255, 255, 255);
    for (const Band& b : OptionBands()) {
        SCOPED_TRACE(b.id);
        const BitmapResource picture = GetBitmapResource(b.id);
        ASSERT_EQ(picture.pixels.size(), 40u * 63u);
        RECT blue{picture.width, picture.height, -1, -1};
        int whiteInside = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const COLORREF c = PixelAt(picture, x, y);
                if (c != kOptionHighlight && c != white)
                    continue;
                ASSERT_TRUE(Inside(b.band, x, y)) << "highlight drawn outside the band at " << x << "," << y;
                if (c == white) {
                    ++whiteInside;
                } else {
                    blue = {std::min<LONG>(blue.left, x), std::min<LONG>(blue.top, y),
                            std::max<LONG>(blue.right, x + 1), std::max<LONG>(blue.bottom, y + 1)};
                }
            }
        }
        // A margin of a pixel may separate neighbouring highlights; the rest of the band is blue.
        EXPECT_GE(blue.right - blue.left, b.band.right - b.band.left - 2) << "the band is not highlighted";
        EXPECT_GE(blue.bottom - blue.top, b.band.bottom - b.band.top - 2) << "the band is not highlighted";
        EXPECT_GT(whiteInside, 0) << "the chosen option is not drawn white on blue";
    }
}

TEST_F(ArtworkTest, EmptyPanelHasNoHighlight)
{
    const BitmapResource panel = GetBitmapResource(141);
    ASSERT_FALSE(panel.pixels.empty());
    for (COLORREF c : panel.pixels)
        ASSERT_EQ(c, kOptionPanel);
}

} // namespace
