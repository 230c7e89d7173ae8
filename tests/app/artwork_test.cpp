/*
 * Checks the registered bitmaps against tables of expected sizes, depths and highlight areas kept
 * here. The fixture registers the artwork once, before its first test, and the tests then only
 * read it. OptionBands feeds both the format check and the highlight check, so an option picture
 * added there comes under both. Pixel counts are asserted before pixels are read by position,
 * because PixelAt does no bounds check of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/resources/artwork.h"
#include "app/resources/option_pictures.h"
#include "app/resources/tool_images.h"
#include "ids/daubery_ids.h"
#include "palettes/palette_colors.h"
#include "platform/framework/resources.h"
#include "view/tool_table.h"

namespace {

class ArtworkTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterArtwork(); }
};

COLORREF PixelAt(const BitmapResource& bitmap, int x, int y)
{
    // Rows lie one after another without padding: in a picture 40 wide, x 3 and y 2 give index 83.
    return bitmap.pixels[static_cast<std::size_t>(y) * bitmap.width + x];
}

bool Inside(const RECT& r, int x, int y)
{
    // Right and bottom are exclusive, so neighbouring bands may share an edge value without
    // sharing a pixel.
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// The bands a tap in the option picture selects, with the picture that shows each choice.
struct Band {
    UINT id;
    // In picture pixels. The lowest bands end at 62 while the pictures are 63 high, so the last
    // row must stay free of highlight.
    RECT band;
};

std::vector<Band> OptionBands()
{
    std::vector<Band> bands{
        {IDB_ZOOM_1, {0, 0, 40, 20}},
        {IDB_ZOOM_2, {0, 20, 40, 40}},
        {IDB_ZOOM_4, {0, 40, 40, 62}},
        {IDB_FILL_OUTLINE, {0, 0, 40, 20}},
        {IDB_FILL_BACKGROUND, {0, 20, 40, 40}},
        {IDB_FILL_SOLID, {0, 40, 40, 62}},
        {IDB_ERASER_1, {0, 0, 40, 18}},
        {IDB_ERASER_2, {0, 18, 40, 32}},
        {IDB_ERASER_3, {0, 32, 40, 46}},
        {IDB_ERASER_4, {0, 46, 40, 62}},
        {IDB_LINE_0, {0, 0, 40, 15}},
        {IDB_LINE_0 + 1, {0, 15, 40, 30}},
        {IDB_LINE_0 + 2, {0, 30, 40, 43}},
        {IDB_LINE_3, {0, 43, 40, 62}},
        {IDB_AIR_0, {0, 0, 20, 31}},
        {IDB_AIR_0 + 1, {20, 0, 40, 31}},
        {IDB_AIR_2, {0, 31, 40, 62}},
        {IDB_TOLERANCE_0, {0, 0, 20, 20}},
        {IDB_TOLERANCE_0 + 1, {20, 0, 40, 20}},
        {IDB_TOLERANCE_0 + 2, {0, 20, 20, 40}},
        {IDB_TOLERANCE_0 + 3, {20, 20, 40, 40}},
        {IDB_TOLERANCE_0 + 4, {0, 40, 20, 62}},
        {IDB_TOLERANCE_5, {20, 40, 40, 62}},
    };
    // The brush shapes form a grid of three columns and four rows with uneven cells; these are the
    // cell edges.
    const LONG columns[] = {0, 15, 27, 40};
    const LONG rows[] = {0, 18, 32, 46, 62};
    for (int shape = 0; shape < 12; ++shape) {
        const int row = shape / 3;
        const int column = shape % 3;
        // The ids come in two runs, nine from IDB_BRUSH_1 and three from IDB_BRUSH_10. Shape 10
        // falls in row 3, column 1: id IDB_BRUSH_10 + 1, across 15 to 27 and down 46 to 62.
        const UINT id = shape < 9 ? IDB_BRUSH_1 + shape : IDB_BRUSH_10 + (shape - 9);
        bands.push_back({id, {columns[column], rows[row], columns[column + 1], rows[row + 1]}});
    }
    return bands;
}

struct Format {
    UINT id;
    int width;
    int height;
    int bitCount;
};

std::vector<Format> AllFormats()
{
    // One button image per tool, three command buttons, eight pixels per colour.
    const int tools = static_cast<int>(ToolTable().size());
    std::vector<Format> formats{{IDB_TOOL_BUTTONS, kToolImageWidth * tools, 15, 4},
                                {IDB_COMMAND_BAR, 48, 15, 4},
                                {IDB_COLOR_SWATCHES, 224, 15, 24}};
    for (const Band& b : OptionBands())
        formats.push_back({b.id, 40, 63, 4});
    formats.push_back({IDB_OPTIONS_NONE, 40, 63, 4});
    return formats;
}

TEST_F(ArtworkTest, EveryBitmapHasItsSizeAndDepth)
{
    for (const Format& f : AllFormats()) {
        SCOPED_TRACE(f.id);
        // A failed ASSERT leaves the whole test, so the formats after it go unchecked; a failed
        // EXPECT lets the loop go on.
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
        // Each pass deletes the bitmap it loaded.
        DeleteObject(dib);
    }
}

TEST_F(ArtworkTest, SwatchesAreThePaletteColoursInSlotOrder)
{
    const BitmapResource swatches = GetBitmapResource(IDB_COLOR_SWATCHES);
    ASSERT_EQ(swatches.pixels.size(), 224u * 15u);
    // Eight columns a slot fill the asserted width of 224 at 28 slots; a larger count would read
    // past the row.
    for (int slot = 0; slot < kPaletteColorCount; ++slot)
        for (int y = 0; y < 15; ++y)
            for (int x = slot * 8; x < slot * 8 + 8; ++x)
                ASSERT_EQ(PixelAt(swatches, x, y), g_crPalette[slot])
                    << "slot " << slot << " at " << x << "," << y;
}

TEST_F(ArtworkTest, OptionPictureHighlightsExactlyTheBandOfItsValue)
{
    const COLORREF white = RGB(255, 255, 255);
    for (const Band& b : OptionBands()) {
        SCOPED_TRACE(b.id);
        const BitmapResource picture = GetBitmapResource(b.id);
        ASSERT_EQ(picture.pixels.size(), 40u * 63u);
        // Starts inside out, so the first blue pixel sets all four edges. With no blue at all the
        // width stays -1 - 40 = -41 and the checks below fail.
        RECT blue{picture.width, picture.height, -1, -1};
        int whiteInside = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const COLORREF c = PixelAt(picture, x, y);
                if (c != kOptionHighlight && c != white)
                    continue;
                // Tests both colours, so a stray white pixel outside the band fails as a blue one
                // does.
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
        // A band from 15 to 30 needs blue spanning at least 13 rows. Only the outer extent is
        // measured, which leaves room for the white drawing within.
        EXPECT_GE(blue.bottom - blue.top, b.band.bottom - b.band.top - 2) << "the band is not highlighted";
        EXPECT_GT(whiteInside, 0) << "the chosen option is not drawn white on blue";
    }
}

TEST_F(ArtworkTest, EmptyPanelHasNoHighlight)
{
    const BitmapResource panel = GetBitmapResource(IDB_OPTIONS_NONE);
    // Without this, a picture with no pixels would pass the loop unexamined.
    ASSERT_FALSE(panel.pixels.empty());
    for (COLORREF c : panel.pixels)
        ASSERT_EQ(c, kOptionPanel);
}

} // namespace
