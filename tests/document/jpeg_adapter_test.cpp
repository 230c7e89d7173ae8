/*
 * Checks JPEG reading and writing end to end, on sample files and on files the tests make in a
 * temporary folder. ReadJpegFile hands back a size and one packed buffer of three bytes per pixel,
 * which Decoded copies into a vector for comparison, while DecodeJpegFile fills a BufferTarget row
 * by row and also does the reduced decodes. The write tests look at the markers of their output,
 * read it back or compare it byte for byte. Random pixels come from fixed seeds, and no test
 * relies on files or state left by another.
 */
#include "document/jpeg_adapter.h"

#include <csignal>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "document/formats/jpeg_format.h"
#include "jpeg_test_support.h"
#include "support/picture.h"
#include "support/temp_dir.h"

namespace {

// The buffer carries no length, so it must not be null and the size must be the one its read
// reported. The cast makes the product a size_t before it can overflow unsigned.
std::vector<BYTE> Decoded(const JpegBuffer& buffer, unsigned width, unsigned height)
{
    return std::vector<BYTE>(buffer.get(), buffer.get() + std::size_t(width) * height * 3);
}

int MaxDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b)
{
    // Vectors of different sizes start at 256, one more than two bytes can differ by, so they fail
    // whatever tolerance the caller allows.
    int worst = a.size() == b.size() ? 0 : 256;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return worst;
}

TEST(JpegRead, BaselineAndProgressiveDecodeToTheReferencePixels)
{
    const RgbImage reference = ReadPpm(TestData("jpeg/testimg.ppm"));
    // ReadPpm gives a 0 x 0 image when the header is not the one it expects, so this stops the
    // test before anything is compared with an empty reference.
    ASSERT_EQ(reference.width, 227u);
    for (const char* name : {"jpeg/testorig.jpg", "jpeg/testprog.jpg"}) {
        unsigned width = 0, height = 0;
        JpegBuffer buffer = ReadJpegFile(TestData(name), width, height);
        ASSERT_TRUE(buffer) << name;
        EXPECT_EQ(width, reference.width) << name;
        EXPECT_EQ(height, reference.height) << name;
        // The match is exact: a change of inverse DCT or chroma upsampling that moves a single
        // byte by one fails here.
        EXPECT_TRUE(Decoded(buffer, width, height) == reference.pixels) << name;
    }
}

TEST(JpegRead, GreyFilesExpandToEqualChannels)
{
    unsigned width = 0, height = 0;
    JpegBuffer buffer = ReadJpegFile(TestData("jpeg/testimggray.jpg"), width, height);
    ASSERT_TRUE(buffer);
    ASSERT_EQ(width, 227u);
    std::vector<BYTE> pixels = Decoded(buffer, width, height);
    // A buffer filled with one value would also have equal channels, so at least one pixel must
    // differ from the first.
    bool varied = false;
    for (std::size_t i = 0; i < pixels.size(); i += 3) {
        ASSERT_EQ(pixels[i], pixels[i + 1]) << "pixel " << i / 3;
        ASSERT_EQ(pixels[i], pixels[i + 2]) << "pixel " << i / 3;
        varied = varied || pixels[i] != pixels[0];
    }
    EXPECT_TRUE(varied);
}

// Six 8 x 8 blocks of known colours, stored the way Adobe's writers store CMYK.
class JpegCmyk : public ::testing::TestWithParam<J_COLOR_SPACE> {};

