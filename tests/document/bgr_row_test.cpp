/*
 * Converts single bitmap rows of different depths to three bytes per pixel and compares the result
 * byte by byte. Each case supplies a header's depth and compression, a colour table or masks, the
 * raw row and the expected output, and one parameterised test runs them all. The picture width is
 * not given but worked out from the length of the expected output, so that output must hold whole
 * pixels.
 */
#include "document/bgr_row.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace {

// `colors` holds palette entries for the low depths and packed channel masks for BI_BITFIELDS. It
// may be empty.
struct RowCase {
    const char* name;
    int bitCount;
    DWORD compression;
    std::vector<RGBQUAD> colors;
    std::vector<BYTE> row;
    std::vector<BYTE> expected; // B, G, R per pixel
};

// Lays the three masks over three table entries byte for byte, since a mask and an RGBQUAD are
// both four bytes. This is how masks follow a bitmap header, in the order red, green, blue.
std::vector<RGBQUAD> MaskTable(DWORD red, DWORD green, DWORD blue)
{
    const DWORD masks[3] = {red, green, blue};
    std::vector<RGBQUAD> table(3);
    std::memcpy(table.data(), masks, sizeof masks);
    return table;
}

// RGBQUAD lists blue first, so the 255 in third place makes red.
const RGBQUAD kRed{0, 0, 255, 0}, kGreen{0, 255, 0, 0}, kBlue{255, 0, 0, 0}, kGrey{9, 9, 9, 0};

class BgrRowTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(BgrRowTest, ConvertsByTheRealLayout)
{
    const RowCase& c = GetParam();
    BITMAPINFOHEADER header{};
    header.biWidth = static_cast<LONG>(c.expected.size() / 3);
    header.biHeight = 1;
    header.biBitCount = static_cast<WORD>(c.bitCount);
    header.biCompression = c.compression;
    BgrRowConverter converter(header, c.colors.data(), static_cast<int>(c.colors.size()));
    // Filled with 0xEE, so an output byte the converter fails to write differs from the expected
    // value instead of passing as black.
    std::vector<BYTE> out(c.expected.size(), 0xEE);
    converter.Convert(c.row.data(), out.data());
    EXPECT_EQ(out, c.expected);
}

// In "FourBit" the bytes 0x21 0x00 give the indexes 2, 1, 0, so blue, green, red; the last half
// byte is padding. In "ThirtyTwoBitOddMasks" the bytes read as the little-endian word 0x20300450:
// the red mask takes 0x20, the green one 0x45 from bits 4 to 11, and the blue one 0x30, written
// out as 0x30, 0x45, 0x20.
INSTANTIATE_TEST_SUITE_P(
    Depths, BgrRowTest,
    ::testing::Values(
        // Leftmost pixel in the most significant bits.
        RowCase{"OneBit", 1, BI_RGB, {kRed, kBlue}, {0b10100000}, {255, 0, 0, 0, 0, 255, 255, 0, 0}},
        RowCase{"TwoBit",
                2,
                BI_RGB,
                {kRed, kGreen, kBlue, kGrey},
                {0b11100100},
                {9, 9, 9, 255, 0, 0, 0, 255, 0, 0, 0, 255}},
        RowCase{"FourBit", 4, BI_RGB, {kRed, kGreen, kBlue}, {0x21, 0x00}, {255, 0, 0, 0, 255, 0, 0, 0, 255}},
        // An index past a short table reads as black.
        RowCase{"EightBitShortTable", 8, BI_RGB, {kRed, kGreen}, {1, 7}, {0, 255, 0, 0, 0, 0}},
        // 5-5-5: red 31, green 16, blue 1; bit 15 is ignored.
        RowCase{"SixteenBitDefault", 16, BI_RGB, {}, {0x01, 0xFE}, {8, 132, 255}},
        // 5-6-5 through masks: green 63 of 63.
        RowCase{"SixteenBitMasks",
                16,
                BI_BITFIELDS,
                MaskTable(0xF800, 0x07E0, 0x001F),
                {0xE0, 0x07},
                {0, 255, 0}},
        // The three words after the header of a plain 32-bit picture are not masks.
        RowCase{"ThirtyTwoBitPlain", 32, BI_RGB, MaskTable(0xFF, 0xFF00, 0xFF0000), {1, 2, 3, 99}, {1, 2, 3}},
        RowCase{"ThirtyTwoBitOddMasks",
                32,
                BI_BITFIELDS,
                MaskTable(0xFF000000, 0x00000FF0, 0x00FF0000),
                {0x50, 0x04, 0x30, 0x20},
                {0x30, 0x45, 0x20}},
        RowCase{"TwentyFourBit", 24, BI_RGB, {}, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return info.param.name; });

} // namespace
