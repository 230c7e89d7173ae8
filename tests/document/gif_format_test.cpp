// GIF files written in the test through giflib: the first frame is read at the logical
// screen's size, its transparent index and what it does not cover transparent,
// interlaced rows in their places; broken files and pictures over the cap refused.
// Pictures written: a palette kept with its order, few colours kept exactly, more
// merged by median cut (and the save's question says so), fully transparent pixels on
// the transparent entry.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <vector>

#include <gif_lib.h>

#include "document/formats/gif_format.h"
#include "format_test_support.h"
#include "support/temp_dir.h"

namespace {

// Nine rows are enough for each of the four interlace passes to hold a row, and for the first pass
// to hold two (0 and 8). The 12 by 9 size also makes 108 pixels, which the memory cap test at the
// end relies on.
constexpr int kScreenWidth = 12, kScreenHeight = 9;

// Palette entry k is (40 k, 255 - 40 k, 7).
COLORREF Colour(int k)
{
    // Frame pixels use entries 0 to 4 only, where red and green both change with k, so a wrong
    // index shows as a wrong colour: entry 4 is (160, 95, 7).
    return RGB(40 * k, 255 - 40 * k, 7);
}

// Position and size are in pixels on the logical screen. Pixel indexes are counted from the
// frame's own corner, so a frame at (2, 1) has IndexAt(0, 0) at screen pixel (2, 1).
struct Frame {
    int left, top, width, height;
    bool interlace;
    int transparent; // -1: none
};

// Index of a frame's pixel (x, y): (x + 2 y) % 5.
int IndexAt(int x, int y)
{
    // Neighbouring rows are shifted by two indexes, so misplaced rows show: if interlaced rows
    // were taken in file order, row 1 would get row 8, which starts with index 1 instead of 2.
    return (x + 2 * y) % 5;
}

// Writes through giflib directly, not through GifFormat, so the reading tests do not depend on the
// writer under test. It returns void because the ASSERT macros need that; a failed one leaves only
// this function, and the calling test runs on.
void WriteGif(const std::string& path, const std::vector<Frame>& frames)
{
    int error = 0;
    // The false lets giflib overwrite a file that is already there; one test writes the same path
    // once per case.
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    ASSERT_NE(gif, nullptr);
    GifColorType colours[8];
    for (int k = 0; k < 8; ++k) {
        const COLORREF c = Colour(k);
        colours[k] =
            GifColorType{static_cast<GifByteType>(GetRValue(c)), static_cast<GifByteType>(GetGValue(c)),
                         static_cast<GifByteType>(GetBValue(c))};
    }
    ColorMapObject* map = GifMakeMapObject(8, colours);
    // The version goes out with the file header, so it has to be chosen before the screen
    // descriptor is put. Graphics control extensions belong to GIF89a.
    EGifSetGifVersion(gif, true);
    ASSERT_EQ(EGifPutScreenDesc(gif, kScreenWidth, kScreenHeight, 8, 0, map), GIF_OK);
    for (const Frame& f : frames) {
        if (f.transparent >= 0) {
            // Bit 0 of the first byte turns transparency on, the next two bytes are a zero delay,
            // and the last is the transparent index. The block applies to the image that follows
            // it, so it must be put before the image descriptor.
            GifByteType control[4] = {1, 0, 0, GifByteType(f.transparent)};
            ASSERT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control), GIF_OK);
        }
        ASSERT_EQ(EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, nullptr), GIF_OK);
        std::vector<GifPixelType> line(static_cast<std::size_t>(f.width));
        std::vector<int> order;
        // giflib writes lines in the order they are given, even for an interlaced image, so the
        // four passes are laid out here. For 9 rows the order is 0, 8, then 4, then 2, 6, then 1,
        // 3, 5, 7.
        if (f.interlace) {
            for (int y = 0; y < f.height; y += 8)
                order.push_back(y);
            for (int y = 4; y < f.height; y += 8)
                order.push_back(y);
            for (int y = 2; y < f.height; y += 4)
                order.push_back(y);
            for (int y = 1; y < f.height; y += 2)
                order.push_back(y);
        } else {
            for (int y = 0; y < f.height; ++y)
                order.push_back(y);
        }
        for (int y : order) {
            // The index comes from the row's place in the picture, y, not from its turn in the
            // file, so both layouts must decode to the same picture.
            for (int x = 0; x < f.width; ++x)
                line[std::size_t(x)] = GifPixelType(IndexAt(x, y));
            ASSERT_EQ(EGifPutLine(gif, line.data(), f.width), GIF_OK);
        }
    }
    // giflib keeps its own copy of the map for the screen, so this one is still ours to free.
    GifFreeMapObject(map);
    ASSERT_EQ(EGifCloseFile(gif, &error), GIF_OK);
}

