/*
 * Creates DIB sections from hand-made headers and checks the memory layout, the refusals and the
 * copied colour data. A refusal is a null handle, so the tests assert the handle before they read
 * through it, and each section made is released with DeleteObject. The limit on a section's bytes
 * is shared by the whole process, so the test that lowers it does so through a guard that puts the
 * old value back.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "gdi_test_support.h"

namespace {

BITMAPINFOHEADER Header(int w, int h, int bits, DWORD compression = BI_RGB)
{
    BITMAPINFOHEADER hd = PlainBitmapHeader(w, h, static_cast<WORD>(bits));
    hd.biCompression = compression;
    return hd;
}

// Restores the cap on every way out of a test, including the early return of a failed ASSERT. The
// old value is read in the initialiser, before the body sets the new one.
class CapGuard {
public:
    explicit CapGuard(std::size_t cap) : m_old(GetDibMemoryCap()) { SetDibMemoryCap(cap); }
    ~CapGuard() { SetDibMemoryCap(m_old); }

private:
    std::size_t m_old;
};

TEST(DibSection, RowsArePaddedZeroedAndBottomUp)
{
    // Rows are rounded up to whole groups of four bytes: 47 pixels at 24 bits are 141 bytes and
    // take 144, and 33 pixels at 1 bit need 5 bytes and take 8.
    struct Case {
        int w, bits;
        std::size_t stride;
    } cases[] = {{1, 1, 4}, {33, 1, 8}, {47, 2, 12},   {9, 4, 8},
                 {5, 8, 8}, {3, 16, 8}, {47, 24, 144}, {7, 32, 28}};
    for (const Case& c : cases) {
        BITMAPINFOHEADER h = Header(c.w, 33, c.bits);
        RGBQUAD table[256]{};
        void* bits = nullptr;
        HBITMAP dib = CreateDIBSection(&h, table, &bits);
        ASSERT_NE(dib, nullptr) << c.bits;
        EXPECT_EQ(dib->stride, c.stride) << c.w << "x" << c.bits;
        EXPECT_EQ(dib->byteSize, c.stride * 33);
        EXPECT_EQ(bits, dib->bits);
        std::vector<BYTE> zeros(dib->byteSize, 0);
        EXPECT_EQ(std::memcmp(dib->bits, zeros.data(), zeros.size()), 0);
        // Row() counts from the top of the picture, so with 33 rows the last, 32, sits at the
        // start of the memory.
        EXPECT_EQ(dib->Row(32), dib->bits); // the bottom row is stored first
        EXPECT_EQ(dib->Row(0), dib->bits + dib->stride * 32);
        DeleteObject(dib);
    }
}

TEST(DibSection, RefusesWhatItCannotHold)
{
    RGBQUAD masks[3]{};
    const DWORD good[3] = {0xF800, 0x07E0, 0x001F};
    // Bit-field masks arrive through the colour table pointer, one 32-bit mask in the place of
    // each four-byte entry.
    std::memcpy(masks, good, sizeof good);
    struct Case {
        const char* why;
        BITMAPINFOHEADER h;
        const RGBQUAD* colors;
    } cases[] = {
        {"zero width", Header(0, 4, 24), nullptr},
        {"negative height", Header(4, -4, 24), nullptr},
        {"run-length 8", Header(4, 4, 8, BI_RLE8), nullptr},
        {"run-length 4", Header(4, 4, 4, BI_RLE4), nullptr},
        {"unknown compression", Header(4, 4, 24, 4), nullptr},
        {"depth 3", Header(4, 4, 3), nullptr},
        {"bit fields at 24 bits", Header(4, 4, 24, BI_BITFIELDS), masks},
        {"bit fields without masks", Header(4, 4, 16, BI_BITFIELDS), nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CreateDIBSection(&c.h, c.colors, nullptr), nullptr) << c.why;
    EXPECT_EQ(CreateDIBSection(nullptr, nullptr, nullptr), nullptr);

    // In order: an empty red mask, red and green sharing bits, a red mask with gaps (0xA800 has
    // 10101 in its top five bits), and a red mask reaching past bit 15 of a 16-bit pixel.
    const DWORD bad[][3] = {
        {0, 0x07E0, 0x001F}, {0xF800, 0xF800, 0x001F}, {0xA800, 0x07E0, 0x001F}, {0x1F800, 0x07E0, 0x001F}};
    for (const auto& m : bad) {
        std::memcpy(masks, m, sizeof m);
        BITMAPINFOHEADER h = Header(4, 4, 16, BI_BITFIELDS);
        EXPECT_EQ(CreateDIBSection(&h, masks, nullptr), nullptr) << std::hex << m[0] << " " << m[1];
    }
}

TEST(DibSection, MemoryCapIsCheckedBeforeAllocating)
{
    CapGuard cap(1000);
    BITMAPINFOHEADER fits = Header(10, 25, 32); // 40 * 25 = 1000 bytes
    HBITMAP dib = CreateDIBSection(&fits, nullptr, nullptr);
    EXPECT_NE(dib, nullptr);
    DeleteObject(dib);
    // One more row makes 1040 bytes, just over the cap, while exactly 1000 was accepted.
    BITMAPINFOHEADER over = Header(10, 26, 32);
    EXPECT_EQ(CreateDIBSection(&over, nullptr, nullptr), nullptr);
    // Sizes whose byte count does not even fit 32 bits are refused, not wrapped.
    SetDibMemoryCap(std::size_t{1} << 30);
    BITMAPINFOHEADER huge = Header(0x7FFFFFFF, 0x7FFFFFFF, 32);
    EXPECT_EQ(CreateDIBSection(&huge, nullptr, nullptr), nullptr);
    BITMAPINFOHEADER wrap = Header(0x40000000, 4, 32); // row bytes wrap to 0 in 32 bits
    // A row is 0x40000000 * 4 = 2^32 bytes. Cut to 32 bits, the total would be 0 and pass under
    // the cap.
    EXPECT_EQ(CreateDIBSection(&wrap, nullptr, nullptr), nullptr);
}

TEST(DibSection, LargeSectionsStartZeroed)
{
    // 6000 bytes a row times 1500 rows is 9,000,000 bytes, enough for the section to be mapped
    // rather than take the other path.
    BITMAPINFOHEADER h = Header(2000, 1500, 24);
    HBITMAP dib = CreateDIBSection(&h, nullptr, nullptr);
    ASSERT_NE(dib, nullptr);
    EXPECT_TRUE(dib->mapped);
    // The step is just under 4096, so each 4 KiB page is probed at least once, at a shifting
    // offset, with about 2200 reads instead of nine million.
    for (std::size_t i = 0; i < dib->byteSize; i += 4093)
        ASSERT_EQ(dib->bits[i], 0) << i;
    DeleteObject(dib);
}

TEST(DibSection, ColourTableTakesUsedCountAndMasks)
{
    BITMAPINFO256 info{};
    info.bmiHeader = Header(4, 4, 8);
    // Seventeen entries are declared in place of the 256 that 8 bits allow, so index 16 is the
    // last one taken.
    info.bmiHeader.biClrUsed = 17;
    // The fields run blue, green, red, reserved. Red is therefore 3, and the stray 9 in the
    // reserved byte must come back as 0.
    info.bmiColors[16] = RGBQUAD{1, 2, 3, 9};
    HBITMAP dib = CreateDIBSection(&info.bmiHeader, info.bmiColors, nullptr);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->colorCount, 17);
    EXPECT_EQ(dib->colors[16].rgbRed, 3);
    EXPECT_EQ(dib->colors[16].rgbReserved, 0);
    DeleteObject(dib);

    info.bmiHeader = Header(4, 4, 16, BI_BITFIELDS);
    const DWORD m[3] = {0xF800, 0x07E0, 0x001F};
    // The same array that held colours now holds the three masks, since the header's compression
    // decides how it is read.
    std::memcpy(info.bmiColors, m, sizeof m);
    dib = CreateDIBSection(&info.bmiHeader, info.bmiColors, nullptr);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->masks[0], 0xF800u);
    EXPECT_EQ(dib->masks[2], 0x001Fu);
    DeleteObject(dib);
}

} // namespace
