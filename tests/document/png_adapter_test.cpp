/*
 * Checks PNG decoding and encoding by putting files into a temporary folder and comparing the
 * outcome by pixel, palette index or chunk. The decode tests start from hand-packed fixtures or
 * damaged bytes and look at the resulting DecodedBitmap. The encode tests build a bottom-up bitmap
 * in memory and give WritePngFile a PngSource that points into it. Where a save should succeed,
 * plain libpng reads the file back, so a mistake shared by the project's encoder and decoder
 * cannot hide. Tests of failed saves also look at what is left in the folder.
 */
#include "document/png_adapter.h"

#include <cstring>

#include <csignal>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "document/bgr_row.h"
#include "png_reference.h"
#include "png_test_support.h"
#include "support/temp_dir.h"

namespace {

TEST(PngDecode, TransparencyIsKeptAsAlpha)
{
    // A tRNS colour and an alpha channel both give 32 bits with alpha; the colours of
    // transparent pixels stay as the file has them.
    TempDir dir;
    // The tRNS colour equals the first pixel, which makes that pixel fully transparent while 40,
    // 50, 60 stays opaque.
    PngFixture trns;
    trns.width = 2;
    trns.rows = {{10, 20, 30, 40, 50, 60}};
    trns.hasTrnsColour = true;
    trns.trnsColour.red = 10, trns.trnsColour.green = 20, trns.trnsColour.blue = 30;
    PngFixture rgba;
    rgba.width = 2;
    rgba.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    rgba.rows = {{255, 0, 0, 0, 1, 2, 3, 128}};
    struct Case {
        const char* name;
        PngFixture fixture;
        Bgr colours[2];
        int transparency[2];
    };
    // Colours are listed blue, green, red, so the file's 10, 20, 30 is expected as 30, 20, 10.
    // Transparency runs opposite to alpha: alpha 0 gives 255, and alpha 128 gives 255 - 128 = 127.
    for (const Case& c : {Case{"tRNS", trns, {{30, 20, 10}, {60, 50, 40}}, {255, 0}},
                          Case{"RGBA", rgba, {{0, 0, 255}, {3, 2, 1}}, {255, 127}}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFixture(dir.Path("t.png"), c.fixture));
        DecodedBitmap bitmap;
        ASSERT_TRUE(DecodePngFile(dir.Path("t.png"), bitmap));
        EXPECT_TRUE(bitmap.alpha);
        ASSERT_EQ(bitmap.info.bmiHeader.biBitCount, 32);
        for (int x = 0; x < 2; ++x) {
            EXPECT_EQ(ColourAt(bitmap, x, 0), c.colours[x]);
            EXPECT_EQ(TransparencyAt(bitmap, x, 0), c.transparency[x]);
        }
    }
}

TEST(PngDecode, ShortTwoBitPaletteWidensToFourBitsWithBlackFill)
{
    TempDir dir;
    PngFixture f;
    f.width = 5;
    f.height = 2;
    f.bitDepth = 2;
    f.colorType = PNG_COLOR_TYPE_PALETTE;
    f.palette = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}};
    // Four indices per byte, highest bits first: 0b00011000 holds 0, 1, 2, 0, and the top two bits
    // of 0b01000000 give the fifth pixel, 1. The six bits after it are padding.
    f.rows = {{0b00011000, 0b01000000}, {0b10010000, 0b00000000}};
    ASSERT_TRUE(WriteFixture(dir.Path("p.png"), f));
    DecodedBitmap bitmap;
    ASSERT_TRUE(DecodePngFile(dir.Path("p.png"), bitmap));
    ASSERT_EQ(bitmap.info.bmiHeader.biBitCount, 4);
    EXPECT_EQ(bitmap.info.bmiHeader.biClrUsed, 16u);
    EXPECT_EQ(bitmap.info.bmiColors[2].rgbBlue, 200);
    // The file defines three entries, so slots 3 to 255 must be black, including those beyond the
    // 16 that biClrUsed counts. OR-ing the channels gives 0 only when all three are 0.
    for (int i = 3; i < 256; ++i)
        EXPECT_EQ(bitmap.info.bmiColors[i].rgbRed | bitmap.info.bmiColors[i].rgbGreen |
                      bitmap.info.bmiColors[i].rgbBlue,
                  0)
            << "entry " << i;
    const int top[] = {0, 1, 2, 0, 1}, bottom[] = {2, 1, 0, 0, 0};
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(IndexAt(StoredRow(bitmap, 0), x, 4), top[x]) << x;
        EXPECT_EQ(IndexAt(StoredRow(bitmap, 1), x, 4), bottom[x]) << x;
    }
}

