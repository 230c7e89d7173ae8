/*
 * Checks how the canvas writes and reads BMP files: the exact bytes saved, the headers, row
 * orders, RLE streams and masks accepted, and the input refused. Test files are either saved by a
 * canvas and then patched, or built from nothing by OtherBmp, written into the fixture's temporary
 * folder, and loaded into a canvas whose header, pixels or raw rows are compared. Two rules run
 * through it: a refused load leaves the canvas as it was, and a failed save leaves the old file as
 * it was. Byte offsets count from the start of the file, whose 14-byte file header comes before
 * the bitmap header.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

#include "canvas/dib_section_lite_ex.h"
#include "canvas_fixtures.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty vector, not a failure, so a missing file shows up in
// the size or content checks of the caller.
std::vector<BYTE> ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

// Replaces what the file held. The stream closes on return, so the bytes are there for the load
// that follows.
void WriteAll(const fs::path& p, const std::vector<BYTE>& bytes)
{
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The top byte is cast before its shift, because 0x80 or more shifted by 24 does not fit an int.
// The caller must make sure that at + 3 lies inside the vector.
DWORD Le32(const std::vector<BYTE>& b, std::size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<DWORD>(b[at + 3]) << 24;
}

// Overwrites four bytes in place, lowest first, and never grows the vector. Negative heights are
// passed as their two's complement DWORD.
void PutLe32(std::vector<BYTE>& b, std::size_t at, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<BYTE>(v >> (8 * i));
}

class BmpFile : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // folder.
    void SetUp() override { ASSERT_FALSE(m_dir.Folder().empty()); }
    std::string Path(const char* name) const { return m_dir.Path(name); }
    TempDir m_dir;
};

TEST_F(BmpFile, Rgb24LayoutByteForByte)
{
    CDIBSectionLiteEx canvas;
    const BITMAPINFOHEADER h = Header(3, 2, 24);
    ASSERT_TRUE(canvas.CreateFromInfo(&h, nullptr, nullptr));
    // Bottom-left pixel: as rows are stored bottom-up it lands at offset 54, in the order blue,
    // green, red.
    canvas.WritePixel(0, 1, RGB(0x10, 0x20, 0x30)); // bottom row, stored first
    ASSERT_TRUE(canvas.SaveBmp(Path("a.bmp")));
    const std::vector<BYTE> file = ReadAll(Path("a.bmp"));
    // 14 + 40 bytes of headers and two rows of 12: 78. A 24-bit row of 3 pixels has 9 bytes and is
    // filled up to a multiple of four.
    ASSERT_EQ(file.size(), 78u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(Le32(file, 2), 78u);
    EXPECT_EQ(Le32(file, 6), 0u);
    EXPECT_EQ(Le32(file, 10), 54u);
    // The bitmap header goes to disk just as the canvas holds it in memory.
    EXPECT_EQ(std::memcmp(file.data() + 14, &canvas.m_info.bmiHeader, 40), 0);
    EXPECT_EQ(Le32(file, 14), 40u);
    EXPECT_EQ(Le32(file, 34), 24u); // biSizeImage: two rows of 9 bytes and 3 fill bytes
    EXPECT_EQ(file[54], 0x30);
    EXPECT_EQ(file[55], 0x20);
    EXPECT_EQ(file[56], 0x10);
}

TEST_F(BmpFile, ColourTableSizesDecideTheOffset)
{
    std::mt19937 rng(50);
    CDIBSectionLiteEx pal8, rgb16;
    ASSERT_TRUE(MakeCanvas(pal8, EveryDepth()[3], 4, 4, rng));
    ASSERT_TRUE(pal8.SaveBmp(Path("p.bmp")));
    // 54 bytes of headers and 256 colours of 4 bytes: 1078.
    EXPECT_EQ(Le32(ReadAll(Path("p.bmp")), 10), 1078u);

    // A 16-bit file without masks still carries three table entries after its
    // header; its rows are found at bfOffBits, here 20 bytes further on.
    std::vector<BYTE> file(54 + 12 + 20 + 8, 0);
    file[0] = 'B';
    file[1] = 'M';
    PutLe32(file, 2, static_cast<DWORD>(file.size()));
    PutLe32(file, 10, 86);
    BITMAPINFOHEADER h = Header(2, 2, 16);
    std::memcpy(file.data() + 14, &h, 40);
    // Distinct values, so that the saved table can be recognised byte for byte.
    for (int i = 0; i < 12; ++i)
        file[54 + i] = static_cast<BYTE>(0xA0 + i);
    file[86] = 0x00;
    // Read as 0x7C00: without masks a 16-bit pixel has five bits a channel, red in bits 10 to 14.
    file[87] = 0x7C; // bottom-left pixel pure red
    WriteAll(Path("r.bmp"), file);
    ASSERT_TRUE(rgb16.LoadBmp(Path("r.bmp")));
    EXPECT_EQ(rgb16.m_nColorCount, 3);
    EXPECT_EQ(rgb16.ReadPixel(0, 1), RGB(255, 0, 0));
    ASSERT_TRUE(rgb16.SaveBmp(Path("r2.bmp")));
    const std::vector<BYTE> saved = ReadAll(Path("r2.bmp"));
    // 54 + 12: the gap is not written back, while the table and the rows are kept unchanged.
    EXPECT_EQ(Le32(saved, 10), 66u);
    EXPECT_EQ(std::vector<BYTE>(saved.begin() + 54, saved.begin() + 66),
              std::vector<BYTE>(file.begin() + 54, file.begin() + 66));
    EXPECT_EQ(std::vector<BYTE>(saved.begin() + 66, saved.end()),
              std::vector<BYTE>(file.begin() + 86, file.end()));
}

TEST_F(BmpFile, RefusedFilesLeaveTheCanvasAsItWas)
{
    CDIBSectionLiteEx source;
    const BITMAPINFOHEADER h = Header(5, 4, 24);
    ASSERT_TRUE(source.CreateFromInfo(&h, nullptr, nullptr));
    ASSERT_TRUE(source.SaveBmp(Path("good.bmp")));
    const std::vector<BYTE> good = ReadAll(Path("good.bmp"));

    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
    };
    std::vector<Case> cases;
    // Each case starts from the same good file, 54 bytes of headers and four rows of 16, 118 in
    // all, and spoils only what it names. A change that alters the length leaves bfSize at 118.
    auto with = [&](const char* what, auto change) {
        std::vector<BYTE> b = good;
        change(b);
        cases.push_back({what, b});
    };
    with("not BM", [](auto& b) { b[0] = 'M'; });
    with("cut in the file header", [](auto& b) { b.resize(13); });
    with("cut in the bitmap header", [](auto& b) { b.resize(53); });
    // Only the size field changes, so the 40-byte header's fields are now read at the places of a
    // 12-byte one: the width 5 gives width 5 and height 0. Proper 12-byte headers do load, as a
    // later test shows.
    with("core header", [](auto& b) { PutLe32(b, 14, 12); });
    // 14 + 124 is more than the file's 118 bytes, so the header itself is cut.
    with("V5 header", [](auto& b) { PutLe32(b, 14, 124); });
    // RLE streams run from the bottom row up, so a negative height cannot go with them. The single
    // colour makes the table fit, leaving the row order as the odd part.
    with("top-down RLE", [](auto& b) {
        PutLe32(b, 22, static_cast<DWORD>(-4));
        b[28] = 8;
        PutLe32(b, 30, BI_RLE8);
        PutLe32(b, 46, 1);
    });
    with("RLE4 at 8 bits", [](auto& b) {
        b[28] = 8;
        PutLe32(b, 30, BI_RLE4);
        PutLe32(b, 46, 1);
    });
    // In the 64-byte OS/2 header compression 3 stands for Huffman coding, where a Windows header
    // uses the same number for bit masks.
    with("OS/2 Huffman", [](auto& b) {
        PutLe32(b, 14, 64);
        PutLe32(b, 30, 3);
    });
    // bfSize still promises 118 bytes and 117 are there. This is refused, while a smaller bfSize
    // that the file does fulfil loads with zero rows, as ShortPixelDataLoadsWithZeroTopRows
    // checks.
    with("bfSize beyond the real length, last row cut", [](auto& b) { b.pop_back(); });
    with("offset past bfSize", [](auto& b) { PutLe32(b, 10, static_cast<DWORD>(b.size() + 10)); });
    // With 8 bits and no colour count given the table has 256 entries, 1024 bytes, but only 100
    // follow the headers.
    with("colour table cut", [](auto& b) {
        b[28] = 8;
        b.resize(54 + 100);
    });
    // A row of 40000 pixels takes 120000 bytes, and 40000 rows 4.8 billion, more than a 32-bit
    // size can hold.
    with("claims 4 GB of rows", [](auto& b) {
        PutLe32(b, 2, 0xFFFFFFFF);
        PutLe32(b, 18, 40000);
        PutLe32(b, 22, 40000);
    });
    // About 2^44 bytes a row times 2^31 rows is 2^75, so a plain 64-bit product would wrap and
    // could look small. The height is also the one int whose negation overflows.
    with("rows beyond 64 bits", [](auto& b) {
        PutLe32(b, 18, 0x7FFFFFFF);
        PutLe32(b, 22, 0x80000000);
        b[28] = 0xFF;
        b[29] = 0xFF;
    });
    // Empty bytes mark the case where no file is written at all.
    cases.push_back({"no such file", {}});

    for (const Case& c : cases) {
        CDIBSectionLiteEx canvas;
        ASSERT_TRUE(canvas.CopyFrom(source));
        // Makes the canvas differ from the file the cases derive from, so a load that took the
        // rows in spite of its refusal would show.
        canvas.WritePixel(1, 1, RGB(7, 7, 7));
        const std::vector<BYTE> rows = Rows(canvas);
        const std::string path = Path("bad.bmp");
        // The name is used again for each case; without this the last one would find the file of
        // the case before.
        fs::remove(path);
        if (!c.bytes.empty())
            WriteAll(path, c.bytes);
        EXPECT_FALSE(canvas.LoadBmp(path)) << c.what;
        EXPECT_EQ(canvas.Width(), 5) << c.what;
        EXPECT_EQ(Rows(canvas), rows) << c.what;
    }
}

// A bitmap file as other programs write it: a header of `headerSize` bytes (12 for
// OS/2 1.x, 40, 108 or 124; extra bytes zero), then `palette` (BGRX entries, all of them
// used, or BGR for OS/2 1.x), then `pixels`.
std::vector<BYTE> OtherBmp(DWORD headerSize, int width, int height, int bitCount, DWORD compression,
                           const std::vector<BYTE>& palette, const std::vector<BYTE>& pixels,
                           const std::vector<DWORD>& masks = {})
{
    std::vector<BYTE> b(14 + headerSize, 0);
    b[0] = 'B';
    b[1] = 'M';
    // The 12-byte header has 16-bit fields, and only their low bytes are set here, so sizes must
    // stay below 256. It has no compression or colour count.
    if (headerSize == 12) {
        b[18] = static_cast<BYTE>(width);
        b[20] = static_cast<BYTE>(height);
        b[22] = 1;
        b[24] = static_cast<BYTE>(bitCount);
    } else {
        PutLe32(b, 18, static_cast<DWORD>(width));
        PutLe32(b, 22, static_cast<DWORD>(height));
        b[26] = 1;
        b[28] = static_cast<BYTE>(bitCount);
        PutLe32(b, 30, compression);
        PutLe32(b, 46, static_cast<DWORD>(palette.size() / 4));
        // Offset 54 is where V4 and V5 headers keep their masks, red, green, blue, alpha. They are
        // written inside the header, so it must be at least 56 bytes long to hold all four.
        for (std::size_t i = 0; i < masks.size(); ++i)
            PutLe32(b, 54 + 4 * i, masks[i]);
    }
    PutLe32(b, 14, headerSize);
    b.insert(b.end(), palette.begin(), palette.end());
    // Taken after the palette and before the pixels go in, so the vector's size is just the offset
    // of the rows; bfSize likewise has to wait for the pixels.
    PutLe32(b, 10, static_cast<DWORD>(b.size()));
    b.insert(b.end(), pixels.begin(), pixels.end());
    PutLe32(b, 2, static_cast<DWORD>(b.size()));
    return b;
}

// Colour k of a palette is (k, 10 k, 100 + k).
std::vector<BYTE> Palette(int entries, int entryBytes)
{
    std::vector<BYTE> p;
    for (int k = 0; k < entries; ++k) {
        // Bytes wrap for large k, green from 26 on, but red is k itself up to 255, which is what
        // Indexes relies on.
        p.push_back(static_cast<BYTE>(100 + k)); // blue
        p.push_back(static_cast<BYTE>(10 * k));  // green
        p.push_back(static_cast<BYTE>(k));       // red
        if (entryBytes == 4)
            p.push_back(0);
    }
    return p;
}

// The colour indexes of a paletted picture, top row first, read through its colours.
std::vector<int> Indexes(const CDIBSectionLiteEx& canvas)
{
    // Works only with the colours of Palette, where the red value is the index.
    std::vector<int> indexes;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            indexes.push_back(GetRValue(canvas.ReadPixel(x, y)));
    return indexes;
}

// RLE streams with every escape: runs, absolute runs (odd lengths padded to a word),
// end of line, a delta that skips pixels (left at index 0), end of picture, and a
// stream cut short or running past the picture's edges, which keeps what it drew.
TEST_F(BmpFile, RleFilesDecodeEveryEscape)
{
    struct Case {
        const char* what;
        DWORD compression;
        int width, height;
        // The bottom row comes first. In the delta case {1, 4} puts a 4 at the bottom left, {0, 2,
        // 1, 1} moves one right and one up, and {1, 9} lands at the top right: 0 0 9 over 4 0 0.
        // In RLE4 a run of 5 with 0x12 takes its halves in turn, 1 2 1 2 1.
        std::vector<BYTE> stream;
        std::vector<int> indexes; // top row first
    } cases[] = {
        {"RLE8 runs and end of line", BI_RLE8, 4, 2, {3, 5, 0, 0, 2, 1, 2, 2}, {1, 1, 2, 2, 5, 5, 5, 0}},
        {"RLE8 absolute run of three, padded", BI_RLE8, 4, 1, {0, 3, 7, 8, 9, 0, 1, 6, 0, 1}, {7, 8, 9, 6}},
        {"RLE8 delta", BI_RLE8, 3, 2, {1, 4, 0, 2, 1, 1, 1, 9, 0, 1}, {0, 0, 9, 4, 0, 0}},
        {"RLE8 cut short", BI_RLE8, 3, 2, {2, 7, 0}, {0, 0, 0, 7, 7, 0}},
        {"RLE8 past the edges", BI_RLE8, 2, 1, {9, 3, 0, 2, 0, 9, 1, 4}, {3, 3}},
        {"RLE4 runs alternate two indexes", BI_RLE4, 5, 1, {5, 0x12, 0, 1}, {1, 2, 1, 2, 1}},
        {"RLE4 absolute run of three, padded", BI_RLE4, 4, 1, {0, 3, 0xAB, 0xC0, 1, 0x44}, {10, 11, 12, 4}},
    };
    for (const Case& c : cases) {
        const int bits = c.compression == BI_RLE8 ? 8 : 4;
        WriteAll(Path("rle.bmp"),
                 OtherBmp(40, c.width, c.height, bits, c.compression, Palette(16, 4), c.stream));
        CDIBSectionLiteEx canvas;
        ASSERT_TRUE(canvas.LoadBmp(Path("rle.bmp"))) << c.what;
        EXPECT_EQ(canvas.BitCount(), bits) << c.what;
        // The rows are unpacked on loading, and the header has to say so, or a later reader would
        // take plain rows for an RLE stream.
        EXPECT_EQ(canvas.m_info.bmiHeader.biCompression, BI_RGB) << c.what;
        EXPECT_EQ(Indexes(canvas), c.indexes) << c.what;
        // Indexes looks at red alone; this checks green and blue of one colour too.
        EXPECT_EQ(canvas.ReadPixel(0, 0), RGB(c.indexes[0], 10 * c.indexes[0], 100 + c.indexes[0])) << c.what;
    }
}

// Top-down rows, OS/2 headers and V4/V5 headers all come out as the same bottom-up
// picture of the canvas's own form.
TEST_F(BmpFile, OtherHeadersAndTopDownRowsReadAsTheSamePicture)
{
    // 3 x 2, 8 bits: top row 1 2 3, bottom row 4 5 6; rows padded to 4 bytes.
    const std::vector<BYTE> bottomUp = {4, 5, 6, 0, 1, 2, 3, 0};
    const std::vector<BYTE> topDown = {1, 2, 3, 0, 4, 5, 6, 0};
    struct Case {
        const char* what;
        std::vector<BYTE> file;
    } cases[] = {
        {"top-down", OtherBmp(40, 3, -2, 8, BI_RGB, Palette(256, 4), topDown)},
        {"OS/2 1.x", OtherBmp(12, 3, 2, 8, BI_RGB, Palette(256, 3), bottomUp)},
        {"OS/2 2.x", OtherBmp(64, 3, 2, 8, BI_RGB, Palette(256, 4), bottomUp)},
        {"V4", OtherBmp(108, 3, 2, 8, BI_RGB, Palette(256, 4), bottomUp)},
        {"V5 top-down", OtherBmp(124, 3, -2, 8, BI_RGB, Palette(256, 4), topDown)},
    };
    for (const Case& c : cases) {
        WriteAll(Path("x.bmp"), c.file);
        CDIBSectionLiteEx canvas;
        ASSERT_TRUE(canvas.LoadBmp(Path("x.bmp"))) << c.what;
        // Whatever the file's header size, the canvas keeps the plain 40-byte form, with a
        // positive height even when the file gave -2.
        EXPECT_EQ(canvas.m_info.bmiHeader.biSize, 40u) << c.what;
        EXPECT_EQ(canvas.Height(), 2) << c.what;
        EXPECT_EQ(Rows(canvas), bottomUp) << c.what;
        // Index 3, the last of the top row: (3, 30, 103). Mixing up the row order would give index
        // 6.
        EXPECT_EQ(canvas.ReadPixel(2, 0), RGB(3, 30, 103)) << c.what;
        EXPECT_FALSE(canvas.HasAlpha()) << c.what;
    }
}

// A V5 header's masks decide what a 32-bit pixel's fourth byte is: alpha only when the
// masks name it, and alpha in any place (or any narrower channels) is converted to the
// picture's own form.
TEST_F(BmpFile, MasksDecideAlpha)
{
    // One pixel B G R A = 10 20 30 128, and what other masks make of the same word.
    const std::vector<BYTE> pixel = {10, 20, 30, 128};
    // Red, green, blue, alpha. The bytes 10 20 30 128 make the little-endian word 0x801E140A, so
    // these masks read blue 10, green 20, red 30 and alpha 128.
    const std::vector<DWORD> withAlpha = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    struct Case {
        const char* what;
        int bitCount;
        int height;               // -1: top-down
        std::vector<DWORD> masks; // red, green, blue, alpha
        std::vector<BYTE> pixels;
        // With alpha in the lowest byte the same word gives red 128, green 30, blue 20, alpha 10.
        // For 4444 the bytes 21 83 are 0x8321, and each 4-bit value is widened by 17: alpha 8 to
        // 136, red 3 to 51, green 2 to 34, blue 1 to 17.
        COLORREF colour;
        int alpha; // -1: no alpha
    } cases[] = {
        {"standard masks with alpha", 32, 1, withAlpha, pixel, RGB(30, 20, 10), 128},
        {"standard masks, no alpha mask", 32, 1, {0xFF0000, 0xFF00, 0xFF, 0}, pixel, RGB(30, 20, 10), -1},
        {"transparent, top-down", 32, -1, withAlpha, {10, 20, 30, 0}, RGB(30, 20, 10), 0},
        {"alpha first", 32, 1, {0xFF000000, 0xFF0000, 0xFF00, 0xFF}, pixel, RGB(128, 30, 20), 10},
        {"16-bit 4444", 16, 1, {0xF00, 0xF0, 0xF, 0xF000}, {0x21, 0x83, 0, 0}, RGB(51, 34, 17), 136},
    };
    for (const Case& c : cases) {
        WriteAll(Path("a.bmp"), OtherBmp(124, 1, c.height, c.bitCount, BI_BITFIELDS, {}, c.pixels, c.masks));
        CDIBSectionLiteEx canvas;
        ASSERT_TRUE(canvas.LoadBmp(Path("a.bmp"))) << c.what;
        EXPECT_EQ(canvas.ReadPixel(0, 0) & 0xFFFFFF, c.colour) << c.what;
        EXPECT_EQ(canvas.HasAlpha(), c.alpha >= 0) << c.what;
        if (c.alpha >= 0) {
            // The single pixel's fourth byte holds transparency, so the file's alpha is 255 minus
            // it.
            EXPECT_EQ(255 - canvas.m_pBits[3], c.alpha) << c.what;
        }
    }
}

TEST_F(BmpFile, ShortPixelDataLoadsWithZeroTopRows)
{
    CDIBSectionLiteEx canvas;
    const BITMAPINFOHEADER h = Header(2, 3, 24);
    ASSERT_TRUE(canvas.CreateFromInfo(&h, nullptr, nullptr));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            canvas.WritePixel(x, y, RGB(200, 100, 50));
    ASSERT_TRUE(canvas.SaveBmp(Path("s.bmp")));
    std::vector<BYTE> file = ReadAll(Path("s.bmp"));
    // Rows are 8 bytes, two pixels and 2 fill bytes. Only bfSize shrinks, to 66; the bytes after
    // it are still on disk, and the load must stop where bfSize says.
    PutLe32(file, 2, 54 + 8 + 4); // one row and a bit of the next
    WriteAll(Path("s.bmp"), file);

    CDIBSectionLiteEx loaded;
    ASSERT_TRUE(loaded.LoadBmp(Path("s.bmp")));
    // The 12 bytes found, not the 24 of the full picture.
    EXPECT_EQ(loaded.m_info.bmiHeader.biSizeImage, 12u);
    EXPECT_EQ(loaded.ReadPixel(1, 2), RGB(200, 100, 50));
    // The second stored row got 4 bytes: three for pixel 0 and the blue of pixel 1.
    EXPECT_EQ(loaded.ReadPixel(0, 1), RGB(200, 100, 50));
    EXPECT_EQ(loaded.ReadPixel(1, 1), RGB(0, 0, 50)); // only its blue byte was in the file
    EXPECT_EQ(loaded.ReadPixel(0, 0), RGB(0, 0, 0));
    // What is drawn into the rows the file lacked survives a save and a reload.
    loaded.WritePixel(0, 0, RGB(1, 2, 3));
    ASSERT_TRUE(loaded.SaveBmp(Path("s2.bmp")));
    // All three rows are written, although the loaded header counted only 12 bytes.
    EXPECT_EQ(ReadAll(Path("s2.bmp")).size(), 54u + 24);
    CDIBSectionLiteEx again;
    ASSERT_TRUE(again.LoadBmp(Path("s2.bmp")));
    EXPECT_EQ(again.ReadPixel(0, 0), RGB(1, 2, 3));
    EXPECT_EQ(again.ReadPixel(1, 2), RGB(200, 100, 50));
}

TEST_F(BmpFile, FailedSaveKeepsTheOldFileAndLeavesNoPartialFile)
{
    CDIBSectionLiteEx small, big;
    // The big picture needs over 120000 bytes, far past the limit set below, while its headers
    // would still fit.
    const BITMAPINFOHEADER hs = Header(2, 2, 24), hb = Header(200, 200, 24);
    ASSERT_TRUE(small.CreateFromInfo(&hs, nullptr, nullptr));
    ASSERT_TRUE(big.CreateFromInfo(&hb, nullptr, nullptr));
    ASSERT_TRUE(small.SaveBmp(Path("keep.bmp")));
    const std::vector<BYTE> before = ReadAll(Path("keep.bmp"));

    // Files may not grow past 10000 bytes: the write of the rows fails.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process when a file passes the limit; ignored, the write returns
    // an error that SaveBmp can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = old;
    // Only the soft limit is lowered, so the process may raise it again afterwards.
    tight.rlim_cur = 10000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    // The result is kept and checked after the limit and the signal handler are back, so they do
    // not reach into later tests.
    const bool saved = big.SaveBmp(Path("keep.bmp"));
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadAll(Path("keep.bmp")), before);
    // keep.bmp is the only entry left in the folder, so nothing half written stays beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir.Folder()), fs::directory_iterator()), 1);

    EXPECT_FALSE(small.SaveBmp(Path("missing/folder.bmp")));
    // A canvas without a picture has nothing to save, and no empty file may appear.
    EXPECT_FALSE(CDIBSectionLite().SaveBmp(Path("empty.bmp")));
    EXPECT_FALSE(fs::exists(Path("empty.bmp")));
}

class EveryDepthBmp : public BmpFile, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(EveryDepthBmp, SaveThenLoadGivesBackHeaderColoursAndRows)
{
    std::mt19937 rng(51);
    CDIBSectionLiteEx canvas;
    ASSERT_TRUE(MakeCanvas(canvas, GetParam(), 47, 33, rng)); // odd sizes: row padding
    RandomRows(canvas, rng);
    ASSERT_TRUE(canvas.SaveBmp(Path("x.bmp")));
    CDIBSectionLiteEx loaded;
    ASSERT_TRUE(loaded.LoadBmp(Path("x.bmp")));
    // Compares the header and the whole colour table in one go, entries the picture does not use
    // included.
    EXPECT_EQ(std::memcmp(&loaded.m_info, &canvas.m_info, sizeof(DIBINFO)), 0);
    EXPECT_EQ(loaded.m_nColorCount, canvas.m_nColorCount);
    EXPECT_EQ(Rows(loaded), Rows(canvas));
    ASSERT_TRUE(loaded.SaveBmp(Path("y.bmp")));
    // Saving what was loaded gives the same file again, so repeated saves do not drift.
    EXPECT_EQ(ReadAll(Path("y.bmp")), ReadAll(Path("x.bmp")));
}

INSTANTIATE_TEST_SUITE_P(Canvas, EveryDepthBmp, ::testing::ValuesIn(EveryDepth()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
