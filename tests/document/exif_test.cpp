// The EXIF reader: the orientation tag in either byte order, the upright block kept for
// saving, and damaged blocks that must be read safely or not at all.
#include "document/exif.h"

#include <functional>

#include <gtest/gtest.h>

#include "document/picture_metadata.h"
#include "exif_fixture.h"

namespace {

ExifReading Read(const std::vector<BYTE>& block)
{
    return ReadExif(block.data(), block.size());
}

TEST(ExifRead, OrientationInBothByteOrdersAndTheUprightBlock)
{
    for (bool little : {true, false}) {
        for (int orientation = 1; orientation <= 8; ++orientation) {
            for (bool thumbnailFirst : {false, true}) {
                const ExifFixture f = MakeExif(little, orientation, true, thumbnailFirst);
                const ExifReading r = Read(f.bytes);
                const std::string what = std::string(little ? "II " : "MM ") + std::to_string(orientation) +
                                         (thumbnailFirst ? " inner thumbnail" : "");
                EXPECT_EQ(r.orientation, orientation) << what;
                EXPECT_EQ(r.upright, ExpectedUpright(f)) << what;
                // The upright block reads back as orientation 1 and stays as it is.
                EXPECT_EQ(Read(r.upright).orientation, 1) << what;
                EXPECT_EQ(Read(r.upright).upright, r.upright) << what;
            }
        }
    }
}

TEST(ExifRead, ABlockWithoutThumbnailKeepsEveryOtherByte)
{
    const ExifFixture f = MakeExif(false, 6, false);
    std::vector<BYTE> expected = f.bytes;
    expected[f.orientationAt + 1] = 1;
    EXPECT_EQ(Read(f.bytes).upright, expected);
}

struct Damage {
    const char* name;
    std::function<void(ExifFixture&, TiffBytes&)> apply;
    int orientation; // what the reader must find
    bool usable;     // whether the block is kept at all
};

TEST(ExifRead, DamagedBlocksAreReadSafelyOrIgnored)
{
    const std::vector<Damage> cases = {
        {"bad byte order mark", [](ExifFixture&, TiffBytes& t) { t.bytes[0] = 'X'; }, 1, false},
        {"bad magic number", [](ExifFixture&, TiffBytes& t) { t.Put16(2, 43); }, 1, false},
        {"first directory past the end", [](ExifFixture&, TiffBytes& t) { t.Put32(4, 0xFFFFFFF0u); }, 1,
         false},
        {"first directory inside the header", [](ExifFixture&, TiffBytes& t) { t.Put32(4, 2); }, 1, false},
        {"entry count past the end", [](ExifFixture&, TiffBytes& t) { t.Put16(8, 0xFFFF); }, 1, false},
        {"orientation out of range", [](ExifFixture& f, TiffBytes& t) { t.Put16(f.orientationAt, 9); }, 1,
         true},
        {"orientation of another type", [](ExifFixture& f, TiffBytes& t) { t.Put16(f.orientationAt - 6, 4); },
         1, true},
        {"orientation values at a lying offset",
         [](ExifFixture& f, TiffBytes& t) {
             t.Put32(f.orientationAt - 4, 3);
             t.Put32(f.orientationAt, 0x7FFFFFF0u);
         },
         1, true},
        {"orientation values over the header",
         [](ExifFixture& f, TiffBytes& t) {
             t.Put32(f.orientationAt - 4, 40);
             t.Put32(f.orientationAt, 6);
         },
         1, true},
        {"text at a lying offset", [](ExifFixture&, TiffBytes& t) { t.Put32(8 + 2 + 12 + 8, 0xFFFFFFFFu); },
         6, true},
        {"Exif directory linked to the first directory",
         [](ExifFixture& f, TiffBytes& t) { t.Put32(f.exifLinkAt, 8); }, 6, true},
        {"thumbnail directory linked to the first directory",
         [](ExifFixture& f, TiffBytes& t) { t.Put32(f.ifd0LinkAt, 8); }, 6, true},
        {"thumbnail directory past the end",
         [](ExifFixture& f, TiffBytes& t) { t.Put32(f.ifd0LinkAt, 0xFFFF0000u); }, 6, true},
        {"thumbnail longer than the block",
         [](ExifFixture& f, TiffBytes& t) { t.Put32(f.ifd1At + 2 + 12 + 8, 0xFFFFFFFFu); }, 6, true},
        {"thumbnail over the first directory",
         [](ExifFixture& f, TiffBytes& t) { t.Put32(f.ifd1At + 2 + 8, 0); }, 6, true},
    };
    for (bool little : {true, false}) {
        for (const Damage& d : cases) {
            ExifFixture f = MakeExif(little, 6);
            TiffBytes t(little);
            t.bytes = f.bytes;
            d.apply(f, t);
            const ExifReading r = Read(t.bytes);
            EXPECT_EQ(r.orientation, d.orientation) << d.name << (little ? " II" : " MM");
            EXPECT_EQ(!r.upright.empty(), d.usable) << d.name << (little ? " II" : " MM");
            if (r.upright.empty())
                continue;
            // Whatever was damaged, the header and the first directory are still there,
            // with no thumbnail link.
            ASSERT_GE(r.upright.size(), f.ifd0LinkAt + 4) << d.name;
            EXPECT_TRUE(std::equal(t.bytes.begin(), t.bytes.begin() + std::ptrdiff_t(f.orientationAt),
                                   r.upright.begin()))
                << d.name;
            EXPECT_EQ(Read(r.upright).orientation, 1) << d.name;
            TiffBytes out(little);
            out.bytes = r.upright;
            EXPECT_EQ(out.Get16(f.ifd0LinkAt) | out.Get16(f.ifd0LinkAt + 2), 0u) << d.name;
        }
    }
}

// A block cut anywhere: the orientation is found exactly when the first directory is
// whole, and nothing is read past the cut (the sanitizers of the fuzz build watch that).
TEST(ExifRead, ABlockCutShortAnywhere)
{
    const ExifFixture f = MakeExif(true, 8);
    const std::size_t directoryEnd = 8 + 2 + 3 * 12;
    for (std::size_t size = 0; size <= f.bytes.size(); ++size) {
        const std::vector<BYTE> cut(f.bytes.begin(), f.bytes.begin() + std::ptrdiff_t(size));
        const ExifReading r = Read(cut);
        EXPECT_EQ(r.orientation, size >= directoryEnd ? 8 : 1) << size;
        EXPECT_EQ(r.upright.empty(), size < directoryEnd) << size;
        EXPECT_LE(r.upright.size(), size);
    }
}

// A block whose Exif directory gives the camera's pixel size, X as a SHORT and Y as a
// LONG; `xAt` and `yAt` are their value slots.
struct SizedBlock {
    TiffBytes tiff;
    std::size_t xAt = 0, yAt = 0;
};

SizedBlock MakeSizedExif(bool little)
{
    SizedBlock b{TiffBytes(little)};
    TiffBytes& t = b.tiff;
    t.Text(little ? "II" : "MM");
    t.U16(42);
    t.U32(8);
    t.U16(1);
    const std::size_t exifLink = t.Entry(0x8769, 4, 1, 0);
    t.U32(0);
    t.Put32(exifLink, unsigned(t.Size()));
    t.U16(3);
    const std::size_t dateSlot = t.Entry(0x9003, 2, 20, 0);
    b.xAt = t.Entry(0xA002, 3, 1, 4000);
    b.yAt = t.Entry(0xA003, 4, 1, 3000);
    t.U32(0);
    t.Put32(dateSlot, unsigned(t.Size()));
    t.Text(std::string("2024:05:06 07:08:09", 20));
    return b;
}

TEST(ExifPixelSize, TheExifDirectoryGetsThePictureSizeAndNothingElseChanges)
{
    for (bool little : {true, false}) {
        SCOPED_TRACE(little ? "II" : "MM");
        SizedBlock b = MakeSizedExif(little);
        std::vector<BYTE> block = b.tiff.bytes;
        SetExifPixelSize(block, 123, 70000);
        TiffBytes want = b.tiff;
        want.Put16(b.xAt, 123);
        want.Put32(b.yAt, 70000);
        EXPECT_EQ(block, want.bytes);
        // A width that a SHORT cannot hold leaves the old one.
        SetExifPixelSize(block, 70001, 5);
        want.Put32(b.yAt, 5);
        EXPECT_EQ(block, want.bytes);
    }
    // No Exif directory, a damaged one, or any block cut short: nothing is written
    // outside the block and nothing changes but the two fields.
    const ExifFixture plain = MakeExif(true, 1);
    std::vector<BYTE> block = plain.bytes;
    SetExifPixelSize(block, 10, 10);
    EXPECT_EQ(block, plain.bytes);
    const std::vector<BYTE> whole = MakeSizedExif(true).tiff.bytes;
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        std::vector<BYTE> part(whole.begin(), whole.begin() + std::ptrdiff_t(cut));
        SetExifPixelSize(part, 10, 10);
        EXPECT_EQ(part.size(), cut);
    }
}

TEST(ExifXmp, OrientationPropertiesBecomeOneAndNothingElseChanges)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"(<rdf:Description tiff:Orientation="6" tiff:Make="x"/>)",
         R"(<rdf:Description tiff:Orientation="1" tiff:Make="x"/>)"},
        {"<rdf:Description tiff:Orientation = '8'/>", "<rdf:Description tiff:Orientation = '1'/>"},
        {"<tiff:Orientation>3</tiff:Orientation>", "<tiff:Orientation>1</tiff:Orientation>"},
        {R"(tiff:Orientation="12")", R"(tiff:Orientation="12")"},
        {R"(exif:Orientation="6" tiff:Orientation)", R"(exif:Orientation="6" tiff:Orientation)"},
        {R"(tiff:Orientation="6)", R"(tiff:Orientation="6)"},
    };
    for (const auto& [in, out] : cases) {
        const std::vector<BYTE> packet(in.begin(), in.end());
        const std::vector<BYTE> upright = UprightXmp(packet);
        EXPECT_EQ(std::string(upright.begin(), upright.end()), out) << in;
    }
}

} // namespace