TEST(GifFormat, TheFirstFrameReadsWithItsTransparency)
{
    TempDir dir;
    struct Case {
        const char* what;
        std::vector<Frame> frames;
        bool alpha;
    } cases[] = {
        {"whole screen, opaque", {{0, 0, kScreenWidth, kScreenHeight, false, -1}}, false},
        {"interlaced, index 3 transparent", {{0, 0, kScreenWidth, kScreenHeight, true, 3}}, true},
        {"a smaller first frame, then another",
         {{2, 1, 7, 5, false, -1}, {0, 0, kScreenWidth, kScreenHeight, false, -1}},
         true},
    };
    // The third case needs alpha although no index is transparent, because its 7 by 5 frame leaves
    // part of the screen bare. Its second frame covers the whole screen, so a reader that drew
    // that one too would make the bare pixels opaque.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteGif(dir.Path("g.gif"), c.frames);
        FormatRead r;
        ReadWith(GifFormat(), dir.Path("g.gif"), r);
        ASSERT_TRUE(r.ok) << r.reason;
        ASSERT_EQ(r.picture.Width(), kScreenWidth);
        ASSERT_EQ(r.picture.Height(), kScreenHeight);
        EXPECT_EQ(r.picture.HasAlpha(), c.alpha);
        const Frame& f = c.frames.front();
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) {
                const bool inside = x >= f.left && x < f.left + f.width && y >= f.top && y < f.top + f.height;
                // Outside the frame there is no index. The -1 there equals a frame's "none" value,
                // but such pixels are already clear through the first half of the next condition.
                const int index = inside ? IndexAt(x - f.left, y - f.top) : -1;
                const bool clear = !inside || index == f.transparent;
                ASSERT_EQ(AlphaAt(r.picture, x, y), clear ? 0 : 255) << x << "," << y;
                if (!clear) {
                    // The mask compares only the three colour bytes, whatever the top byte holds.
                    ASSERT_EQ(r.picture.ReadPixel(x, y) & 0xFFFFFF, Colour(index)) << x << "," << y;
                }
            }
    }
}

// A GIF as giflib reads it: the global map and the first frame's indexes, top row first.
struct GifFile {
    std::vector<COLORREF> map;
    std::vector<int> indexes;
    int transparent = -1;
};

// Gives the tests a view of the entries and indexes themselves, which a picture read through
// GifFormat might not show. It returns a value, so ASSERT cannot be used; a file that does not
// open is reported and gives an empty result.
GifFile ReadGif(const std::string& path)
{
    GifFile f;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    EXPECT_NE(gif, nullptr);
    if (!gif)
        return f;
    // Slurping decodes the whole file and puts interlaced rows back in their places, so the
    // indexes below run from the top row down.
    EXPECT_EQ(DGifSlurp(gif), GIF_OK);
    if (gif->SColorMap)
        for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
            const GifColorType c = gif->SColorMap->Colors[i];
            f.map.push_back(RGB(c.Red, c.Green, c.Blue));
        }
    if (gif->ImageCount > 0) {
        const SavedImage& image = gif->SavedImages[0];
        f.indexes.assign(image.RasterBits, image.RasterBits + image.ImageDesc.Width * image.ImageDesc.Height);
        // Without a control block for the first image the call fails and transparent stays -1; a
        // block with transparency off also gives -1.
        GraphicsControlBlock control;
        if (DGifSavedExtensionToGCB(gif, 0, &control) == GIF_OK)
            f.transparent = control.TransparentColor;
    }
    DGifCloseFile(gif, &error);
    return f;
}

// Writes the picture and reads it back through the format.
void RoundTrip(const CDIBSectionLite& picture, const SaveOptions& options, const std::string& path,
               FormatRead& r)
{
    // Metadata is left empty, so what comes back rests on the picture and the options alone. A
    // failed ASSERT here returns to the test without stopping it.
    WriteFailure failure;
    ASSERT_TRUE(GifFormat().Write(path, picture, {}, options, failure)) << failure.words;
    ReadWith(GifFormat(), path, r);
    ASSERT_TRUE(r.ok) << r.reason;
    ASSERT_EQ(r.picture.Width(), picture.Width());
    ASSERT_EQ(r.picture.Height(), picture.Height());
}

