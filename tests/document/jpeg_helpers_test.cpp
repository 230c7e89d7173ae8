/*
 * Checks the helpers that rearrange rows of pixels, on buffers small enough to write out the
 * expected bytes. PackRows and PadRows return a new buffer, FlipRows and SwapRedBlue change the
 * caller's rows in place, and these four must report failure when given null. The single-row
 * copies write into a packed buffer at a given row.
 */
#include "support/jpeg_files.h"

#include <numeric>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Counts up from 1 and would wrap after 255; the longest use here is 5 * 3 * 2 = 30 bytes, so all
// values differ and a misplaced row shows.
std::vector<BYTE> Sequence(std::size_t n)
{
    std::vector<BYTE> bytes(n);
    std::iota(bytes.begin(), bytes.end(), BYTE(1));
    return bytes;
}

TEST(JpegHelpers, PackRowsDropsThePaddingOfEachRow)
{
    // Two rows of one pixel, stride 4: the fourth byte of each row is padding.
    const std::vector<BYTE> rows{1, 2, 3, 0xAA, 4, 5, 6, 0xBB};
    JpegBuffer packed = PackRows(rows.data(), 1, 4, 2);
    ASSERT_TRUE(packed);
    EXPECT_EQ(std::vector<BYTE>(packed.get(), packed.get() + 6), (std::vector<BYTE>{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(PackRows(nullptr, 1, 4, 2));
}

TEST(JpegHelpers, PadRowsUsesTheFourByteStride)
{
    struct Case {
        unsigned width, stride;
    };
    // Strides round up to a multiple of four: width 1 needs 3 bytes and gets 4, width 4 needs 12
    // and gets no padding, width 5 goes from 15 to 16.
    for (Case c : {Case{1, 4}, Case{2, 8}, Case{3, 12}, Case{4, 12}, Case{5, 16}}) {
        const std::vector<BYTE> packed = Sequence(c.width * 3 * 2);
        unsigned stride = 0;
        JpegBuffer padded = PadRows(packed.data(), c.width, 2, stride);
        ASSERT_TRUE(padded);
        EXPECT_EQ(stride, c.stride) << "width " << c.width;
        for (unsigned y = 0; y < 2; ++y)
            EXPECT_TRUE(std::equal(packed.begin() + c.width * 3 * y, packed.begin() + c.width * 3 * (y + 1),
                                   padded.get() + stride * y))
                << "width " << c.width << " row " << y;
    }
    unsigned stride = 77;
    EXPECT_FALSE(PadRows(nullptr, 1, 1, stride));
}

TEST(JpegHelpers, FlipRowsReversesOddAndEvenCounts)
{
    for (unsigned count : {1u, 2u, 3u, 4u}) {
        std::vector<BYTE> rows;
        // The second byte is the first plus 10, so a row that was not moved whole would show.
        for (unsigned i = 0; i < count; ++i)
            rows.insert(rows.end(), {BYTE(i), BYTE(i + 10)});
        ASSERT_TRUE(FlipRows(rows.data(), 2, count));
        for (unsigned i = 0; i < count; ++i) {
            // With three rows the first bytes become 2, 1, 0: the middle row of an odd count stays
            // put.
            EXPECT_EQ(rows[2 * i], count - 1 - i) << count << " rows";
            EXPECT_EQ(rows[2 * i + 1], count - 1 - i + 10) << count << " rows";
        }
    }
    EXPECT_FALSE(FlipRows(nullptr, 3, 3));
}

TEST(JpegHelpers, SwapRedBlueExchangesTheOuterBytesOfEveryPixel)
{
    std::vector<BYTE> pixels{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    ASSERT_TRUE(SwapRedBlue(pixels.data(), 2, 2));
    EXPECT_EQ(pixels, (std::vector<BYTE>{3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}));
    EXPECT_FALSE(SwapRedBlue(nullptr, 2, 2));
}

TEST(JpegHelpers, RowCopiesLandInTheirRowOfThePackedBuffer)
{
    std::vector<BYTE> out(2 * 3 * 3, 0);
    const std::vector<BYTE> rgb{1, 2, 3, 4, 5, 6};
    const std::vector<BYTE> grey{7, 8};
    // Row 2 of a two-pixel-wide buffer starts at byte 2 * 2 * 3 = 12. Row 0 is never written and
    // must stay zero.
    CopyRgbRow(rgb.data(), 2, out.data(), 2);
    ExpandGreyRow(grey.data(), 2, out.data(), 1);
    EXPECT_EQ(out, (std::vector<BYTE>{0, 0, 0, 0, 0, 0, 7, 7, 7, 8, 8, 8, 1, 2, 3, 4, 5, 6}));
}

} // namespace
