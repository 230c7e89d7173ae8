// The fill tool's tolerance on a photo: a smooth sky, blurred into blocks by JPEG,
// is one area at a modest tolerance and many specks without one.
#include <cstdio>
#include <random>
#include <vector>

#include "document/jpeg_adapter.h"
#include "palettes/palette_fixture.h"

namespace {

// Checks that one tap with the fill tool covers a whole noisy sky once the tolerance is high
// enough, and never leaks into the ground. A synthetic photo is encoded to disk, opened by a
// scripted run and tapped in the sky. The test then counts the pixels holding the ink colour on
// each side of the horizon row.
constexpr int kWidth = 128, kHeight = 80, kHorizon = 48;

// A sky brightening toward the horizon over dark, grainy fields, saved as a JPEG photo.
bool WriteSkyPhoto(const std::string& path)
{
    // The fixed seed gives the same grain on every run, so the expected fills stay repeatable.
    std::mt19937 rng(5);
    std::vector<BYTE> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            BYTE* p = &rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3];
            const int grain = static_cast<int>(rng() % 7) - 3;
            if (y < kHorizon) {
                // The sums must stay below 256 or the cast would wrap. At y = 47, x = 127 and
                // grain 3, red is 105 + 44 + 7 + 3 = 159 and blue 235 + 14 + 3 = 252.
                p[0] = static_cast<BYTE>(105 + y * 45 / kHorizon + x / 16 + grain);
                p[1] = static_cast<BYTE>(160 + y * 30 / kHorizon + grain);
                p[2] = static_cast<BYTE>(235 + y * 15 / kHorizon + grain);
            } else {
                p[0] = static_cast<BYTE>(30 + rng() % 40);
                p[1] = static_cast<BYTE>(60 + rng() % 50);
                p[2] = static_cast<BYTE>(20 + rng() % 30);
            }
        }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = EncodeJpeg(file, kWidth, kHeight, 75, JpegOrder::Rgb,
                               [&](unsigned y) { return &rgb[static_cast<std::size_t>(y) * kWidth * 3]; });
    // fclose comes first so the file is closed even when encoding failed.
    return std::fclose(file) == 0 && ok;
}

class PhotoFill : public PaletteFixture {};

TEST_F(PhotoFill, OneTapFillsTheSkyAtAToleranceAndStopsAtTheHorizon)
{
    const std::string photo = File("sky.jpg");
    ASSERT_TRUE(WriteSkyPhoto(photo));
    struct Case {
        int optionX, optionY; // in the option picture
        int tolerance;
        bool wholeSky;
    };
    const Case cases[] = {{10, 10, 0, false}, {30, 10, 5, false}, {30, 30, 15, true}, {30, 50, 50, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.tolerance);
        ASSERT_EQ(Run("start " + photo + "\n" + TapButton(ID_TOOL_FILL) + TapOption(k.optionX, k.optionY) +
                      "view tap 64 24\n"),
                  0)
            << err.str();
        ASSERT_EQ(Frame()->m_nFillTolerance, k.tolerance);
        // Any pixel of this colour counts as filled, so the photo itself must not contain it.
        const COLORREF ink = Frame()->m_crFore;
        int sky = 0, ground = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (Pixel(x, y) == ink)
                    ++(y < kHorizon ? sky : ground);
        if (k.wholeSky)
            EXPECT_EQ(sky, kWidth * kHorizon);
        else
            EXPECT_LT(sky, kWidth * kHorizon);
        EXPECT_GT(sky, 0);
        EXPECT_EQ(ground, 0);
    }
}

} // namespace