TEST(GifFormat, APalettedPictureKeepsItsTableAndIndexes)
{
    TempDir dir;
    std::mt19937 random(21);
    // A width of 13 fills no whole number of bytes at 1 or 4 bits, so the last byte of a row is
    // only partly used. With 91 pixels, an 8-bit picture cannot use all 256 entries, yet the full
    // table must be written.
    for (int bits : {1, 4, 8}) {
        SCOPED_TRACE(bits);
        CDIBSectionLiteEx picture;
        ASSERT_TRUE(MakeNoisePicture(picture, 13, 7, bits, false, random));
        WriteFailure failure;
        ASSERT_TRUE(GifFormat().Write(dir.Path("p.gif"), picture, {}, {}, failure));
        EXPECT_EQ(GifFormat().LossText(picture), "");
        const GifFile f = ReadGif(dir.Path("p.gif"));
        ASSERT_EQ(f.map.size(), std::size_t(1) << bits);
        for (std::size_t i = 0; i < f.map.size(); ++i) {
            const RGBQUAD e = picture.m_info.bmiColors[i];
            ASSERT_EQ(f.map[i], RGB(e.rgbRed, e.rgbGreen, e.rgbBlue)) << i;
        }
        EXPECT_EQ(f.transparent, -1);
        ASSERT_EQ(f.indexes.size(), 13u * 7u);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x) {
                // Picture rows are stored bottom up, so row y from the top is stored row 6 - y.
                // Leftmost pixels sit in the high bits: at 4 bits x = 3 is the low half of byte 1,
                // and at 1 bit x = 9 is bit 6 of byte 1.
                const BYTE* row = picture.m_pBits + picture.Stride() * std::size_t(6 - y);
                const int index = bits == 8   ? row[x]
                                  : bits == 4 ? (row[x / 2] >> (x % 2 ? 0 : 4)) & 15
                                              : (row[x / 8] >> (7 - x % 8)) & 1;
                ASSERT_EQ(f.indexes[std::size_t(y * 13 + x)], index) << x << "," << y;
            }
    }
}

// An 8-bit picture whose table is shorter than its indexes: every index keeps an entry.
TEST(GifFormat, IndexesPastAShortTableStayInsideTheColourMap)
{
    TempDir dir;
    // The 3 near the end is the number of colours used, which makes the table shorter than 8 bits
    // allow. Four 8-bit pixels fill the 4-byte row exactly, so one copy sets them all.
    BITMAPINFOHEADER h{sizeof h, 4, 1, 1, 8, BI_RGB, 0, 0, 0, 3, 0};
    const RGBQUAD table[3] = {{10, 20, 30, 0}, {40, 50, 60, 0}, {70, 80, 90, 0}};
    CDIBSectionLiteEx picture;
    ASSERT_TRUE(picture.CreateFromInfo(&h, table, nullptr));
    ASSERT_EQ(picture.m_nColorCount, 3);
    const BYTE indexes[4] = {0, 2, 9, 1};
    std::memcpy(picture.m_pBits, indexes, 4);
    WriteFailure failure;
    ASSERT_TRUE(GifFormat().Write(dir.Path("s.gif"), picture, {}, {}, failure));
    const GifFile f = ReadGif(dir.Path("s.gif"));
    // GIF tables have a power of two entries. Index 9 does not fit in 8, so 16 are expected, with
    // black in those the picture's table lacks. RGBQUAD lists blue first, hence entry 2 reads as
    // RGB(90, 80, 70).
    ASSERT_EQ(f.map.size(), 16u);
    EXPECT_EQ(f.map[2], RGB(90, 80, 70));
    EXPECT_EQ(f.map[9], RGB(0, 0, 0));
    EXPECT_EQ(f.indexes, (std::vector<int>{0, 2, 9, 1}));
}