TEST(PngDecode, DamagedOrMissingFilesGiveNothing)
{
    TempDir dir;
    const std::vector<BYTE> whole = ReadBytes(TestData("pngsuite/basn2c08.png"));
    WriteBytes(dir.Path("cut.png"), std::vector<BYTE>(whole.begin(), whole.begin() + whole.size() / 2));
    WriteBytes(dir.Path("text.png"), {'n', 'o', 't', ' ', 'p', 'n', 'g'});
    WriteBytes(dir.Path("empty.png"), {});
    for (const char* name : {"cut.png", "text.png", "empty.png", "missing.png"}) {
        DecodedBitmap bitmap;
        // Stale rows go in first, so the checks show that a failed decode clears the caller's
        // bitmap and does not just leave it untouched.
        bitmap.rows.assign(10, 1);
        EXPECT_FALSE(DecodePngFile(dir.Path(name), bitmap)) << name;
        EXPECT_TRUE(bitmap.rows.empty()) << name;
        EXPECT_EQ(bitmap.info.bmiHeader.biWidth, 0) << name;
    }
}

// A bitmap built in the test, in the canvas's form.
struct SourceBitmap {
    BITMAPINFOHEADER header{};
    std::vector<RGBQUAD> colors;
    std::vector<BYTE> bits;

    // Allocates zeroed rows of StrideFor bytes each; the positive height means the bottom row
    // comes first in memory. The colour table starts empty, and a test fills it when it needs a
    // palette or masks.
    SourceBitmap(int width, int height, int bitCount, DWORD compression = BI_RGB)
    {
        header.biSize = 40;
        header.biWidth = width;
        header.biHeight = height;
        header.biPlanes = 1;
        header.biBitCount = static_cast<WORD>(bitCount);
        header.biCompression = compression;
        bits.resize(StrideFor(width, bitCount) * height);
    }
    // Counts y from the top and flips it: with 33 rows, y = 0 lies 32 strides into bits and y = 32
    // at its start. y must stay within 0 to height - 1.
    BYTE* Row(int y)
    {
        return bits.data() + StrideFor(header.biWidth, header.biBitCount) * (header.biHeight - 1 - y);
    }
    // The result carries addresses inside this object, so the bitmap must outlive it and the
    // vectors must not grow meanwhile. An empty table goes out as null with count 0.
    PngSource Source() const
    {
        return {&header, colors.empty() ? nullptr : colors.data(), int(colors.size()), bits.data()};
    }
};

// Fills every row with seeded noise; padding bytes get noise too and must not matter.
void Noise(SourceBitmap& bitmap, unsigned seed)
{
    std::mt19937 random(seed);
    for (BYTE& b : bitmap.bits)
        b = static_cast<BYTE>(random());
}

// One source depth and the layout its file must have. plteEntries 0 marks a depth saved as RGB;
// otherwise it is the full table for fileDepth, so 5 colours at 4 bits still mean 16 entries.
struct DepthCase {
    int bitCount;
    int colors; // table entries the bitmap carries
    int fileDepth, fileColorType, plteEntries;
};

class PngRoundTrip : public ::testing::TestWithParam<DepthCase> {};

