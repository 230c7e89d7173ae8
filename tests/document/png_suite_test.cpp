// Every file of the PngSuite: the broken ones are refused, every other one decodes to
// the depth, colour table and pixels its kind of file gives, checked against a plain
// libpng decode.
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "png_reference.h"
#include "png_test_support.h"
#include "support/temp_dir.h"

namespace {

// Sorted because directory_iterator gives no fixed order. A missing folder throws here rather than
// giving an empty suite.
std::vector<std::string> SuiteFiles()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(TestData("pngsuite")))
        if (entry.path().extension() == ".png")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A palette, grey or RGB file with tRNS counts too, so it is expected at 32 bits with no colour
// table.
bool HasAlpha(const ReferencePng& ref)
{
    return (ref.colorType & PNG_COLOR_MASK_ALPHA) || ref.hasTrns;
}

int ExpectedDepth(const ReferencePng& ref)
{
    if (HasAlpha(ref))
        return 32;
    switch (ref.colorType) {
    case PNG_COLOR_TYPE_PALETTE:
    case PNG_COLOR_TYPE_GRAY:
        // 2-bit samples are widened to 4 bits and 16-bit grey is cut to 8; depths 1, 4 and 8 stay
        // as they are.
        return ref.bitDepth == 2 ? 4 : (ref.bitDepth == 16 ? 8 : ref.bitDepth);
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return ref.bitDepth == 8 ? 8 : 24;
    default:
        return 24;
    }
}

// The size follows the bitmap's depth, not the file's, and entries without a colour stay black.
// The palette test comes first, since a 2-bit palette file must not get grey levels.
std::vector<Bgr> ExpectedTable(const ReferencePng& ref, int depth)
{
    const int n = 1 << depth;
    std::vector<Bgr> table(n);
    if (ref.colorType == PNG_COLOR_TYPE_PALETTE) {
        // Both bounds are needed: a 4-colour palette at depth 4 leaves entries 4 to 15 black, and
        // a palette longer than the table is not written past its end.
        for (int i = 0; i < n && i < int(ref.palette.size()); ++i)
            table[i] = {ref.palette[i].blue, ref.palette[i].green, ref.palette[i].red};
    } else if (ref.bitDepth == 2) {
        // Pixels keep their 2-bit values as indices, so only entries 0 to 3 are filled, with 0,
        // 85, 170 and 255. The formula below would take n as 16 and make index 3 just 51.
        for (int i = 0; i < 4; ++i)
            table[i] = {85 * i, 85 * i, 85 * i};
    } else {
        // The division is exact: the step is 255 at depth 1, 17 at depth 4 and 1 at depth 8, so
        // the last entry is full white.
        for (int i = 0; i < n; ++i)
            table[i] = {i * (255 / (n - 1)), i * (255 / (n - 1)), i * (255 / (n - 1))};
    }
    return table;
}

int Composite8(unsigned fg, unsigned alpha, unsigned bg)
{
    unsigned t = fg * alpha + bg * (255 - alpha) + 128;
    return int((t + (t >> 8)) >> 8);
}

int Composite16(unsigned fg, unsigned alpha, unsigned bg)
{
    std::uint64_t t = std::uint64_t(fg) * alpha + std::uint64_t(bg) * (65535 - alpha) + 32768;
    return int((t + (t >> 16)) >> 16);
}

// A grey background level of the file (bKGD at the file's depth) as 8 bits.
int Grey8(const ReferencePng& ref, unsigned level)
{
    if (ref.bitDepth == 16)
        return int(level >> 8);
    return int(level * (255 / ((1u << ref.bitDepth) - 1)));
}

// What the picture holds at (x, y), by the kind of file.
Bgr ExpectedColour(const ReferencePng& ref, unsigned x, unsigned y)
{
    const unsigned* p = ref.At(x, y);
    const bool wide = ref.bitDepth == 16;
    // Keeps the high byte of a 16-bit sample without rounding: 0x12FF gives 0x12. Smaller samples
    // pass unchanged.
    auto narrow = [&](unsigned v) { return int(wide ? v >> 8 : v); };
    auto grey = [](int v) { return Bgr{v, v, v}; };
    // With transparency the colour is expected as stored, not blended with a background; the alpha
    // is compared separately through TransparencyAt.
    if (HasAlpha(ref))
        return {narrow(p[2]), narrow(p[1]), narrow(p[0])};
    switch (ref.colorType) {
    case PNG_COLOR_TYPE_PALETTE:
        return {int(p[2]), int(p[1]), int(p[0])};
    case PNG_COLOR_TYPE_GRAY:
        if (ref.hasTrns && p[3] == 0)
            return grey(ref.hasBkgd ? Grey8(ref, ref.bkgd.gray) : 0);
        return grey(narrow(p[0]));
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        if (wide)
            return grey(narrow(p[0]));
        return grey(Composite8(p[0], p[3], ref.hasBkgd ? ref.bkgd.gray : 0));
    case PNG_COLOR_TYPE_RGB:
        if (ref.hasTrns && p[3] == 0) {
            if (ref.hasBkgd)
                return {narrow(ref.bkgd.blue), narrow(ref.bkgd.green), narrow(ref.bkgd.red)};
            return grey(wide ? 0 : 192);
        }
        return {narrow(p[2]), narrow(p[1]), narrow(p[0])};
    default:
        if (!wide)
            return {int(p[2]), int(p[1]), int(p[0])};
        return {Composite16(p[2], p[3], ref.hasBkgd ? ref.bkgd.blue : 0) >> 8,
                Composite16(p[1], p[3], ref.hasBkgd ? ref.bkgd.green : 0) >> 8,
                Composite16(p[0], p[3], ref.hasBkgd ? ref.bkgd.red : 0) >> 8};
    }
}