TEST(GifFormat, FewColoursAreKeptExactlyWithTheirTransparency)
{
    TempDir dir;
    // 255 colours and a transparent top row, or 256 colours without: both fit exactly.
    for (bool alpha : {false, true}) {
        SCOPED_TRACE(alpha);
        // Transparency takes one of the 256 entries, which leaves 255 for colours.
        const int colours = alpha ? 255 : 256;
        BITMAPINFOHEADER h{sizeof h, 32, 18, 1, WORD(alpha ? 32 : 24), BI_RGB, 0, 0, 0, 0, 0};
        CDIBSectionLiteEx picture;
        ASSERT_TRUE(picture.CreateFromInfo(&h, nullptr, nullptr));
        picture.m_bAlpha = alpha;
        const int bytes = alpha ? 4 : 3;
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 32; ++x) {
                BYTE* p = picture.m_pBits + picture.Stride() * std::size_t(y) + std::size_t(x) * bytes;
                // Of the 576 pixels, 544 lie below the top row, so every colour occurs at least
                // twice among the opaque ones. The first byte alone tells the colours apart.
                const int k = (x + 32 * y) % colours;
                p[0] = BYTE(k), p[1] = BYTE(255 - k), p[2] = BYTE(k * 5);
                if (alpha)
                    p[3] = y == 17 ? 255 : 0;
            }
        EXPECT_EQ(GifFormat().LossText(picture), "");
        FormatRead r;
        RoundTrip(picture, {}, dir.Path("c.gif"), r);
        EXPECT_EQ(r.picture.HasAlpha(), alpha);
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 32; ++x) {
                // Stored row 17 is the top row, so the pixels made transparent above come back at
                // y = 0. The stored fourth byte is inverted alpha: 255 is fully transparent, 0
                // opaque.
                const bool clear = alpha && y == 0;
                ASSERT_EQ(AlphaAt(r.picture, x, y), clear ? 0 : 255) << x << "," << y;
                if (!clear) {
                    ASSERT_EQ(r.picture.ReadPixel(x, y) & 0xFFFFFF, picture.ReadPixel(x, y) & 0xFFFFFF)
                        << x << "," << y;
                }
            }
        EXPECT_EQ(ReadGif(dir.Path("c.gif")).transparent >= 0, alpha);
        // One colour more than the entries hold is merged, and the question says so.
        BYTE* p = picture.m_pBits + std::size_t(bytes);
        // No k gives (1, 2, 3), and the colour it replaces also occurs further on, so the count
        // really grows by one: to 257 colours, or to 256 beside the transparent entry.
        p[0] = 1, p[1] = 2, p[2] = 3;
        if (alpha)
            p[3] = 0;
        EXPECT_EQ(GifFormat().LossText(picture),
                  "GIF keeps at most 256 colours; this picture has more, so they will be reduced to 256.");
    }
}

TEST(GifFormat, AnOpenedGifSavedAgainKeepsItsEntriesInOrder)
{
    TempDir dir;
    WriteGif(dir.Path("in.gif"), {{0, 0, kScreenWidth, kScreenHeight, true, 3}});
    const GifFile in = ReadGif(dir.Path("in.gif"));
    PictureMetadata metadata;
    SaveOptions options;
    CDIBSectionLiteEx picture;
    std::string reason;
    ASSERT_TRUE(GifFormat().Read(dir.Path("in.gif"), picture, metadata, options, reason));
    WriteFailure failure;
    // The metadata and options filled by the read are handed on, as when an opened file is saved.
    ASSERT_TRUE(GifFormat().Write(dir.Path("out.gif"), picture, metadata, options, failure));
    const GifFile out = ReadGif(dir.Path("out.gif"));
    // Pixels use entries 0 to 4 only, so equal maps mean that unused entries 5 to 7 survive as
    // well, and that the table is neither sorted nor packed.
    EXPECT_EQ(out.map, in.map);
    EXPECT_EQ(out.transparent, 3);
    // The file's rows were interlaced; the written ones are not, and hold the same indexes.
    ASSERT_EQ(out.indexes.size(), std::size_t(kScreenWidth * kScreenHeight));
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            ASSERT_EQ(out.indexes[std::size_t(y * kScreenWidth + x)], IndexAt(x, y)) << x << "," << y;
}

