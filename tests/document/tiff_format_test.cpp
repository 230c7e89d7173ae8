// TIFF files: every kind libtiff writes that the program reads (grey at 1, 8 and 16
// bits, palette, RGB in strips and in tiles, RGBA, several pages), pictures written and
// read back, broken files and pictures over the memory cap refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>

#include <tiffio.h>

#include "document/formats/tiff_format.h"
#include "format_test_support.h"
#include "support/temp_dir.h"

namespace {

// Small on purpose, yet uneven against each layout: 20 one-bit pixels end inside a third byte,
// strips of 3 rows leave a last strip of one row, and 16-pixel tiles leave a second column only 4
// pixels wide.
constexpr uint32_t kWidth = 20, kHeight = 10;

// One kind of file: its tags, how a row of samples is packed, and the colour (and
// alpha) each pixel should read as.
struct Kind {
    // The name the trace prints when a check fails.
    const char* what;
    uint16_t photometric, bits, samples;
    bool tiles, alpha, twoPages;
    // Fills one row in the file's sample layout. A packer may rely on a zeroed row only when the
    // kind is written in strips.
    std::function<void(uint32_t y, std::vector<BYTE>& row)> pack;
    // Compared only where a pixel's alpha is not zero.
    std::function<COLORREF(uint32_t x, uint32_t y)> colour;
};

// Writes `k` through libtiff itself, so the reader is tested against files its own writer had no
// part in. The ASSERT macros need a void function, and a failed one leaves only this function, not
// the calling test.
void WriteKind(const std::string& path, const Kind& k)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tiff, nullptr);
    for (int page = 0; page < (k.twoPages ? 2 : 1); ++page) {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kHeight);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, k.bits);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, k.samples);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, k.photometric);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        // Each page sets its own tags, compression included: a new directory starts without those
        // of the page before.
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, page == 0 ? COMPRESSION_DEFLATE : COMPRESSION_NONE);
        // Unassociated alpha means the colours are stored as they are, not multiplied by the
        // alpha.
        if (k.alpha) {
            const uint16_t kinds[] = {EXTRASAMPLE_UNASSALPHA};
            TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, uint16_t(1), kinds);
        }
        // Three runs of 256 sixteen-bit entries. Multiplying by 257 spreads 0..255 over 0..65535
        // with the byte repeated, so entry 10 is 2570, 62965, 32896 and reads back as exactly 10,
        // 245, 128.
        std::vector<uint16_t> map(256 * 3);
        if (k.photometric == PHOTOMETRIC_PALETTE) {
            for (int i = 0; i < 256; ++i) {
                map[i] = uint16_t(i * 257);               // red
                map[256 + i] = uint16_t((255 - i) * 257); // green
                map[512 + i] = uint16_t(128 * 257);       // blue
            }
            TIFFSetField(tiff, TIFFTAG_COLORMAP, map.data(), map.data() + 256, map.data() + 512);
        }
        // Rounded up to whole bytes: 20 one-bit pixels take (20 + 7) / 8 = 3 bytes, RGB takes 60.
        const std::size_t rowBytes = (std::size_t(kWidth) * k.bits * k.samples + 7) / 8;
        std::vector<BYTE> row(rowBytes);
        if (!k.tiles) {
            TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(3));
            for (uint32_t y = 0; y < kHeight; ++y) {
                // The 1-bit packer only sets bits, so those of the row before must go first.
                std::fill(row.begin(), row.end(), 0);
                // The second page is the first upside down. Ten rows leave none in its own place,
                // so a reader that took the wrong page would fail on the colours.
                k.pack(page == 0 ? y : kHeight - 1 - y, row);
                ASSERT_GE(TIFFWriteScanline(tiff, row.data(), y, 0), 0);
            }
        } else {
            TIFFSetField(tiff, TIFFTAG_TILEWIDTH, uint32_t(16));
            TIFFSetField(tiff, TIFFTAG_TILELENGTH, uint32_t(16));
            // Whole bytes only: a 1-bit kind would come to 0 here and cannot be written in tiles.
            const std::size_t pixelBytes = k.bits * k.samples / 8;
            std::vector<BYTE> tile(16 * 16 * pixelBytes, 0);
            // One row of tiles is enough while kHeight is at most 16; a taller picture would need
            // a loop down as well, and would run past the end of `tile`.
            for (uint32_t tx = 0; tx < kWidth; tx += 16) {
                // The second tile has pixels in 4 of its 16 columns; without this its padding
                // would hold the first tile's.
                std::fill(tile.begin(), tile.end(), 0);
                for (uint32_t y = 0; y < kHeight; ++y) {
                    k.pack(y, row);
                    // For tx = 16, pixel x = 17 of row 2 goes to tile column 1: RGB bytes 51..53
                    // of the row land at (2 * 16 + 1) * 3 = 99.
                    for (uint32_t x = tx; x < std::min(kWidth, tx + 16); ++x)
                        std::memcpy(&tile[(y * 16 + (x - tx)) * pixelBytes], &row[x * pixelBytes],
                                    pixelBytes);
                }
                ASSERT_GE(TIFFWriteTile(tiff, tile.data(), tx, 0, 0, 0), 0);
            }
        }
        ASSERT_TRUE(TIFFWriteDirectory(tiff));
    }
    TIFFClose(tiff);
}