TEST_P(JpegCmyk, FourComponentFilesConvertToTheirColours)
{
    struct Swatch {
        BYTE c, m, y, k; // ink amounts
        BYTE r, g, b;
    };
    // Each channel is what the inks leave of 255. The last swatch has no coloured ink and 128 of
    // black, which leaves 255 - 128 = 127 in all three channels.
    const Swatch swatches[] = {{0, 255, 255, 0, 255, 0, 0}, {255, 0, 255, 0, 0, 255, 0},
                               {255, 255, 0, 0, 0, 0, 255}, {0, 0, 0, 0, 255, 255, 255},
                               {0, 0, 0, 255, 0, 0, 0},     {0, 0, 0, 128, 127, 127, 127}};
    const unsigned width = 48, height = 8;
    std::vector<BYTE> cmyk(width * height * 4);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            // Columns 0 to 7 take the first swatch and 40 to 47 the sixth, so the width must stay
            // at eight times the number of swatches.
            const Swatch& s = swatches[x / 8];
            BYTE* p = &cmyk[(y * width + x) * 4];
            // Samples are stored inverted, 255 meaning no ink: the red swatch, with inks 0, 255,
            // 255, 0, is stored as 255, 0, 0, 255.
            p[0] = 255 - s.c, p[1] = 255 - s.m, p[2] = 255 - s.y, p[3] = 255 - s.k;
        }
    TempDir dir;
    const std::string path = dir.Path("cmyk.jpg");
    ASSERT_TRUE(WriteAdobeCmyk(path, cmyk, width, height, GetParam()));
    unsigned w = 0, h = 0;
    JpegBuffer buffer = ReadJpegFile(path, w, h);
    ASSERT_TRUE(buffer);
    ASSERT_EQ(w, width);
    for (unsigned i = 0; i < 6; ++i) {
        // Takes row 4 and the fifth column of each swatch, away from its neighbours' edges. For
        // swatch 2 that is pixel 4 * 48 + 20 = 212, at byte 636.
        const BYTE* p = buffer.get() + (4 * width + i * 8 + 4) * 3;
        EXPECT_NEAR(p[0], swatches[i].r, 3) << "swatch " << i;
        EXPECT_NEAR(p[1], swatches[i].g, 3) << "swatch " << i;
        EXPECT_NEAR(p[2], swatches[i].b, 3) << "swatch " << i;
    }
}

// JCS_CMYK stores the four samples as given; JCS_YCCK makes libjpeg turn the first three into luma
// and chroma, so the reader has one more conversion to undo.
INSTANTIATE_TEST_SUITE_P(Storage, JpegCmyk, ::testing::Values(JCS_CMYK, JCS_YCCK));

// Pillow's Adobe YCCK sample shows red letters on black; read with the wrong ink
// convention it would be cyan on white.
TEST(JpegRead, AdobeYcckSampleShowsRedOnBlack)
{
    unsigned width = 0, height = 0;
    JpegBuffer buffer = ReadJpegFile(TestData("jpeg/pil_sample_cmyk.jpg"), width, height);
    ASSERT_TRUE(buffer);
    ASSERT_EQ(width, 100u);
    ASSERT_EQ(height, 100u);
    std::size_t red = 0, dark = 0;
    const std::vector<BYTE> pixels = Decoded(buffer, width, height);
    for (std::size_t i = 0; i < pixels.size(); i += 3) {
        // Each comparison adds 0 or 1. No pixel counts as both red and dark, since one needs a
        // first channel above 180 and the other one below 60.
        red += pixels[i] > 180 && pixels[i + 1] < 80 && pixels[i + 2] < 80;
        dark += pixels[i] < 60 && pixels[i + 1] < 60 && pixels[i + 2] < 60;
    }
    EXPECT_GT(red, 500u);
    EXPECT_GT(dark, 5000u);
}

