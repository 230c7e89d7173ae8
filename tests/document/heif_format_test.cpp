// HEIC and AVIF files made by libheif's own encoders (x265 and aom; tests/data/heif, see
// its README) read as they were made: lossless ones exactly with their alpha, lossy
// ones within the codec's error, and a file's rotation and mirroring applied. Broken
// files and pictures over the cap are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "document/formats/avif_format.h"
#include "document/formats/heic_format.h"
#include "document/image_formats.h"
#include "format_test_support.h"
#include "support/temp_dir.h"

namespace {

// The pattern the files were made from, 32 x 24 as stored: R G B A.
struct Rgba {
    int r, g, b, a;
};
Rgba Pattern(int x, int y)
{
    return {(8 * x) & 255, (10 * y) & 255, (255 - 4 * (x + y)) & 255,
            x < 8 && y < 6       ? 0
            : y >= 18 && y <= 20 ? 128
                                 : 255};
}

enum class Shown { AsStored, Turned90Clockwise, Mirrored };

// The stored pixel shown at (x, y).
Rgba PatternShown(Shown shown, int x, int y)
{
    switch (shown) {
    case Shown::Turned90Clockwise:
        return Pattern(y, 23 - x);
    case Shown::Mirrored:
        return Pattern(31 - x, y);
    default:
        return Pattern(x, y);
    }
}

TEST(HeifFormats, FilesOfLibheifsEncodersReadAsTheyWereMade)
{
    struct Case {
        const char* file;
        const ImageFormat& format;
        bool alpha;
        Shown shown;
        int tolerance;
    } cases[] = {
        {"rgba-lossless.heic", HeicFormat(), true, Shown::AsStored, 0},
        {"rgba-lossless.avif", AvifFormat(), true, Shown::AsStored, 0},
        {"rgb-lossy.heic", HeicFormat(), false, Shown::AsStored, 16},
        {"rgb-lossy.avif", AvifFormat(), false, Shown::AsStored, 16},
        {"rotated.heic", HeicFormat(), false, Shown::Turned90Clockwise, 0},
        {"mirrored.avif", AvifFormat(), true, Shown::Mirrored, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = TestData(std::string("heif/") + c.file);
        ASSERT_NE(FormatOfContent(path), nullptr);
        EXPECT_EQ(FormatOfContent(path)->Name(), c.format.Name());
        FormatRead r;
        ReadWith(c.format, path, r);
        ASSERT_TRUE(r.ok) << r.reason;
        const bool turned = c.shown == Shown::Turned90Clockwise;
        ASSERT_EQ(r.picture.Width(), turned ? 24 : 32);
        ASSERT_EQ(r.picture.Height(), turned ? 32 : 24);
        EXPECT_EQ(r.picture.HasAlpha(), c.alpha);
        int worst = 0;
        for (int y = 0; y < r.picture.Height(); ++y)
            for (int x = 0; x < r.picture.Width(); ++x) {
                const Rgba want = PatternShown(c.shown, x, y);
                ASSERT_EQ(AlphaAt(r.picture, x, y), c.alpha ? want.a : 255) << x << "," << y;
                if (c.alpha && want.a == 0)
                    continue;
                const COLORREF got = r.picture.ReadPixel(x, y);
                worst = std::max({worst, std::abs(GetRValue(got) - want.r), std::abs(GetGValue(got) - want.g),
                                  std::abs(GetBValue(got) - want.b)});
            }
        EXPECT_LE(worst, c.tolerance);
    }
}

// A 10-bit file (as phones write them) reads at 8 bits: a red-to-blue gradient, top to
// bottom, through heif-enc at quality 90.
TEST(HeifFormats, TenBitFilesReadAtEightBits)
{
    FormatRead r;
    ReadWith(HeicFormat(), TestData("heif/gradient-10bit.heic"), r);
    ASSERT_TRUE(r.ok) << r.reason;
    ASSERT_EQ(r.picture.Width(), 40);
    ASSERT_EQ(r.picture.Height(), 30);
    for (int y = 0; y < 30; ++y) {
        const int red = 255 - y * 255 / 29;
        const COLORREF got = r.picture.ReadPixel(20, y);
        EXPECT_NEAR(GetRValue(got), red, 12) << y;
        EXPECT_NEAR(GetBValue(got), 255 - red, 12) << y;
        EXPECT_LE(GetGValue(got), 12) << y;
    }
}

TEST(HeifFormats, BrokenFilesAndPicturesOverTheCapAreRefused)
{
    TempDir dir;
    const std::vector<BYTE> good = ReadBytes(TestData("heif/rgba-lossless.heic"));
    std::vector<BYTE> scrambled = good;
    for (std::size_t i = 40; i < scrambled.size(); i += 3)
        scrambled[i] = static_cast<BYTE>(scrambled[i] * 31 + 7);
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"cut in half", std::vector<BYTE>(good.begin(), good.begin() + long(good.size() / 2))},
        {"only the ftyp box", std::vector<BYTE>(good.begin(), good.begin() + 24)},
        {"scrambled past its header", scrambled},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        WriteBytes(dir.Path("b.heic"), c.bytes);
        FormatRead r;
        ReadWith(HeicFormat(), dir.Path("b.heic"), r);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.reason, "Read Error") << c.what;
        EXPECT_TRUE(r.picture.IsEmpty()) << c.what;
    }
    // A size of 60000 x 60000 in every image's header: refused before any decoding.
    std::vector<BYTE> huge = good;
    for (std::size_t i = 0; i + 16 <= huge.size(); ++i)
        if (std::equal(huge.begin() + long(i), huge.begin() + long(i) + 4, "ispe"))
            for (std::size_t k : {i + 8, i + 12}) {
                huge[k] = 0, huge[k + 1] = 0, huge[k + 2] = 0xEA, huge[k + 3] = 0x60;
            }
    WriteBytes(dir.Path("huge.heic"), huge);
    FormatRead claimed;
    ReadWith(HeicFormat(), dir.Path("huge.heic"), claimed);
    EXPECT_FALSE(claimed.ok);
    EXPECT_EQ(claimed.reason, "Load Error");
    const std::size_t cap = GetDibMemoryCap();
    SetDibMemoryCap(32 * 24 * 4);
    FormatRead r;
    ReadWith(AvifFormat(), TestData("heif/rgba-lossless.avif"), r);
    SetDibMemoryCap(cap);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, "Load Error");
    EXPECT_TRUE(r.picture.IsEmpty());
}

} // namespace
