// WebP, TIFF and GIF files the program writes reopen identically in the tools other
// programs use: libwebp's dwebp, giflib's gif2rgb, libtiff's tiffinfo and ImageMagick.
// A test whose tool is not installed is skipped, saying which.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "document/formats/gif_format.h"
#include "document/formats/tiff_format.h"
#include "document/formats/webp_format.h"
#include "support/temp_dir.h"

namespace {

// The header texts expected from dwebp and tiffinfo spell out 20 and 12, so a change here must be
// made there as well.
constexpr int kWidth = 20, kHeight = 12;

// Straight (not premultiplied) R G B A, top row first.
using Rgba = std::vector<BYTE>;

bool Installed(const std::string& tool)
{
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Returns the status from system(), which is 0 only when the command ran and succeeded. The tool's
// own output is dropped.
int RunQuietly(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str());
}

std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

// Forty colours; a transparent and (when asked) a partly transparent pixel every few.
void MakePicture(CDIBSectionLiteEx& picture, bool partly, Rgba& expected)
{
    BITMAPINFOHEADER h{sizeof h, kWidth, kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    ASSERT_TRUE(picture.CreateFromInfo(&h, nullptr, nullptr));
    picture.m_bAlpha = true;
    expected.clear();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // k runs from 0 to 39, and each k gives a different red, so the picture has at most
            // forty colours. That fits a GIF palette with room for transparency, which lets the
            // pixels be compared exactly.
            const int k = (x * 3 + y * 7) % 40;
            const BYTE r = BYTE(k * 6), g = BYTE(255 - k * 5), b = BYTE((k * 37) % 256);
            // Full transparency is tested first and wins where both patterns meet. Pixel (7, 0)
            // gets 90 when partly is set, since 7 % 5 is 2 and 7 % 7 is 0; otherwise it gets 255.
            const BYTE alpha = (x + y) % 5 == 0 ? 0 : partly && (x + 2 * y) % 7 == 0 ? 90 : 255;
            // The positive height in the header means rows are stored bottom up, so y = 0 lands in
            // the last stored row, number 11.
            BYTE* p = picture.m_pBits + picture.Stride() * std::size_t(kHeight - 1 - y) + std::size_t(x) * 4;
            // The picture's fourth byte holds transparency, the reverse of alpha: an opaque pixel
            // stores 0, while expected keeps the plain alpha.
            p[0] = b, p[1] = g, p[2] = r, p[3] = BYTE(255 - alpha);
            expected.insert(expected.end(), {r, g, b, alpha});
        }
}

// Alpha everywhere; colour where a pixel is not fully transparent (encoders may change
// what lies under alpha 0).
void ExpectSamePixels(const Rgba& got, const Rgba& expected, bool withAlpha)
{
    // For 240 pixels this is 960 bytes with alpha and 720 without. Checking it first keeps the
    // loop from reading past the end of got.
    ASSERT_EQ(got.size(), expected.size() / 4 * (withAlpha ? 4 : 3));
    const std::size_t n = withAlpha ? 4 : 3;
    for (std::size_t i = 0; i < expected.size() / 4; ++i) {
        const BYTE* e = expected.data() + 4 * i;
        const BYTE* g = got.data() + n * i;
        if (withAlpha) {
            ASSERT_EQ(g[3], e[3]) << "pixel " << i;
        }
        if (e[3] == 0)
            continue;
        ASSERT_EQ(g[0], e[0]) << "pixel " << i;
        ASSERT_EQ(g[1], e[1]) << "pixel " << i;
        ASSERT_EQ(g[2], e[2]) << "pixel " << i;
    }
}

void Write(const ImageFormat& format, const CDIBSectionLiteEx& picture, const std::string& path)
{
    WriteFailure failure;
    ASSERT_TRUE(format.Write(path, picture, {}, {}, failure)) << failure.words;
}

// ImageMagick's reading, as 8-bit R G B A.
void ExpectImageMagickReads(const std::string& path, const Rgba& expected)
{
    // The RGBA: prefix makes convert write bare samples without a header, and -depth 8 makes each
    // sample one byte, which is the layout of Rgba.
    const std::string raw = path + ".rgba";
    ASSERT_EQ(RunQuietly("convert " + Quoted(path) + " -depth 8 RGBA:" + Quoted(raw)), 0);
    ExpectSamePixels(ReadBytes(raw), expected, true);
}

// Returns what the command prints, or an empty text if it can't be started, in which case the
// caller's searches find nothing and fail.
std::string TextOf(const std::string& command)
{
    std::string text;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            text.append(buffer, got);
        pclose(pipe);
    }
    return text;
}