// A reduced decode is the picture at that size: each pixel near the mean of the block
// of full-size pixels it stands for, baseline, progressive and CMYK files alike.
TEST(JpegRead, ReducedDecodesAverageTheirBlocks)
{
    for (const char* name : {"jpeg/testorig.jpg", "jpeg/testprog.jpg", "jpeg/pil_sample_cmyk.jpg"}) {
        BufferTarget full;
        ASSERT_TRUE(DecodeJpegFile(TestData(name), full)) << name;
        for (unsigned d : {2u, 4u, 8u}) {
            SCOPED_TRACE(std::string(name) + " 1/" + std::to_string(d));
            BufferTarget small;
            ASSERT_TRUE(DecodeJpegFile(TestData(name), small, d));
            // Reduced sizes round up, so a partial block at the edge still gets a pixel: 227
            // columns at 1/8 give (227 + 7) / 8 = 29.
            ASSERT_EQ(small.m_width, (full.m_width + d - 1) / d);
            ASSERT_EQ(small.m_height, (full.m_height + d - 1) / d);
            double error = 0;
            for (unsigned y = 0; y < small.m_height; ++y)
                for (unsigned x = 0; x < small.m_width; ++x)
                    for (unsigned c = 0; c < 3; ++c) {
                        // n counts the pixels really summed, because blocks at the right and
                        // bottom edges can be cut short. At 1/8 of 227 columns the last block
                        // holds only columns 224 to 226.
                        unsigned sum = 0, n = 0;
                        for (unsigned v = y * d; v < std::min(full.m_height, (y + 1) * d); ++v)
                            for (unsigned u = x * d; u < std::min(full.m_width, (x + 1) * d); ++u, ++n)
                                sum += full.Row(v)[3 * u + c];
                        error += std::abs(double(small.Row(y)[3 * x + c]) - double(sum) / n);
                    }
            // The bound is on the mean error over all channels, so single pixels at sharp edges
            // may be further off.
            EXPECT_LT(error / (small.m_width * small.m_height * 3.0), 6.0);
        }
    }
    BufferTarget target;
    for (unsigned refused : {0u, 3u, 16u})
        EXPECT_FALSE(DecodeJpegFile(TestData("jpeg/testorig.jpg"), target, refused)) << refused;
}

