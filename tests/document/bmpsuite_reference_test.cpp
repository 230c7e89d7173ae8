// bmpsuite's files read as ImageMagick renders them: every good file, and the
// questionable ones whose rendering is not in doubt, pixel for pixel against the
// reference PNGs kept beside the suite.
#include <gtest/gtest.h>

#include <filesystem>

#include "canvas/dib_section_lite_ex.h"
#include "png_reference.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSuite = fs::path(DAUBERY_TESTDATA) / "bmpsuite";

const fs::path kReferences = kSuite / "ref";

// How many pixels differ from the reference, colour and transparency alike; -1 when
// either cannot be read or the sizes differ.
long Differences(const fs::path& bmp, const fs::path& png)
{
    CDIBSectionLiteEx picture;
    const ReferencePng ref = ReadReferencePng(png.string());
    if (!picture.LoadBmp(bmp.string()) || !ref.ok || ref.bitDepth != 8 ||
        ref.width != static_cast<unsigned>(picture.Width()) ||
        ref.height != static_cast<unsigned>(picture.Height()))
        return -1;
    long differ = 0;
    for (unsigned y = 0; y < ref.height; ++y)
        for (unsigned x = 0; x < ref.width; ++x) {
            const unsigned* want = ref.At(x, y);
            const COLORREF got = picture.ReadPixel(int(x), int(y));
            const unsigned alpha =
                picture.HasAlpha()
                    ? 255 - picture.m_pBits[picture.Stride() * (ref.height - 1 - y) + x * 4 + 3]
                    : 255;
            if (want[3] != alpha ||
                (alpha != 0 && (unsigned(GetRValue(got)) != want[0] || unsigned(GetGValue(got)) != want[1] ||
                                unsigned(GetBValue(got)) != want[2])))
                ++differ;
        }
    return differ;
}

TEST(BmpSuiteReference, FilesReadAsTheirReferencePictures)
{
    int compared = 0;
    for (const char* folder : {"g", "q"}) {
        for (const auto& e : fs::directory_iterator(kReferences / folder)) {
            const fs::path bmp = kSuite / folder / e.path().filename().replace_extension(".bmp");
            EXPECT_EQ(Differences(bmp, e.path()), 0) << bmp;
            ++compared;
        }
    }
    EXPECT_GE(compared, 27);
}

} // namespace
