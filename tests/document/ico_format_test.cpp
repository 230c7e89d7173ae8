// Icon and cursor files: the largest image is read, a bitmap with its mask or a PNG,
// with its transparency; broken files are refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "document/formats/ico_format.h"
#include "document/png_adapter.h"
#include "format_test_support.h"
#include "png_reference.h"
#include "support/temp_dir.h"

namespace {

using Bytes = std::vector<BYTE>;

void Put(Bytes& b, DWORD v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.push_back(static_cast<BYTE>(v >> (8 * i)));
}

// A bitmap image as icons hold it: a 40-byte header of twice the height, the colour
// table, the colour rows and the 1-bit mask rows, both bottom-up. `pixel(x, y)` gives
// the colour value (an index, or B G R A for 32 bits) and `clear(x, y)` the mask bit,
// y from the top.
template <class Pixel, class Clear> Bytes BitmapImage(int size, int bitCount, Pixel pixel, Clear clear)
{
    Bytes b;
    Put(b, 40, 4);
    Put(b, static_cast<DWORD>(size), 4);
    Put(b, static_cast<DWORD>(size * 2), 4);
    Put(b, 1, 2);
    Put(b, static_cast<DWORD>(bitCount), 2);
    b.resize(40, 0);
    if (bitCount == 8)
        for (int k = 0; k < 256; ++k)
            Put(b, static_cast<DWORD>(k) << 16 | static_cast<DWORD>(255 - k), 4); // red k, blue 255 - k
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x)
            Put(b, pixel(x, y), bitCount / 8);
        while (b.size() % 4)
            b.push_back(0);
    }
    for (int y = size - 1; y >= 0; --y) {
        Bytes row((static_cast<std::size_t>(size) + 31) / 32 * 4, 0);
        for (int x = 0; x < size; ++x)
            if (clear(x, y))
                row[static_cast<std::size_t>(x) / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

// An icon file (type 1) or a cursor (type 2) of the images; the directory gives each
// image's size as `sizes` says (0 meaning 256).
Bytes IconFile(const std::vector<Bytes>& images, const std::vector<int>& sizes, int type = 1)
{
    Bytes b;
    Put(b, 0, 2);
    Put(b, static_cast<DWORD>(type), 2);
    Put(b, static_cast<DWORD>(images.size()), 2);
    DWORD at = static_cast<DWORD>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        b.push_back(static_cast<BYTE>(sizes[i]));
        b.push_back(static_cast<BYTE>(sizes[i]));
        Put(b, 0, 2);
        Put(b, 1, 2);
        Put(b, 32, 2);
        Put(b, static_cast<DWORD>(images[i].size()), 4);
        Put(b, at, 4);
        at += static_cast<DWORD>(images[i].size());
    }
    for (const Bytes& image : images)
        b.insert(b.end(), image.begin(), image.end());
    return b;
}

void ReadIcon(const TempDir& dir, const Bytes& bytes, FormatRead& r, const char* name = "x.ico")
{
    WriteBytes(dir.Path(name), bytes);
    ReadWith(IcoFormat(), dir.Path(name), r);
}

// The largest image wins; a paletted image's mask becomes transparency, a 32-bit
// image's alpha is kept, and a 32-bit image with no alpha at all takes its mask.
TEST(IcoFormat, TheLargestImageIsReadWithItsTransparency)
{
    TempDir dir;
    const auto none = [](int, int) { return false; };
    const Bytes small = BitmapImage(
        4, 8, [](int, int) { return 1u; }, none);
    const Bytes paletted = BitmapImage(
        8, 8, [](int x, int) { return DWORD(x * 10); }, [](int x, int y) { return x == y; });
    const Bytes withAlpha = BitmapImage(
        8, 32, [](int x, int) { return DWORD(0x40302010) + (DWORD(x * 16) << 24); },
        [](int, int) { return true; });
    const Bytes noAlpha = BitmapImage(
        8, 32, [](int, int) { return DWORD(0x00302010); }, [](int x, int) { return x < 2; });

    FormatRead r;
    ReadIcon(dir, IconFile({small, paletted}, {4, 8}), r);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(r.picture.Width(), 8);
    EXPECT_EQ(r.picture.Height(), 8);
    EXPECT_TRUE(r.picture.HasAlpha());
    EXPECT_EQ(r.picture.ReadPixel(5, 2) & 0xFFFFFF, RGB(50, 0, 205));
    EXPECT_EQ(AlphaAt(r.picture, 3, 3), 0);
    EXPECT_EQ(AlphaAt(r.picture, 3, 4), 255);

    ReadIcon(dir, IconFile({withAlpha, small}, {8, 4}), r, "c.cur");
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(r.picture.ReadPixel(2, 5) & 0xFFFFFF, RGB(0x30, 0x20, 0x10));
    EXPECT_EQ(AlphaAt(r.picture, 2, 5), 32 + 0x40);
    EXPECT_EQ(AlphaAt(r.picture, 0, 0), 0x40);

    ReadIcon(dir, IconFile({noAlpha}, {8}), r);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(AlphaAt(r.picture, 1, 6), 0);
    EXPECT_EQ(AlphaAt(r.picture, 2, 6), 255);
    EXPECT_EQ(r.picture.ReadPixel(2, 6) & 0xFFFFFF, RGB(0x30, 0x20, 0x10));

    // No pixel masked: the picture stays as the file has it, paletted.
    ReadIcon(dir,
             IconFile({BitmapImage(
                          8, 8, [](int, int) { return 7u; }, none)},
                      {8}),
             r);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(r.picture.BitCount(), 8);
    EXPECT_FALSE(r.picture.HasAlpha());
}

// A PNG image (as 256-pixel icons are kept) is read as a PNG file is, alpha and all;
// a directory size of 0 means 256, so it counts as the largest.
TEST(IcoFormat, APngImageIsReadAsAPng)
{
    TempDir dir;
    const Bytes pngBytes = ReadBytes(TestData("pngsuite/basn6a08.png"));
    const Bytes small = BitmapImage(
        16, 8, [](int, int) { return 1u; }, [](int, int) { return false; });
    FormatRead r;
    ReadIcon(dir, IconFile({small, pngBytes}, {16, 0}), r);
    ASSERT_TRUE(r.ok) << r.reason;
    const ReferencePng ref = ReadReferencePng(TestData("pngsuite/basn6a08.png"));
    ASSERT_TRUE(ref.ok);
    ASSERT_EQ(r.picture.Width(), int(ref.width));
    for (unsigned y = 0; y < ref.height; ++y)
        for (unsigned x = 0; x < ref.width; ++x)
            ASSERT_EQ(AlphaAt(r.picture, int(x), int(y)), int(ref.At(x, y)[3])) << x << "," << y;
}

// An icon ImageMagick made from a PNG with alpha reads as that PNG, pixel for pixel.
TEST(IcoFormat, AnIconImageMagickMadeReadsAsItsSource)
{
    TempDir dir;
    FormatRead r;
    ReadIcon(dir, ReadBytes(TestData("ico/basn6a08.ico")), r);
    ASSERT_TRUE(r.ok) << r.reason;
    const ReferencePng ref = ReadReferencePng(TestData("pngsuite/basn6a08.png"));
    ASSERT_EQ(r.picture.Width(), 32);
    for (unsigned y = 0; y < ref.height; ++y)
        for (unsigned x = 0; x < ref.width; ++x) {
            const unsigned* want = ref.At(x, y);
            const int alpha = AlphaAt(r.picture, int(x), int(y));
            ASSERT_EQ(alpha, int(want[3])) << x << "," << y;
            if (alpha == 0)
                continue;
            const COLORREF got = r.picture.ReadPixel(int(x), int(y));
            ASSERT_EQ(got & 0xFFFFFF, RGB(want[0], want[1], want[2])) << x << "," << y;
        }
}

TEST(IcoFormat, BrokenFilesAreRefused)
{
    TempDir dir;
    const Bytes good = IconFile({BitmapImage(
                                    4, 8, [](int, int) { return 1u; }, [](int, int) { return false; })},
                                {4});
    struct Case {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    auto with = [&](const char* what, auto change) {
        Bytes b = good;
        change(b);
        cases.push_back({what, b});
    };
    with("no images", [](Bytes& b) { b[4] = 0; });
    with("directory cut", [](Bytes& b) { b.resize(12); });
    with("image beyond the file", [](Bytes& b) { b[18] = 0xFF; });
    with("image cut", [](Bytes& b) { b.resize(b.size() - 200); });
    with("odd doubled height", [](Bytes& b) { b[22 + 8] = 7; });
    with("huge width", [](Bytes& b) { b[22 + 7] = 0x40; });
    with("not an icon", [](Bytes& b) { b[2] = 3; });
    cases.push_back({"empty", {}});
    for (const Case& c : cases) {
        FormatRead r;
        ReadIcon(dir, c.bytes, r);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.reason, "Read Error") << c.what;
        EXPECT_TRUE(r.picture.IsEmpty()) << c.what;
    }
}

// Under a memory cap too small for it, no image is made and the icon says "Load Error",
// as the other formats do; a file larger than the cap, as theirs, and an image whose rows
// are cut stay read errors.
TEST(IcoFormat, ImagesOverTheMemoryCapAreRefused)
{
    TempDir dir;
    const Bytes bitmap = BitmapImage(
        32, 32, [](int, int) { return 0x00302010u; }, [](int x, int) { return x < 2; });
    // Its 8-bit rows fit the cap; the 32-bit picture its mask makes does not.
    const Bytes masked = BitmapImage(
        32, 8, [](int x, int) { return static_cast<DWORD>(x); }, [](int x, int) { return x < 2; });
    const Bytes png = ReadBytes(TestData("pngsuite/basn6a08.png"));
    Bytes cut = bitmap;
    cut.resize(40 + 32 * 32 * 2); // within the cap
    const struct {
        const char* what;
        const Bytes& image;
        const char* reason;
    } cases[] = {
        {"32-bit bitmap, the file over the cap", bitmap, "Read Error"},
        {"8-bit bitmap with a mask", masked, "Load Error"},
        {"PNG", png, "Load Error"},
        {"cut bitmap", cut, "Read Error"},
    };
    const std::size_t cap = GetDibMemoryCap();
    SetDibMemoryCap(3000);
    for (const auto& c : cases) {
        FormatRead r;
        ReadIcon(dir, IconFile({c.image}, {32}), r);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.reason, c.reason) << c.what;
        EXPECT_TRUE(r.picture.IsEmpty()) << c.what;
    }
    SetDibMemoryCap(cap);
    for (const Bytes* image : {&bitmap, &masked, &png}) {
        FormatRead r;
        ReadIcon(dir, IconFile({*image}, {32}), r);
        EXPECT_TRUE(r.ok) << "the same icon under the usual cap: " << r.reason;
    }
}

} // namespace
