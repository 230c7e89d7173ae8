// The palettes as they look right after start, against a stored picture of the top left
// corner of the main window: the command bar, the colour bar and the tool bar with the
// brush's option picture.
#include "document/png_adapter.h"
#include "palettes/palette_fixture.h"

class BarsLook : public PaletteFixture {};

TEST_F(BarsLook, MatchesTheStoredPictureAtStart)
{
    const std::string stored = std::string(DAUBERY_SOURCE_DIR) + "/tests/palettes/data/bars-at-start.png";
    DecodedBitmap expected;
    ASSERT_TRUE(DecodePngFile(stored, expected)) << stored;
    ASSERT_EQ(expected.info.bmiHeader.biBitCount, 24);
    const int w = expected.info.bmiHeader.biWidth, h = expected.info.bmiHeader.biHeight;
    const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t{3};

    // On a difference the present look is written out as a PNG, to be looked at and,
    // when the change is wanted, stored in place of the old one.
    CDIBSectionLiteEx actual;
    BITMAPINFOHEADER header = expected.info.bmiHeader;
    ASSERT_TRUE(actual.CreateFromInfo(&header, nullptr, nullptr));
    int differing = 0;
    std::string first;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const BYTE* p = expected.rows.data() + stride * (h - 1 - y) + 3 * x;
            COLORREF want = RGB(p[2], p[1], p[0]), got = Screen(x, y);
            actual.WritePixel(x, y, got);
            if (want != got && differing++ == 0)
                first = std::to_string(x) + "," + std::to_string(y);
        }
    if (differing) {
        std::string path = ::testing::TempDir() + "/bars-at-start.png";
        PngSource source;
        source.header = &actual.m_info.bmiHeader;
        source.bits = actual.m_pBits;
        WritePngFile(path, source);
        FAIL() << differing << " pixels differ, the first at " << first << "; the present look is in "
               << path;
    }
}
