// Making room in a paletted picture's table for the colours about to be drawn.
#include <gtest/gtest.h>

#include "canvas/color_room.h"
#include "canvas_fixtures.h"

namespace {

// A paletted picture of `table` (biClrUsed as given) whose pixels are `pattern`'s digits.
void MakePaletted(CDIBSectionLiteEx& pic, int bits, const std::vector<COLORREF>& table, DWORD clrUsed,
                  const std::vector<std::string>& pattern)
{
    DIBINFO info{};
    // The first row sets the width, so every row of a pattern needs the same length.
    info.bmiHeader = Header(static_cast<int>(pattern[0].size()), static_cast<int>(pattern.size()), bits);
    // Zero here stands for a full table of 1 << bits entries; entries beyond `table` then stay
    // black from the zeroed info.
    info.bmiHeader.biClrUsed = clrUsed;
    for (std::size_t i = 0; i < table.size(); ++i)
        info.bmiColors[i] =
            RGBQUAD{static_cast<BYTE>(GetBValue(table[i])), static_cast<BYTE>(GetGValue(table[i])),
                    static_cast<BYTE>(GetRValue(table[i])), 0};
    // ASSERT_TRUE returns from the enclosing function on failure, so this helper has to return
    // void.
    ASSERT_TRUE(pic.CreateFromInfo(&info, nullptr));
    // Pixels are written by colour, not by index, so where a table repeats a colour WritePixel
    // settles which entry is used.
    for (int y = 0; y < static_cast<int>(pattern.size()); ++y)
        for (int x = 0; x < static_cast<int>(pattern[y].size()); ++x)
            pic.WritePixel(x, y, table[pattern[y][x] - '0']);
}

constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0),
                   kGrey = RGB(128, 128, 128);

} // namespace

TEST(ColorRoom, EveryColourGetsAnEntryAndEveryPixelKeepsItsColour)
{
    struct Case {
        const char* name;
        int bits;
        std::vector<COLORREF> table;
        DWORD clrUsed;
        int bitsAfter;
        int countAfter;
    };
    // The pattern uses only black and white. The first table therefore has grey to spare and stays
    // at 4 entries, the second grows from 2 to 3, and the third has both its entries in use.
    const std::vector<Case> cases = {
        // An entry no pixel uses takes the colour, in place.
        {"unused entry", 2, {kBlack, kWhite, kGrey, kBlack}, 0, 2, 4},
        // An 8-bit table shorter than 256 grows.
        {"short 8-bit table", 8, {kBlack, kWhite}, 2, 8, 3},
        // A full 1-bit table: the picture widens to 8 bits.
        {"full 1-bit table", 1, {kBlack, kWhite}, 0, 8, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDIBSectionLiteEx pic;
        MakePaletted(pic, c.bits, c.table, c.clrUsed, {"0110", "1001"});
        // Colours are compared, not indexes, so HoldColors may renumber entries as long as the
        // picture looks the same.
        const std::vector<COLORREF> before = Pixels(pic);
        const COLORREF red = kRed;
        ASSERT_TRUE(HoldColors(pic, std::span<const COLORREF>(&red, 1)));
        EXPECT_EQ(pic.BitCount(), c.bitsAfter);
        EXPECT_EQ(pic.m_nColorCount, c.countAfter);
        EXPECT_EQ(Pixels(pic), before);
        pic.WritePixel(0, 0, kRed);
        EXPECT_EQ(pic.ReadPixel(0, 0), kRed);
        // Held now: nothing more to do.
        EXPECT_FALSE(HoldColors(pic, std::span<const COLORREF>(&red, 1)));
    }
}

TEST(ColorRoom, AFullTableOfUsedColoursBecomes24Bits)
{
    DIBINFO info{};
    info.bmiHeader = Header(16, 16, 8);
    // RGBQUAD starts with blue, so these are 256 different reds, and the green asked for below is
    // not among them.
    for (int i = 0; i < 256; ++i)
        info.bmiColors[i] = RGBQUAD{0, 0, static_cast<BYTE>(i), 0};
    CDIBSectionLiteEx pic;
    ASSERT_TRUE(pic.CreateFromInfo(&info, nullptr));
    // A row of 16 one-byte pixels needs no padding, so the 256 bytes are exactly the pixels and
    // each entry is used once.
    for (int i = 0; i < 256; ++i)
        pic.m_pBits[i] = static_cast<BYTE>(i);
    const std::vector<COLORREF> before = Pixels(pic);
    const COLORREF green = RGB(0, 255, 0);
    ASSERT_TRUE(HoldColors(pic, std::span<const COLORREF>(&green, 1)));
    EXPECT_EQ(pic.BitCount(), 24);
    EXPECT_EQ(Pixels(pic), before);
}

TEST(ColorRoom, HeldColoursAndDirectDepthsChangeNothing)
{
    CDIBSectionLiteEx pic;
    MakePaletted(pic, 4, {kBlack, kWhite, kRed}, 3, {"012"});
    // Raw rows are kept here, so even a renumbering that left the colours alone would show.
    const std::vector<BYTE> rows = Rows(pic);
    const COLORREF both[] = {kRed, kWhite};
    EXPECT_FALSE(HoldColors(pic, both));
    EXPECT_EQ(Rows(pic), rows);

    CDIBSectionLiteEx direct;
    std::mt19937 rng(3);
    // Entry 6 of EveryDepth is rgb24, so this index depends on the order of that list.
    ASSERT_TRUE(MakeCanvas(direct, EveryDepth()[6], 3, 3, rng));
    EXPECT_FALSE(HoldColors(direct, both));
}

TEST(ColorRoom, DistinctColoursStopAtTheLimit)
{
    CDIBSectionLiteEx pic;
    MakePaletted(pic, 8, {kBlack, kWhite, kRed, kGrey}, 4, {"0123", "3210"});
    EXPECT_EQ(DistinctColors(pic, 10).size(), 4u);
    // Row 0 meets black and white first; starting from row 1 would give grey and red.
    EXPECT_EQ(DistinctColors(pic, 2), (std::vector<COLORREF>{kBlack, kWhite}));
}
