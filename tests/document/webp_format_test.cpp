// WebP files: lossless files made by cwebp read pixel for pixel, lossy ones within the
// codec's error, pictures of every kind written lossless and read back exactly, broken
// files and pictures over the memory cap refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "document/formats/webp_format.h"
#include "format_test_support.h"
#include "message_recorder.h"
#include "png_reference.h"
#include "support/temp_dir.h"

namespace {

// The largest difference of any channel from the reference PNG, alpha included;
// colour is compared only where a pixel is not fully transparent.
int LargestDifference(const CDIBSectionLiteEx& picture, const ReferencePng& ref)
{
    int largest = 0;
    for (unsigned y = 0; y < ref.height; ++y)
        for (unsigned x = 0; x < ref.width; ++x) {
            const unsigned* want = ref.At(x, y);
            const int alpha = AlphaAt(picture, int(x), int(y));
            largest = std::max(largest, std::abs(alpha - int(want[3])));
            if (want[3] == 0)
                continue;
            const COLORREF got = picture.ReadPixel(int(x), int(y));
            largest = std::max({largest, std::abs(int(GetRValue(got)) - int(want[0])),
                                std::abs(int(GetGValue(got)) - int(want[1])),
                                std::abs(int(GetBValue(got)) - int(want[2]))});
        }
    return largest;
}

// Files libwebp's cwebp made from PngSuite pictures, against what its dwebp decodes
// them to (tests/data/README.md): lossless and lossy files alike, each exact.
TEST(WebpFormat, FilesOfTheLibrarysToolsReadAsTheToolsDecodeThem)
{
    struct Case {
        const char* file;
        bool alpha;
    } cases[] = {
        {"basn2c08-lossless", false},
        {"basn6a08-lossless", true},
        {"basn2c08-q80", false},
        {"basn6a08-q80", true},
    };
    for (const Case& c : cases) {
        FormatRead r;
        ReadWith(WebpFormat(), TestData(std::string("webp/") + c.file + ".webp"), r);
        ASSERT_TRUE(r.ok) << c.file << ": " << r.reason;
        const ReferencePng ref = ReadReferencePng(TestData(std::string("webp/") + c.file + ".dwebp.png"));
        ASSERT_TRUE(ref.ok) << c.file;
        ASSERT_EQ(r.picture.Width(), int(ref.width)) << c.file;
        ASSERT_EQ(r.picture.Height(), int(ref.height)) << c.file;
        EXPECT_EQ(r.picture.HasAlpha(), c.alpha) << c.file;
        EXPECT_EQ(r.picture.BitCount(), c.alpha ? 32 : 24) << c.file;
        EXPECT_EQ(LargestDifference(r.picture, ref), 0) << c.file;
    }
}

// Every depth is written lossless and reads back as the same colours; transparency
// is kept, and so is a picture without it.
TEST(WebpFormat, PicturesAreWrittenLosslessAndReadBackExactly)
{
    MessageRecorder recorder;
    TempDir dir;
    std::mt19937 random(7);
    for (int bits : {8, 24, 32}) {
        for (bool alpha : {false, true}) {
            if (alpha && bits != 32)
                continue;
            SCOPED_TRACE(std::to_string(bits) + (alpha ? " with alpha" : ""));
            CDIBSectionLiteEx picture;
            ASSERT_TRUE(MakeNoisePicture(picture, 13, 7, bits, alpha, random));
            WriteFailure failure;
            ASSERT_TRUE(WebpFormat().Write(dir.Path("w.webp"), picture, {}, {}, failure)) << failure.words;
            FormatRead r;
            ReadWith(WebpFormat(), dir.Path("w.webp"), r);
            ASSERT_TRUE(r.ok) << r.reason;
            EXPECT_EQ(r.picture.HasAlpha(), alpha);
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 13; ++x) {
                    ASSERT_EQ(AlphaAt(r.picture, x, y), AlphaAt(picture, x, y)) << x << "," << y;
                    if (AlphaAt(picture, x, y) != 0) {
                        ASSERT_EQ(r.picture.ReadPixel(x, y) & 0xFFFFFF, picture.ReadPixel(x, y) & 0xFFFFFF)
                            << x << "," << y;
                    }
                }
        }
    }
    EXPECT_TRUE(recorder.messages.empty());
}

TEST(WebpFormat, BrokenFilesAndPicturesOverTheCapAreRefused)
{
    TempDir dir;
    const std::vector<BYTE> good = ReadBytes(TestData("webp/basn2c08-lossless.webp"));
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        const char* reason;
    };
    std::vector<Case> cases;
    auto with = [&](const char* what, auto change, const char* reason = "Read Error") {
        std::vector<BYTE> b = good;
        change(b);
        cases.push_back({what, b, reason});
    };
    with("cut", [](auto& b) { b.resize(b.size() / 2); });
    with("not RIFF", [](auto& b) { b[0] = 'X'; });
    with("not WebP", [](auto& b) { b[8] = 'X'; });
    with("only the header", [](auto& b) { b.resize(12); });
    cases.push_back({"empty", {}, "Read Error"});
    for (const Case& c : cases) {
        WriteBytes(dir.Path("b.webp"), c.bytes);
        FormatRead r;
        ReadWith(WebpFormat(), dir.Path("b.webp"), r);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.reason, c.reason) << c.what;
        EXPECT_TRUE(r.picture.IsEmpty()) << c.what;
    }
    const std::size_t cap = GetDibMemoryCap();
    SetDibMemoryCap(1000);
    FormatRead r;
    ReadWith(WebpFormat(), TestData("webp/basn2c08-lossless.webp"), r);
    SetDibMemoryCap(cap);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, "Load Error");
}

} // namespace
