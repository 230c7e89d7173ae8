// Every file of bmpsuite: files in the canvas's own form (a 40-byte header over
// bottom-up rows) load byte for byte as their headers give them or are refused by the
// file and creation rules; every good file loads; questionable and bad files in other
// forms are refused or load safely. What the other forms look like is checked against
// reference pictures in tests/document/bmpsuite_reference_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "canvas/alpha_dib.h"
#include "canvas/dib_geometry.h"
#include "canvas/dib_section_lite_ex.h"
#include "canvas_fixtures.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSuite = fs::path(DAUBERY_TESTDATA) / "bmpsuite";

std::vector<BYTE> ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

// What the file and creation rules make of a file in the canvas's own form: the bytes
// of rows a load takes, or 0 when the file is refused; -1 for a file of another form.
std::int64_t ExpectedRowBytes(const std::vector<BYTE>& file, BITMAPINFOHEADER& h)
{
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M')
        return 0;
    std::memcpy(&h, file.data() + 14, 40);
    if (h.biSize != 40 || h.biHeight <= 0 || (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS))
        return -1;
    const int n = CDIBSectionLite::ColorTableSize(h.biBitCount, h.biCompression, h.biClrUsed);
    if (file.size() < 54 + 4u * n)
        return 0;
    DWORD bfSize, bfOffBits;
    std::memcpy(&bfSize, file.data() + 2, 4);
    std::memcpy(&bfOffBits, file.data() + 10, 4);
    // In double, so that no header overflows; only the sign and the smaller of the
    // two sizes matter, and those are exact.
    const double rows = static_cast<double>(h.biHeight) *
                        ((static_cast<std::int64_t>(h.biWidth) * h.biBitCount + 31) / 32 * 4);
    const std::int64_t available = static_cast<std::int64_t>(bfSize) - bfOffBits;
    const std::int64_t size =
        rows < static_cast<double>(available) ? static_cast<std::int64_t>(rows) : available;
    if (size <= 0 || static_cast<std::int64_t>(bfOffBits) + size > static_cast<std::int64_t>(file.size()))
        return 0;
    const bool depth = IsCanvasDepth(h.biBitCount);
    const bool compression = h.biCompression == BI_RGB ||
                             (h.biCompression == BI_BITFIELDS && (h.biBitCount == 16 || h.biBitCount == 32));
    if (h.biWidth <= 0 || !depth || !compression)
        return 0;
    return size;
}