TEST(TiffFormat, EveryKindReadsAsItsSamplesSay)
{
    TempDir dir;
    // Every channel stays within a byte over the 20 by 10 pixels: red up to 228, green up to 225,
    // blue from 200 down to 105. Larger dimensions could wrap.
    auto rgb = [](uint32_t x, uint32_t y) { return RGB(x * 12, y * 25, 200 - x * 5); };
    auto rgbPack = [&](uint32_t y, std::vector<BYTE>& row) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            const COLORREF c = rgb(x, y);
            row[3 * x] = GetRValue(c);
            row[3 * x + 1] = GetGValue(c);
            row[3 * x + 2] = GetBValue(c);
        }
    };
    const Kind kinds[] = {
        {"grey 1-bit", PHOTOMETRIC_MINISBLACK, 1, 1, false, false, false,
         [](uint32_t y, std::vector<BYTE>& row) {
             // The leftmost pixel is the highest bit. Row 0 sets x = 0, 3 and 6 in its first byte,
             // giving 0x92; a set bit is white because the kind is min-is-black.
             for (uint32_t x = 0; x < kWidth; ++x)
                 if ((x + y) % 3 == 0)
                     row[x / 8] |= BYTE(0x80 >> (x % 8));
         },
         [](uint32_t x, uint32_t y) { return (x + y) % 3 == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0); }},
        {"grey 8-bit", PHOTOMETRIC_MINISBLACK, 8, 1, false, false, false,
         [](uint32_t y, std::vector<BYTE>& row) {
             for (uint32_t x = 0; x < kWidth; ++x)
                 row[x] = BYTE(x * 10 + y);
         },
         [](uint32_t x, uint32_t y) { return RGB(x * 10 + y, x * 10 + y, x * 10 + y); }},
        {"grey 16-bit", PHOTOMETRIC_MINISBLACK, 16, 1, false, false, false,
         [](uint32_t y, std::vector<BYTE>& row) {
             for (uint32_t x = 0; x < kWidth; ++x) {
                 // Both bytes of the sample are equal, so byte order cannot matter and narrowing
                 // to 8 bits gives x * 10 + y exactly.
                 const uint16_t v = uint16_t((x * 10 + y) * 257);
                 std::memcpy(&row[2 * x], &v, 2);
             }
         },
         [](uint32_t x, uint32_t y) { return RGB(x * 10 + y, x * 10 + y, x * 10 + y); }},
        {"palette", PHOTOMETRIC_PALETTE, 8, 1, false, false, false,
         [](uint32_t y, std::vector<BYTE>& row) {
             for (uint32_t x = 0; x < kWidth; ++x)
                 row[x] = BYTE(x * 7 + y * 3);
         },
         [](uint32_t x, uint32_t y) { return RGB(x * 7 + y * 3, 255 - (x * 7 + y * 3), 128); }},
        {"RGB in strips, two pages", PHOTOMETRIC_RGB, 8, 3, false, false, true, rgbPack, rgb},
        {"RGB in tiles", PHOTOMETRIC_RGB, 8, 3, true, false, false, rgbPack, rgb},
        {"RGBA", PHOTOMETRIC_RGB, 8, 4, false, true, false,
         [&](uint32_t y, std::vector<BYTE>& row) {
             for (uint32_t x = 0; x < kWidth; ++x) {
                 const COLORREF c = rgb(x, y);
                 row[4 * x] = GetRValue(c);
                 row[4 * x + 1] = GetGValue(c);
                 row[4 * x + 2] = GetBValue(c);
                 // Fully transparent or fully opaque only; partial alpha is left to the
                 // write-and-read test below.
                 row[4 * x + 3] = x < 5 ? 0 : 255;
             }
         },
         rgb},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        WriteKind(dir.Path("k.tif"), k);
        FormatRead r;
        ReadWith(TiffFormat(), dir.Path("k.tif"), r);
        ASSERT_TRUE(r.ok) << r.reason;
        ASSERT_EQ(r.picture.Width(), int(kWidth));
        ASSERT_EQ(r.picture.Height(), int(kHeight));
        EXPECT_EQ(r.picture.HasAlpha(), k.alpha);
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = 0; x < kWidth; ++x) {
                const int alpha = k.alpha && x < 5 ? 0 : 255;
                ASSERT_EQ(AlphaAt(r.picture, int(x), int(y)), alpha) << x << "," << y;
                // A pixel with alpha 0 has no colour left once it is premultiplied, so only its
                // alpha is checked.
                if (alpha) {
                    ASSERT_EQ(r.picture.ReadPixel(int(x), int(y)) & 0xFFFFFF, k.colour(x, y))
                        << x << "," << y;
                }
            }
    }
}