// A macro because GTEST_SKIP returns from the function it stands in; inside a helper it would
// leave only the helper and the test would go on. The tool must be a string literal, as it is
// joined to the message.
#define REQUIRE_TOOL(tool)                                                                                   \
    if (!Installed(tool))                                                                                    \
    GTEST_SKIP() << tool " is not installed (scripts/install-deps.sh installs it)"

TEST(OtherTools, WebpReopensInDwebp)
{
    REQUIRE_TOOL("dwebp");
    TempDir dir;
    CDIBSectionLiteEx picture;
    Rgba expected;
    MakePicture(picture, true, expected);
    Write(WebpFormat(), picture, dir.Path("w.webp"));
    ASSERT_EQ(RunQuietly("dwebp " + Quoted(dir.Path("w.webp")) + " -pam -o " + Quoted(dir.Path("w.pam"))), 0);
    // A PAM file: a text header ending in ENDHDR, then the samples.
    std::ifstream pam(dir.Path("w.pam"), std::ios::binary);
    std::string line, header;
    // getline also consumes the newline after ENDHDR, so the stream then stands at the first
    // sample byte.
    while (std::getline(pam, line) && line != "ENDHDR")
        header += line + "\n";
    EXPECT_NE(header.find("WIDTH 20\nHEIGHT 12\nDEPTH 4\nMAXVAL 255\n"), std::string::npos) << header;
    // The extra parentheses keep this from being parsed as a function declaration. The stream
    // buffer iterators deliver every byte, including those that look like white space.
    const Rgba got((std::istreambuf_iterator<char>(pam)), std::istreambuf_iterator<char>());
    ExpectSamePixels(got, expected, true);
}

TEST(OtherTools, GifReopensInGif2rgb)
{
    REQUIRE_TOOL("gif2rgb");
    TempDir dir;
    CDIBSectionLiteEx picture;
    Rgba expected;
    // GIF pixels are either opaque or fully transparent, so no partly transparent ones are made.
    MakePicture(picture, false, expected);
    Write(GifFormat(), picture, dir.Path("g.gif"));
    // gif2rgb gives colours only: the transparent pixels' colours are not compared.
    ASSERT_EQ(RunQuietly("gif2rgb -1 -o " + Quoted(dir.Path("g.rgb")) + " " + Quoted(dir.Path("g.gif"))), 0);
    ExpectSamePixels(ReadBytes(dir.Path("g.rgb")), expected, false);
}

TEST(OtherTools, TiffIsLzwWithUnassociatedAlphaForTiffinfo)
{
    REQUIRE_TOOL("tiffinfo");
    TempDir dir;
    CDIBSectionLiteEx picture;
    Rgba expected;
    MakePicture(picture, true, expected);
    Write(TiffFormat(), picture, dir.Path("t.tif"));
    // Error output is merged in, so that a failed check also shows tiffinfo's complaints.
    const std::string info = TextOf("tiffinfo " + Quoted(dir.Path("t.tif")) + " 2>&1");
    EXPECT_NE(info.find("Image Width: 20 Image Length: 12"), std::string::npos) << info;
    EXPECT_NE(info.find("Compression Scheme: LZW"), std::string::npos) << info;
    // Unassociated means the colours are not multiplied by alpha, the form in which expected holds
    // them.
    EXPECT_NE(info.find("Extra Samples: 1<unassoc-alpha>"), std::string::npos) << info;
    EXPECT_NE(info.find("Samples/Pixel: 4"), std::string::npos) << info;
}

TEST(OtherTools, WebpTiffAndGifReopenInImageMagick)
{
    REQUIRE_TOOL("convert");
    TempDir dir;
    CDIBSectionLiteEx partly, whole;
    Rgba partlyExpected, wholeExpected;
    MakePicture(partly, true, partlyExpected);
    MakePicture(whole, false, wholeExpected);
    // The cases only refer to the pictures and expected pixels, which are therefore filled in
    // beforehand and outlive the loop.
    struct Case {
        const char* name;
        const ImageFormat& format;
        const CDIBSectionLiteEx& picture;
        const Rgba& expected;
    } cases[] = {
        {"w.webp", WebpFormat(), partly, partlyExpected},
        {"t.tif", TiffFormat(), partly, partlyExpected},
        {"g.gif", GifFormat(), whole, wholeExpected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.format, c.picture, dir.Path(c.name));
        ExpectImageMagickReads(dir.Path(c.name), c.expected);
    }
}

} // namespace
