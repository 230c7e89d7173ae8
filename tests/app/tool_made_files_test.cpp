// Pictures made by the tools other programs use (ImageMagick, libwebp's cwebp, libtiff's
// tiffcp) open in the whole program as those tools wrote them. A case whose tool is not
// installed is skipped, saying which (scripts/install-deps.sh installs them).
#include <cstdlib>
#include <iostream>

#include "app/files_fixture.h"
#include "ids/daubery_ids.h"

namespace {

constexpr int kWidth = 20, kHeight = 12;

// Forty colours, every fifth pixel on a diagonal fully transparent: what a GIF keeps too.
std::vector<BYTE> SourceRgba()
{
    std::vector<BYTE> rgba;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int k = (x * 3 + y * 7) % 40;
            rgba.insert(rgba.end(), {BYTE(k * 6), BYTE(255 - k * 5), BYTE((k * 37) % 256),
                                     BYTE((x + y) % 5 == 0 ? 0 : 255)});
        }
    return rgba;
}

bool Installed(const std::string& tool)
{
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

class ToolMadeFiles : public FilesFixture {};

} // namespace

TEST_F(ToolMadeFiles, OpenAsTheToolsWroteThem)
{
    const std::string raw = File("source.rgba"), png = File("source.png");
    const std::vector<BYTE> source = SourceRgba();
    WriteBytes(raw, source);
    const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
    const std::string fromRaw = "convert -size " + size + " -depth 8 RGBA:'" + raw + "' ";
    struct Case {
        const char* name;
        const char* tool;
        std::string command; // makes the file named `name` in the test's folder
    };
    const std::vector<Case> cases = {
        {"magick.png", "convert", fromRaw + "'" + File("magick.png") + "'"},
        {"magick.bmp", "convert", fromRaw + "'" + File("magick.bmp") + "'"}, // a V5 header with alpha
        {"magick.gif", "convert", fromRaw + "'" + File("magick.gif") + "'"},
        {"magick.tif", "convert", fromRaw + "'" + File("magick.tif") + "'"},
        {"magick.webp", "convert", fromRaw + "-define webp:lossless=true '" + File("magick.webp") + "'"},
        {"cwebp.webp", "cwebp",
         "cwebp -quiet -lossless -exact '" + png + "' -o '" + File("cwebp.webp") + "'"},
        {"tiles.tif", "tiffcp",
         "tiffcp -c lzw:2 -t -w 16 -l 16 '" + File("magick.tif") + "' '" + File("tiles.tif") + "'"},
    };
    if (!Installed("convert"))
        GTEST_SKIP() << "convert is not installed";
    ASSERT_EQ(std::system((fromRaw + "'" + png + "'").c_str()), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!Installed(c.tool)) {
            std::cout << c.tool << " is not installed: " << c.name << " skipped\n";
            continue;
        }
        ASSERT_EQ(std::system((c.command + " >/dev/null 2>&1").c_str()), 0) << c.command;
        ASSERT_EQ(Run("answer file \"" + File(c.name) + "\"\n" + CommandLine(ID_FILE_OPEN)), 0) << err.str();
        EXPECT_TRUE(Messages().empty());
        const CDIBSectionLiteEx& got = Doc()->m_picture;
        ASSERT_EQ(got.Width(), kWidth);
        ASSERT_EQ(got.Height(), kHeight);
        ASSERT_TRUE(got.HasAlpha());
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const BYTE* want = &source[4 * std::size_t(y * kWidth + x)];
                const int alpha =
                    255 - got.m_pBits[got.Stride() * std::size_t(kHeight - 1 - y) + std::size_t(x) * 4 + 3];
                const COLORREF c = got.ReadPixel(x, y);
                const bool same = alpha == want[3] && (alpha == 0 || c == RGB(want[0], want[1], want[2]));
                if (!same && wrong++ < 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << c << " alpha " << alpha;
            }
    }
}