TEST(GifFormat, ManyColoursAreMergedTheSameWayEachTimeAndTheQuestionSaysSo)
{
    TempDir dir;
    // A smooth ramp of 64 x 64 colours: each one's entry stays near it.
    BITMAPINFOHEADER h{sizeof h, 64, 64, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    CDIBSectionLiteEx picture;
    ASSERT_TRUE(picture.CreateFromInfo(&h, nullptr, nullptr));
    picture.m_bAlpha = true;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            BYTE* p = picture.m_pBits + picture.Stride() * std::size_t(y) + std::size_t(x) * 4;
            // Blue follows x and green follows y in steps of 4, giving 4096 different colours.
            // Column 0 is fully transparent, column 1 half transparent and the rest opaque, so
            // each kind can be checked by its column.
            p[0] = BYTE(x * 4), p[1] = BYTE(y * 4), p[2] = 128;
            p[3] = x == 0 ? 255 : x == 1 ? 128 : 0;
        }
    EXPECT_EQ(
        GifFormat().LossText(picture),
        "GIF keeps at most 256 colours; this picture has more, so they will be reduced to 256. GIF keeps "
        "only fully transparent pixels; partly transparent ones become opaque over white.");
    FormatRead r;
    RoundTrip(picture, {}, dir.Path("m.gif"), r);
    std::set<COLORREF> seen;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(AlphaAt(r.picture, x, 63 - y), x == 0 ? 0 : 255) << x << "," << y;
            if (x < 2)
                continue;
            const COLORREF got = r.picture.ReadPixel(x, 63 - y);
            seen.insert(got);
            EXPECT_EQ(GetRValue(got), 128);
            // The 3968 opaque colours share at most 255 entries, about 16 to each. An even 4 by 4
            // group spans 12 levels a side, so a sound split stays within 16.
            EXPECT_NEAR(GetGValue(got), y * 4, 16) << x << "," << y;
            EXPECT_NEAR(GetBValue(got), x * 4, 16) << x << "," << y;
        }
    EXPECT_LE(seen.size(), 255u);
    // The lower bound catches a merge that leaves many entries unused, which the tolerances alone
    // might let through.
    EXPECT_GT(seen.size(), 200u);
    // Half transparent over white: (128 + 255) / 2 and so on.
    const COLORREF half = r.picture.ReadPixel(1, 0);
    EXPECT_NEAR(GetRValue(half), 191, 8);
    // A merged picture has its transparent entry last, unlike a kept palette, where it stays at
    // its old index.
    EXPECT_EQ(ReadGif(dir.Path("m.gif")).transparent, 255);
    WriteFailure failure;
    ASSERT_TRUE(GifFormat().Write(dir.Path("again.gif"), picture, {}, {}, failure));
    // Byte equality also covers the order of the entries, which comparing the decoded pictures
    // would miss.
    EXPECT_EQ(ReadBytes(dir.Path("again.gif")), ReadBytes(dir.Path("m.gif")));
}

TEST(GifFormat, PicturesGifCannotHoldAreNotWritten)
{
    TempDir dir;
    // GIF stores width and height in 16 bits, so 70000 cannot be written. One row keeps the
    // picture small in memory.
    BITMAPINFOHEADER h{sizeof h, 70000, 1, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    CDIBSectionLiteEx wide;
    ASSERT_TRUE(wide.CreateFromInfo(&h, nullptr, nullptr));
    WriteFailure failure;
    EXPECT_FALSE(GifFormat().Write(dir.Path("w.gif"), wide, {}, {}, failure));
    EXPECT_EQ(failure.words, "GIF files hold at most 65535 by 65535 pixels");
    // The refusal must not leave an empty or partial file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.Path("w.gif")));
}

TEST(GifFormat, BrokenFilesAndPicturesOverTheCapAreRefused)
{
    TempDir dir;
    WriteGif(dir.Path("good.gif"), {{0, 0, kScreenWidth, kScreenHeight, false, -1}});
    const std::vector<BYTE> good = ReadBytes(dir.Path("good.gif"));
    // The file without an image ends after the 13 bytes of header and screen descriptor and the 24
    // bytes of the 8-entry map. The next one is a bare header for a 1 by 1 screen with no colour
    // map.
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"cut in the rows",
         std::vector<BYTE>(good.begin(), good.begin() + static_cast<long>(good.size()) - 12)},
        {"no image", std::vector<BYTE>(good.begin(), good.begin() + 13 + 24)},
        {"not GIF", std::vector<BYTE>{'G', 'I', 'F', '8', '8', 'a', 1, 0, 1, 0, 0, 0, 0}},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        WriteBytes(dir.Path("b.gif"), c.bytes);
        // A fresh result for each case, so an empty picture cannot be left over from the case
        // before.
        FormatRead r;
        ReadWith(GifFormat(), dir.Path("b.gif"), r);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.reason, "Read Error") << c.what;
        EXPECT_TRUE(r.picture.IsEmpty()) << c.what;
    }
    const std::size_t cap = GetDibMemoryCap();
    // At 12 by 9 the picture needs at least 108 bytes even with one byte a pixel, so a cap of 100
    // refuses a file that is otherwise good. The old cap is put back before the checks, so later
    // tests run with it. The reason differs from that of a broken file.
    SetDibMemoryCap(100);
    FormatRead r;
    ReadWith(GifFormat(), dir.Path("good.gif"), r);
    SetDibMemoryCap(cap);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, "Load Error");
}

} // namespace