TEST(JpegRead, ReductionIsTheLargestThatStillFillsTheShownSize)
{
    struct Case {
        unsigned width, height, shownWidth, shownHeight, reduction;
    };
    // The reduced picture must cover the shown size in both directions. 6000 / 4 = 1500 just fills
    // 1500, but 1501 forces a reduction of 2. Sizes round up, so 6001 / 8 counts as 751. In the
    // sixth case the width alone, 3001 against 3000, rules out even 2.
    const Case cases[] = {
        {6000, 4000, 1500, 1000, 4}, {6000, 4000, 1501, 1000, 2},
        {6000, 4000, 750, 500, 8},   {6000, 4000, 100, 1, 8},
        {6001, 4001, 751, 501, 8},   {6000, 4000, 3001, 10, 1},
        {800, 600, 1500, 1000, 1},   {0, 0, 0, 0, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JpegReductionFor(c.width, c.height, c.shownWidth, c.shownHeight), c.reduction)
            << c.width << "x" << c.height << " shown " << c.shownWidth << "x" << c.shownHeight;
}

TEST(JpegRead, DamagedFilesGiveNoBuffer)
{
    TempDir dir;
    std::vector<BYTE> original = ReadBytes(TestData("jpeg/testorig.jpg"));
    const std::string cut = dir.Path("cut.jpg");
    WriteBytes(cut, std::vector<BYTE>(original.begin(), original.begin() + original.size() * 2 / 3));
    const std::string text = dir.Path("text.jpg");
    WriteBytes(text, {'h', 'e', 'l', 'l', 'o', '\n'});
    const std::string headerOnly = dir.Path("header.jpg");
    WriteBytes(headerOnly, std::vector<BYTE>(original.begin(), original.begin() + 300));

    for (const std::string& path : {TestData("jpeg/testorig12.jpg"), TestData("jpeg/truncated_jpeg.jpg"), cut,
                                    text, headerOnly, dir.Path("missing.jpg")}) {
        // Starting at 99 shows that a failed read itself sets both sizes to 0, instead of leaving
        // the caller's values.
        unsigned width = 99, height = 99;
        EXPECT_FALSE(ReadJpegFile(path, width, height)) << path;
        EXPECT_EQ(width, 0u) << path;
        EXPECT_EQ(height, 0u) << path;
        BufferTarget target;
        EXPECT_FALSE(DecodeJpegFile(path, target)) << path;
    }
}

// The standard fixes the output of mt19937, so a seed gives the same pixels on each run; the cast
// keeps the low eight bits of each number.
std::vector<BYTE> Noise(unsigned width, unsigned height, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<BYTE> pixels(std::size_t(width) * height * 3);
    for (BYTE& b : pixels)
        b = static_cast<BYTE>(random());
    return pixels;
}

TEST(JpegWrite, WritesBaselineJfifWithQuality100Tables)
{
    TempDir dir;
    // Width and height differ, so the frame header check below would notice them swapped, and
    // neither is a multiple of 8, so edge blocks are partial.
    const std::vector<BYTE> pixels = Noise(17, 9, 5);
    ASSERT_EQ(WriteJpegFile(dir.Path("q.jpg"), pixels.data(), 17, 9, 100), 1);
    // Not const, because the lookups below use operator[], which gives an empty list for a marker
    // the file lacks.
    auto segments = JpegSegments(ReadBytes(dir.Path("q.jpg")));
    ASSERT_EQ(segments[0xE0].size(), 1u);
    EXPECT_EQ(std::string(segments[0xE0][0].begin(), segments[0xE0][0].begin() + 5),
              std::string("JFIF\0", 5));
    EXPECT_EQ(segments[0xC0].size(), 1u) << "baseline frame";
    EXPECT_TRUE(segments[0xC2].empty() && segments[0xC1].empty());
    std::size_t entries = 0;
    for (const auto& dqt : segments[0xDB]) {
        // Each table: one byte of precision and id (8-bit: 0x0n), then 64 entries.
        for (std::size_t at = 0; at + 65 <= dqt.size(); at += 65) {
            EXPECT_EQ(dqt[at] >> 4, 0);
            // Quality 100 scales the standard tables down until every divisor is clamped to 1, the
            // finest step there is.
            for (int i = 1; i <= 64; ++i, ++entries)
                EXPECT_EQ(dqt[at + i], 1);
        }
    }
    EXPECT_EQ(entries, 128u) << "a luminance and a chrominance table";
    // Three components at the default 2 x 2, 1 x 1, 1 x 1 sampling.
    const auto& sof = segments[0xC0][0];
    // JpegSegments drops the length bytes, so the payload starts with precision, then height,
    // width and component count in six bytes. Three bytes per component follow (id, sampling,
    // table), which puts the sampling at 7, 10 and 13 and makes 15 bytes in all.
    ASSERT_GE(sof.size(), 15u);
    EXPECT_EQ(sof[0], 8);
    EXPECT_EQ(sof[1] << 8 | sof[2], 9);
    EXPECT_EQ(sof[3] << 8 | sof[4], 17);
    EXPECT_EQ(sof[5], 3);
    EXPECT_EQ(sof[7], 0x22);
    EXPECT_EQ(sof[10], 0x11);
    EXPECT_EQ(sof[13], 0x11);
}

TEST(JpegWrite, RoundTripsKeepSizeRowOrderAndColours)
{
    TempDir dir;
    // One pixel; and three grey rows of different levels, which luma keeps sharply.
    const std::vector<BYTE> one{200, 30, 90};
    ASSERT_EQ(WriteJpegFile(dir.Path("one.jpg"), one.data(), 1, 1, 100), 1);
    unsigned w = 0, h = 0;
    JpegBuffer back = ReadJpegFile(dir.Path("one.jpg"), w, h);
    ASSERT_TRUE(back);
    EXPECT_EQ(w, 1u);
    EXPECT_EQ(h, 1u);
    EXPECT_LE(MaxDifference(Decoded(back, 1, 1), one), 4);

    std::vector<BYTE> rows;
    // Unequal levels expose a flipped picture, which would be off by 255 in the outer rows. A row
    // is 15 bytes, not a multiple of four, so treating the packed rows as padded would show too.
    for (BYTE level : {BYTE(0), BYTE(128), BYTE(255)})
        for (int x = 0; x < 5 * 3; ++x)
            rows.push_back(level);
    ASSERT_EQ(WriteJpegFile(dir.Path("rows.jpg"), rows.data(), 5, 3, 100), 1);
    back = ReadJpegFile(dir.Path("rows.jpg"), w, h);
    ASSERT_TRUE(back);
    ASSERT_EQ(w, 5u);
    ASSERT_EQ(h, 3u);
    EXPECT_LE(MaxDifference(Decoded(back, 5, 3), rows), 8);
}

TEST(JpegWrite, BgrRowsEncodeToTheSameBytesAsRgbRows)
{
    TempDir dir;
    const unsigned width = 37, height = 21;
    const std::vector<BYTE> rgb = Noise(width, height, 11);
    std::vector<BYTE> bgr = rgb;
    SwapRedBlue(bgr.data(), width, height);
    ASSERT_EQ(WriteJpegFile(dir.Path("rgb.jpg"), rgb.data(), width, height, 100), 1);
    std::FILE* file = std::fopen(dir.Path("bgr.jpg").c_str(), "wb");
    ASSERT_TRUE(file);
    // The callback returns the start of row y in the packed pixels. A failure here does not end
    // the test, so the file is still closed.
    EXPECT_TRUE(EncodeJpeg(file, width, height, 100, JpegOrder::Bgr,
                           [&](unsigned y) { return bgr.data() + std::size_t(width) * 3 * y; }));
    // Closing flushes what stdio still buffers; read any earlier, the file could come out short.
    std::fclose(file);
    EXPECT_TRUE(ReadBytes(dir.Path("rgb.jpg")) == ReadBytes(dir.Path("bgr.jpg")));
}

// The document's JPEG writer, as a save uses it.
bool SaveJpeg(const std::string& path, const CDIBSectionLite& picture)
{
    // Callers learn only whether the save worked; the details in failure are dropped.
    WriteFailure failure;
    return JpegFormat().Write(path, picture, PictureMetadata{}, SaveOptions{}, failure);
}

TEST(JpegWrite, RefusesEmptyInputAndMissingFolders)
{
    TempDir dir;
    CDIBSectionLiteEx empty, pixel;
    ASSERT_TRUE(MakePicture24(pixel, 1, 1, Solid(RGB(1, 2, 3))));
    EXPECT_FALSE(SaveJpeg(dir.Path("a.jpg"), empty));
    EXPECT_FALSE(SaveJpeg(dir.Path("no/such/folder/a.jpg"), pixel));
    // Neither refused save may leave anything behind, not even a temporary file.
    EXPECT_TRUE(dir.Entries().empty());
    // The callback has only null to offer, so an empty size must be refused before any row is
    // read.
    EXPECT_FALSE(EncodeJpeg(stdout, 0, 1, 100, JpegOrder::Rgb, [](unsigned) { return nullptr; }));
    EXPECT_FALSE(EncodeJpeg(stdout, 1, 0, 100, JpegOrder::Rgb, [](unsigned) { return nullptr; }));
}

// A write that fails part way (here: a file-size limit) leaves the old file as it was
// and no partial file beside it.
TEST(JpegWrite, FailureMidwayKeepsTheOldFile)
{
    TempDir dir;
    const std::string path = dir.Path("old.jpg");
    const std::vector<BYTE> old{'o', 'l', 'd'};
    WriteBytes(path, old);
    std::mt19937 random(3);
    CDIBSectionLiteEx picture;
    // Noise hardly compresses, so these 270,000 bytes of pixels pass the file-size limit below
    // part way through the write. The mask keeps the top byte of the COLORREF zero.
    ASSERT_TRUE(MakePicture24(picture, 300, 300, [&](int, int) { return COLORREF(random() & 0xFFFFFF); }));
    // The limit applies to a whole process, and an ordinary one cannot raise its hard limit again,
    // so the save runs in a child.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default SIGXFSZ would kill the child; once ignored, the write past the limit fails
        // with an error that the save has to report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{20000, 20000};
        setrlimit(RLIMIT_FSIZE, &limit);
        // Exit code 0 means the save failed, as wanted. _exit runs no destructors, so the child's
        // copy of the TempDir does nothing to the folder the parent checks next.
        _exit(SaveJpeg(path, picture) ? 1 : 0);
    }
    int status = 0;
    // The folder may only be looked at once the child has ended.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should have failed";
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"old.jpg"});
}

} // namespace