// Pictures are written LZW-compressed and read back: opaque ones exactly, transparent
// ones with their alpha exact and their colours within the rounding libtiff's
// premultiplied raster leaves (exact where a pixel is opaque).
TEST(TiffFormat, PicturesAreWrittenAndReadBack)
{
    TempDir dir;
    std::mt19937 random(3);
    for (int bits : {8, 24, 32}) {
        for (bool alpha : {false, true}) {
            // Only 32-bit pictures have room for alpha, which leaves four pictures in all.
            if (alpha && bits != 32)
                continue;
            SCOPED_TRACE(std::to_string(bits) + (alpha ? " with alpha" : ""));
            CDIBSectionLiteEx picture;
            ASSERT_TRUE(MakeNoisePicture(picture, 11, 9, bits, alpha, random));
            // Steps through the alpha bytes, the fourth of each pixel. Every third pixel becomes
            // fully transparent and the others get at least 128, which keeps the slack below
            // small.
            if (alpha)
                for (std::size_t i = 3; i < picture.RowBytes(); i += 4)
                    picture.m_pBits[i] =
                        i % 12 == 3 ? 0 : picture.m_pBits[i] | 0x80; // opaque, or alpha <= 127
            WriteFailure failure;
            ASSERT_TRUE(TiffFormat().Write(dir.Path("w.tif"), picture, {}, {}, failure)) << failure.words;
            FormatRead r;
            ReadWith(TiffFormat(), dir.Path("w.tif"), r);
            ASSERT_TRUE(r.ok) << r.reason;
            EXPECT_EQ(r.picture.HasAlpha(), alpha);
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 11; ++x) {
                    const int a = AlphaAt(picture, x, y);
                    ASSERT_EQ(AlphaAt(r.picture, x, y), a) << x << "," << y;
                    if (a == 0)
                        continue;
                    const COLORREF want = picture.ReadPixel(x, y), got = r.picture.ReadPixel(x, y);
                    // One step in a premultiplied channel is 255 / a steps once divided out again:
                    // for a = 128 that allows 255 / 128 + 1 = 2.
                    const int slack = a == 255 ? 0 : 255 / a + 1;
                    ASSERT_LE(std::abs(GetRValue(got) - GetRValue(want)), slack) << x << "," << y;
                    ASSERT_LE(std::abs(GetGValue(got) - GetGValue(want)), slack) << x << "," << y;
                    ASSERT_LE(std::abs(GetBValue(got) - GetBValue(want)), slack) << x << "," << y;
                }
        }
    }
}

TEST(TiffFormat, BrokenFilesAndPicturesOverTheCapAreRefused)
{
    TempDir dir;
    // 40 by 30 at 3 bytes a pixel is 3600 bytes, well over the cap of 1000 set further down.
    BITMAPINFOHEADER h{sizeof(BITMAPINFOHEADER), 40, 30, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    CDIBSectionLiteEx picture;
    ASSERT_TRUE(picture.CreateFromInfo(&h, nullptr, nullptr));
    WriteFailure failure;
    ASSERT_TRUE(TiffFormat().Write(dir.Path("g.tif"), picture, {}, {}, failure));
    const std::vector<BYTE> good = ReadBytes(dir.Path("g.tif"));
    // The first case keeps a valid header whose directory lies past the end of the file; the
    // second has 41 where TIFF has 42.
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"cut to its header", std::vector<BYTE>(good.begin(), good.begin() + 8)},
        {"not TIFF", std::vector<BYTE>{'I', 'I', 41, 0, 8, 0, 0, 0}},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        WriteBytes(dir.Path("b.tif"), c.bytes);
        FormatRead r;
        ReadWith(TiffFormat(), dir.Path("b.tif"), r);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.reason, "Read Error") << c.what;
        EXPECT_TRUE(r.picture.IsEmpty()) << c.what;
    }
    // The cap outlives this test, so it is put back straight after the read, before any check; an
    // ASSERT in between could leave 1000 in force for later tests.
    const std::size_t cap = GetDibMemoryCap();
    SetDibMemoryCap(1000);
    FormatRead r;
    ReadWith(TiffFormat(), dir.Path("g.tif"), r);
    SetDibMemoryCap(cap);
    EXPECT_FALSE(r.ok);
    // A sound file that is too large gives a different reason from a broken one.
    EXPECT_EQ(r.reason, "Load Error");
}

} // namespace