class PngSuite : public ::testing::TestWithParam<std::string> {};

TEST_P(PngSuite, DecodesAsItsKindOfFileGives)
{
    const std::string path = TestData("pngsuite/" + GetParam());
    DecodedBitmap bitmap;
    std::string message;
    const bool decoded = DecodePngFile(path, bitmap, &message);
    // The suite's broken files are the ones whose names begin with x. A refusal must also leave no
    // rows in the bitmap.
    if (GetParam()[0] == 'x') {
        EXPECT_FALSE(decoded);
        EXPECT_TRUE(bitmap.rows.empty());
        return;
    }
    ASSERT_TRUE(decoded) << message;
    const ReferencePng ref = ReadReferencePng(path);
    ASSERT_TRUE(ref.ok);

    const BITMAPINFOHEADER& h = bitmap.info.bmiHeader;
    const int depth = ExpectedDepth(ref);
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, LONG(ref.width));
    EXPECT_EQ(h.biHeight, LONG(ref.height));
    EXPECT_EQ(h.biPlanes, 1);
    ASSERT_EQ(h.biBitCount, depth);
    EXPECT_EQ(h.biCompression, BI_RGB);
    EXPECT_EQ(h.biXPelsPerMeter, 2835);
    EXPECT_EQ(h.biYPelsPerMeter, 2835);
    EXPECT_EQ(h.biClrUsed, depth >= 24 ? 0u : 1u << depth);
    EXPECT_EQ(bitmap.alpha, depth == 32);
    EXPECT_EQ(h.biSizeImage, StrideFor(h.biWidth, depth) * ref.height);
    // Stops the test on a mismatch, because StoredRow works out its offsets from the header and
    // the pixel loop needs every row to be there.
    ASSERT_EQ(bitmap.rows.size(), h.biSizeImage);

    if (depth <= 8) {
        const std::vector<Bgr> table = ExpectedTable(ref, depth);
        // Goes through all 256 entries even at depth 1 or 4, so that anything but black past the
        // table's end is caught.
        for (int i = 0; i < 256; ++i) {
            const RGBQUAD& q = bitmap.info.bmiColors[i];
            const Bgr expected = i < int(table.size()) ? table[i] : Bgr{};
            EXPECT_EQ((Bgr{q.rgbBlue, q.rgbGreen, q.rgbRed}), expected) << "colour-table entry " << i;
            EXPECT_EQ(q.rgbReserved, 0);
        }
    }
    int wrong = 0;
    for (unsigned y = 0; y < ref.height; ++y)
        for (unsigned x = 0; x < ref.width; ++x) {
            const Bgr expected = ExpectedColour(ref, x, y);
            const Bgr actual = ColourAt(bitmap, int(x), int(y));
            // The counter moves only on a mismatch, because && stops at the first false part.
            // Three mismatches are printed, the rest only counted, and the check after the loop
            // gives the total.
            if (!(actual == expected) && wrong++ < 3)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is B G R " << actual.b << " " << actual.g
                              << " " << actual.r << ", expected " << expected.b << " " << expected.g << " "
                              << expected.r;
            const unsigned alpha = ref.bitDepth == 16 ? ref.At(x, y)[3] >> 8 : ref.At(x, y)[3];
            // The stored byte is 255 - alpha, so opaque is 0: a 16-bit alpha of 0x80FF narrows to
            // 128 and is expected as 127. One pixel can count twice, for colour and for
            // transparency.
            if (depth == 32 && TransparencyAt(bitmap, int(x), int(y)) != int(255 - alpha) && wrong++ < 3)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") has transparency "
                              << TransparencyAt(bitmap, int(x), int(y)) << ", expected " << 255 - alpha;
        }
    EXPECT_EQ(wrong, 0);
}

// An open decodes straight into the picture: the same header, table and rows as the
// decoded bitmap, and nothing left behind when the file is refused.
TEST_P(PngSuite, DecodedIntoAPictureGivesTheSameRows)
{
    const std::string path = TestData("pngsuite/" + GetParam());
    DecodedBitmap bitmap, details;
    const bool decoded = DecodePngFile(path, bitmap);
    CDIBSectionLite picture;
    // Starts as true so that the check below proves the call clears it, even for a refused file,
    // which is not a failure of the picture.
    bool pictureFailed = true;
    ASSERT_EQ(DecodePngFileInto(path, picture, details, &pictureFailed), decoded);
    EXPECT_FALSE(pictureFailed);
    if (!decoded) {
        EXPECT_TRUE(picture.IsEmpty());
        return;
    }
    EXPECT_TRUE(details.rows.empty());
    EXPECT_EQ(std::memcmp(&picture.m_info.bmiHeader, &bitmap.info.bmiHeader, sizeof(BITMAPINFOHEADER)), 0);
    EXPECT_EQ(std::memcmp(picture.m_info.bmiColors, bitmap.info.bmiColors, sizeof bitmap.info.bmiColors), 0);
    // Comparing vectors checks the length as well as the bytes.
    EXPECT_EQ(std::vector<BYTE>(picture.m_pBits, picture.m_pBits + picture.RowBytes()), bitmap.rows);
}

INSTANTIATE_TEST_SUITE_P(Files, PngSuite, ::testing::ValuesIn(SuiteFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Cuts off the four characters of .png, since a test name may hold
                             // only letters, digits and underscores; SuiteFiles lets no other
                             // extension in.
                             return info.param.substr(0, info.param.size() - 4);
                         });

} // namespace