// 47 x 33 makes every depth need row padding. The file is checked with plain libpng
// and read back through the decoder.
TEST_P(PngRoundTrip, SavesAndReopensEveryDepth)
{
    const DepthCase c = GetParam();
    SourceBitmap source(47, 33, c.bitCount);
    // Noise also produces indices past a short table: with 5 colours at 4 bits, 5 to 15 can occur,
    // and their colours must agree below too.
    Noise(source, 7 + c.bitCount);
    // Green is 255 - i, so no two entries share a colour and a wrong index within the table shows.
    for (int i = 0; i < c.colors; ++i)
        source.colors.push_back(RGBQUAD{BYTE(i * 7), BYTE(255 - i), BYTE(i * 3 + 1), 0});
    TempDir dir;
    const std::string path = dir.Path("round.png");
    ASSERT_TRUE(WritePngFile(path, source.Source()));

    const auto chunks = PngChunks(ReadBytes(path));
    std::vector<std::string> types;
    // Neighbouring chunks of one type collapse into one name, because the image data may be split
    // over several IDAT chunks.
    for (const auto& chunk : chunks)
        if (types.empty() || types.back() != chunk.type)
            types.push_back(chunk.type);
    const bool palette = c.plteEntries > 0;
    const std::vector<std::string> withPalette{"IHDR", "PLTE", "IDAT", "IEND"};
    const std::vector<std::string> withoutPalette{"IHDR", "IDAT", "IEND"};
    EXPECT_EQ(types, palette ? withPalette : withoutPalette);
    ASSERT_FALSE(chunks.empty());
    const auto& ihdr = chunks[0].data;
    ASSERT_EQ(ihdr.size(), 13u);
    EXPECT_EQ(ihdr[8], c.fileDepth);
    EXPECT_EQ(ihdr[9], c.fileColorType);
    EXPECT_EQ(ihdr[10] | ihdr[11] | ihdr[12], 0) << "compression, filter and interlace methods 0";
    if (palette) {
        EXPECT_EQ(chunks[1].data.size(), std::size_t(c.plteEntries) * 3);
    }

    // Colours as the source means them, against plain libpng's reading of the file.
    BgrRowConverter converter(source.header, source.colors.data(), int(source.colors.size()));
    const ReferencePng ref = ReadReferencePng(path);
    ASSERT_TRUE(ref.ok);
    DecodedBitmap back;
    ASSERT_TRUE(DecodePngFile(path, back));
    EXPECT_EQ(back.info.bmiHeader.biBitCount, palette ? c.fileDepth : 24);
    std::vector<BYTE> row(47 * 3);
    for (int y = 0; y < 33; ++y) {
        converter.Convert(source.Row(y), row.data());
        for (int x = 0; x < 47; ++x) {
            const Bgr expected{row[3 * x], row[3 * x + 1], row[3 * x + 2]};
            const unsigned* p = ref.At(x, y);
            ASSERT_EQ((Bgr{int(p[2]), int(p[1]), int(p[0])}), expected) << "file pixel " << x << ", " << y;
            ASSERT_EQ(ColourAt(back, x, y), expected) << "reopened pixel " << x << ", " << y;
            if (palette) {
                // Equal colours do not prove equal indices, so these are compared too, each side
                // at its own depth: index 3 in a 2-bit source must be 3 in the reopened 4-bit row.
                ASSERT_EQ(IndexAt(StoredRow(back, y), x, c.fileDepth), IndexAt(source.Row(y), x, c.bitCount))
                    << "index " << x << ", " << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Depths, PngRoundTrip,
    ::testing::Values(DepthCase{1, 2, 1, 3, 2}, DepthCase{2, 4, 4, 3, 16}, DepthCase{4, 16, 4, 3, 16},
                      DepthCase{4, 5, 4, 3, 16}, DepthCase{8, 256, 8, 3, 256}, DepthCase{8, 3, 8, 3, 256},
                      DepthCase{16, 0, 8, 2, 0}, DepthCase{24, 0, 8, 2, 0}, DepthCase{32, 0, 8, 2, 0}),
    [](const ::testing::TestParamInfo<DepthCase>& info) {
        // Test names must be unique, and the colour count separates cases of the same depth, such
        // as 4bit16colours and 4bit5colours.
        return std::to_string(info.param.bitCount) + "bit" + std::to_string(info.param.colors) + "colours";
    });

TEST(PngEncode, BitFieldPicturesUseTheirMasks)
{
    SourceBitmap source(2, 1, 16, BI_BITFIELDS);
    const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
    // The three 4-byte masks travel in the colour table's place, filling exactly three RGBQUADs.
    source.colors.resize(3);
    std::memcpy(source.colors.data(), masks, sizeof masks);
    // Pure green, then pure red in 5-6-5.
    const BYTE pixels[] = {0xE0, 0x07, 0x00, 0xF8};
    // Pixels are little-endian: E0 07 is 0x07E0, all green bits, and 00 F8 is 0xF800, all red
    // bits. Read as the default 5-5-5 layout, 0x07E0 would carry a red bit, so ignored masks would
    // show.
    std::copy(pixels, pixels + 4, source.Row(0));
    TempDir dir;
    ASSERT_TRUE(WritePngFile(dir.Path("bf.png"), source.Source()));
    const ReferencePng ref = ReadReferencePng(dir.Path("bf.png"));
    ASSERT_TRUE(ref.ok);
    EXPECT_EQ((std::vector<unsigned>(ref.rgba.begin(), ref.rgba.end())),
              (std::vector<unsigned>{0, 255, 0, 255, 255, 0, 0, 255}));
}

TEST(PngEncode, RefusesBadSourcesAndMissingFolders)
{
    TempDir dir;
    SourceBitmap good(2, 2, 24);
    EXPECT_FALSE(WritePngFile(dir.Path("no/folder/a.png"), good.Source()));
    PngSource empty;
    EXPECT_FALSE(WritePngFile(dir.Path("a.png"), empty));
    SourceBitmap odd(2, 2, 24);
    // Changed after construction, so the buffer is still sized for 24 bits and only the header is
    // wrong.
    odd.header.biBitCount = 12;
    EXPECT_FALSE(WritePngFile(dir.Path("a.png"), odd.Source()));
    EXPECT_TRUE(dir.Entries().empty());
}

TEST(PngEncode, FailureMidwayKeepsTheOldFile)
{
    TempDir dir;
    const std::string path = dir.Path("old.png");
    const std::vector<BYTE> old{'o', 'l', 'd'};
    WriteBytes(path, old);
    SourceBitmap source(400, 400, 24);
    Noise(source, 1);
    // The file size limit applies to a whole process, and its hard part cannot normally be raised
    // again, so a child takes it on.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default SIGXFSZ would kill the child at the limit; ignored, it lets the write return
        // an error instead. The noise is 480,000 bytes and hardly compresses, so it runs well past
        // 20,000.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{20000, 20000};
        setrlimit(RLIMIT_FSIZE, &limit);
        // Exit code 0 means the save failed as wanted. _exit runs no destructors, so the child's
        // copy of dir does not clean up the folder the parent still checks.
        _exit(WritePngFile(path, source.Source()) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should have failed";
    EXPECT_EQ(ReadBytes(path), old);
    // The old file must be the sole entry, so a partial or temporary file left behind fails the
    // test.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"old.png"});
}

} // namespace