std::vector<fs::path> Files(const char* folder)
{
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(kSuite / folder))
        if (e.path().extension() == ".bmp")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(BmpSuite, EveryFileLoadsAsItsHeaderSaysOrIsRefused)
{
    int loaded = 0, refused = 0;
    for (const char* folder : {"g", "q", "b"}) {
        const std::vector<fs::path> files = Files(folder);
        ASSERT_FALSE(files.empty()) << kSuite / folder;
        for (const fs::path& path : files) {
            SCOPED_TRACE(path.string());
            const std::vector<BYTE> file = ReadAll(path);
            BITMAPINFOHEADER h{};
            const std::int64_t size = ExpectedRowBytes(file, h);
            CDIBSectionLiteEx canvas;
            const bool ok = canvas.LoadBmp(path.string());
            // A V4 or V5 header whose masks name an alpha byte gives a picture with alpha.
            if (file.size() > 14 + kV5HeaderSize && IsAlphaDibHeader(file.data() + 14, file.size() - 14)) {
                ASSERT_TRUE(ok);
                ++loaded;
                EXPECT_TRUE(canvas.HasAlpha());
                DWORD bfOffBits;
                std::memcpy(&bfOffBits, file.data() + 10, 4);
                for (std::size_t i = 0; i < canvas.RowBytes(); ++i)
                    ASSERT_EQ(canvas.m_pBits[i], i % 4 == 3 ? 255 - file[bfOffBits + i] : file[bfOffBits + i])
                        << i;
                continue;
            }
            if (size < 0) {
                if (folder[0] == 'g') {
                    EXPECT_TRUE(ok);
                }
                ok ? ++loaded : ++refused;
                for (int y = 0; ok && y < canvas.Height(); ++y)
                    for (int x = 0; x < canvas.Width(); ++x)
                        ASSERT_NE(canvas.ReadPixel(x, y), PIXEL_OUTSIDE);
                continue;
            }
            if (folder[0] == 'b' && !ok) {
                ++refused;
                continue;
            }
            ASSERT_EQ(ok, size > 0);
            if (!ok) {
                ++refused;
                continue;
            }
            ++loaded;
            EXPECT_EQ(canvas.Width(), h.biWidth);
            EXPECT_EQ(canvas.Height(), h.biHeight);
            EXPECT_EQ(canvas.BitCount(), h.biBitCount);
            EXPECT_EQ(canvas.m_info.bmiHeader.biCompression, h.biCompression);
            EXPECT_EQ(canvas.m_info.bmiHeader.biSizeImage, static_cast<DWORD>(size));
            const int n = canvas.m_nColorCount;
            EXPECT_EQ(std::memcmp(canvas.m_info.bmiColors, file.data() + 54, 4u * n), 0);
            DWORD bfOffBits;
            std::memcpy(&bfOffBits, file.data() + 10, 4);
            EXPECT_EQ(std::memcmp(canvas.m_pBits, file.data() + bfOffBits, static_cast<std::size_t>(size)),
                      0);
            // Every pixel of a loaded file can be read, whatever its indexes.
            for (int y = 0; y < canvas.Height(); ++y)
                for (int x = 0; x < canvas.Width(); ++x)
                    ASSERT_NE(canvas.ReadPixel(x, y), PIXEL_OUTSIDE);
        }
    }
    EXPECT_GT(loaded, 60);
    EXPECT_GT(refused, 10);
}

// Files bmpsuite makes of one picture in different encodings read as the same
// pixels: unused fourth bytes, oversized tables, extra gaps before the rows, explicit
// default masks, RLE, top-down rows and OS/2, V4 and V5 headers make no difference.
TEST(BmpSuite, EncodingsOfOnePictureReadAlike)
{
    const std::vector<std::pair<const char*, std::vector<const char*>>> groups = {
        {"g/rgb24.bmp",
         {"g/rgb24pal.bmp", "g/rgb32.bmp", "g/rgb32bf.bmp", "g/rgb32bfdef.bmp", "q/rgb24largepal.bmp",
          "q/rgb32fakealpha.bmp"}},
        {"g/pal8.bmp",
         {"g/pal8-0.bmp", "q/pal8offs.bmp", "q/pal8oversizepal.bmp", "g/pal8rle.bmp", "g/pal8topdown.bmp",
          "g/pal8os2.bmp", "g/pal8v4.bmp", "g/pal8v5.bmp", "q/pal8os2v2.bmp", "q/pal8os2v2-16.bmp",
          "q/pal8os2sp.bmp"}},
        {"g/pal4.bmp", {"g/pal4rle.bmp"}},
        {"g/rgb16.bmp", {"g/rgb16bfdef.bmp", "q/rgb16faketrns.bmp"}},
        {"g/rgb16-565.bmp", {"g/rgb16-565pal.bmp"}},
        {"g/pal1.bmp", {"g/pal1wb.bmp"}},
    };
    for (const auto& [reference, others] : groups) {
        CDIBSectionLiteEx expected;
        ASSERT_TRUE(expected.LoadBmp((kSuite / reference).string())) << reference;
        for (const char* other : others) {
            CDIBSectionLiteEx canvas;
            ASSERT_TRUE(canvas.LoadBmp((kSuite / other).string())) << other;
            EXPECT_EQ(Pixels(canvas), Pixels(expected)) << other << " against " << reference;
        }
    }
}

} // namespace
