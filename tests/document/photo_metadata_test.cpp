// Photos: the EXIF orientation applied when a JPEG or PNG is opened, and the EXIF
// block, colour profile and XMP packet written again when it is saved.
#include <random>

#include <gtest/gtest.h>

#include "document/daubery_doc.h"
#include "document/formats/bmp_format.h"
#include "document/formats/jpeg_format.h"
#include "document/formats/png_format.h"
#include "exif_fixture.h"
#include "jpeg_test_support.h"
#include "message_recorder.h"
#include "png_test_support.h"
#include "support/temp_dir.h"

namespace {

// A picture as a grid of colours, top row first, and the slow way to turn it.
struct Grid {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    bool operator==(const Grid&) const = default;
};

Grid GridOf(const CDIBSectionLiteEx& picture)
{
    Grid g{picture.Width(), picture.Height(), {}};
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            g.pixels.push_back(picture.ReadPixel(x, y));
    return g;
}

Grid Mirror(const Grid& g)
{
    Grid out = g;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            out.pixels[std::size_t(y) * g.width + x] = g.At(g.width - 1 - x, y);
    return out;
}

// A quarter turn clockwise: the left column, read upwards, becomes the top row.
Grid TurnClockwise(const Grid& g)
{
    Grid out{g.height, g.width, {}};
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.pixels.push_back(g.At(y, g.height - 1 - x));
    return out;
}

Grid Turn(Grid g, int quarters)
{
    while (quarters-- > 0)
        g = TurnClockwise(g);
    return g;
}

// What a viewer shows for a stored picture and its orientation tag.
Grid Shown(const Grid& stored, int orientation)
{
    switch (orientation) {
    case 2:
        return Mirror(stored);
    case 3:
        return Turn(stored, 2);
    case 4:
        return Turn(Mirror(stored), 2);
    case 5:
        return Turn(Mirror(stored), 3);
    case 6:
        return Turn(stored, 1);
    case 7:
        return Turn(Mirror(stored), 1);
    case 8:
        return Turn(stored, 3);
    default:
        return stored;
    }
}

// A display profile with one tag of noise (libpng's reader refuses an iCCP chunk that
// compresses to under 92 bytes); libpng accepts it for RGB files only when it is an
// RGB profile.
std::vector<BYTE> Profile(const char* colourSpace)
{
    std::vector<BYTE> p(144, 0);
    auto put = [&](std::size_t at, const char* text) {
        std::copy(text, text + 4, p.begin() + std::ptrdiff_t(at));
    };
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            p[at + i] = BYTE(v >> (24 - 8 * i));
    };
    put32(0, 344);
    put32(8, 0x02100000);
    put(12, "mntr");
    put(16, colourSpace);
    put(20, "XYZ ");
    put(36, "acsp");
    put32(68, 0x0000F6D6);
    put32(72, 0x00010000);
    put32(76, 0x0000D32D);
    put32(128, 1);
    put(132, "cprt");
    put32(136, 144);
    put32(140, 200);
    std::mt19937 random(5);
    for (int i = 0; i < 200; ++i)
        p.push_back(BYTE(random()));
    return p;
}

std::vector<BYTE> Noise(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<BYTE> bytes(size);
    for (BYTE& b : bytes)
        b = BYTE(random());
    return bytes;
}

class PhotoFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Seven by four pixels of noise: no turn or mirror maps the picture onto itself.
        const std::vector<BYTE> rgb = Noise(7 * 4 * 3, 7);
        ASSERT_EQ(WriteJpegFile(dir.Path("plain.jpg"), rgb.data(), 7, 4, 90), 1);
        plain = ReadBytes(dir.Path("plain.jpg"));
        ASSERT_TRUE(doc.ReadPicture(JpegFormat(), dir.Path("plain.jpg")));
        stored = GridOf(doc.m_picture);
    }

    // Opens a JPEG made of the plain file and `segments`.
    void OpenJpeg(const std::vector<BYTE>& segments)
    {
        WriteBytes(dir.Path("photo.jpg"), WithSegments(plain, segments));
        ASSERT_TRUE(doc.ReadPicture(JpegFormat(), dir.Path("photo.jpg")));
    }

    MessageRecorder recorder;
    TempDir dir;
    CDauberyDoc doc;
    std::vector<BYTE> plain;
    Grid stored;
};

TEST_F(PhotoFiles, JpegOrientationTurnsThePictureUpright)
{
    for (bool little : {true, false}) {
        for (int orientation = 1; orientation <= 8; ++orientation) {
            OpenJpeg(ExifSegment(MakeExif(little, orientation).bytes));
            const Grid shown = GridOf(doc.m_picture);
            EXPECT_EQ(shown.width, orientation >= 5 ? 4 : 7) << orientation;
            EXPECT_TRUE(shown == Shown(stored, orientation)) << (little ? "II " : "MM ") << orientation;
            EXPECT_EQ(doc.m_picture.BitCount(), 24);
        }
    }
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(PhotoFiles, PngExifTurnsPicturesOfEveryDepth)
{
    for (int depth : {1, 4, 8}) {
        PngFixture f;
        f.width = 5;
        f.height = 3;
        f.bitDepth = depth;
        f.colorType = PNG_COLOR_TYPE_PALETTE;
        for (int i = 0; i < (1 << depth); ++i)
            f.palette.push_back(png_color{BYTE(i * 13), BYTE(255 - i), BYTE(i * 7)});
        std::mt19937 random{unsigned(depth)};
        for (int y = 0; y < f.height; ++y) {
            std::vector<BYTE> row((std::size_t(f.width) * depth + 7) / 8, 0);
            for (int x = 0; x < f.width; ++x)
                row[std::size_t(x * depth / 8)] |=
                    BYTE((random() % (1u << depth)) << (8 - depth - x * depth % 8));
            f.rows.push_back(row);
        }
        ASSERT_TRUE(WriteFixture(dir.Path("plain.png"), f));
        ASSERT_TRUE(doc.ReadPicture(PngFormat(), dir.Path("plain.png")));
        const Grid png = GridOf(doc.m_picture);
        for (bool little : {true, false}) {
            for (int orientation = 1; orientation <= 8; ++orientation) {
                f.exif = MakeExif(little, orientation).bytes;
                ASSERT_TRUE(WriteFixture(dir.Path("photo.png"), f));
                ASSERT_TRUE(doc.ReadPicture(PngFormat(), dir.Path("photo.png")));
                EXPECT_EQ(doc.m_picture.BitCount(), depth);
                EXPECT_TRUE(GridOf(doc.m_picture) == Shown(png, orientation))
                    << depth << (little ? " II " : " MM ") << orientation;
                EXPECT_EQ(doc.m_metadata.exif, ExpectedUpright(MakeExif(little, orientation)));
            }
        }
    }
    EXPECT_TRUE(recorder.messages.empty());
}

// The saved photo holds the upright EXIF block, the XMP packet and the profile right
// after the JFIF header, and opens again as it was saved.
TEST_F(PhotoFiles, SavedJpegKeepsTheMetadataOfTheOpenedPhoto)
{
    const ExifFixture exif = MakeExif(false, 6);
    const std::string xmp =
        R"(<x:xmpmeta><rdf:Description tiff:Orientation="6" xmp:Rating="3"/></x:xmpmeta>)";
    const std::vector<BYTE> profile = Noise(150000, 3);
    std::vector<BYTE> segments = ExifSegment(exif.bytes);
    const std::vector<BYTE> xmpSegment = XmpSegment(xmp), iccSegments = IccSegments(profile, 40000);
    segments.insert(segments.end(), iccSegments.begin(), iccSegments.end());
    segments.insert(segments.end(), xmpSegment.begin(), xmpSegment.end());
    OpenJpeg(segments);
    ASSERT_EQ(doc.m_picture.Width(), 4);
    const Grid upright = GridOf(doc.m_picture);

    ASSERT_EQ(doc.WritePicture(JpegFormat(), dir.Path("saved.jpg")), 1);
    const std::vector<BYTE> saved = ReadBytes(dir.Path("saved.jpg"));
    ASSERT_GT(saved.size(), 4u);
    EXPECT_EQ(saved[3], 0xE0) << "the JFIF header comes first";
    auto segmentsOf = JpegSegments(saved);
    ASSERT_EQ(segmentsOf[0xE1].size(), 2u);
    std::vector<BYTE> wantExif = {'E', 'x', 'i', 'f', 0, 0};
    const std::vector<BYTE> upExif = ExpectedUpright(exif);
    wantExif.insert(wantExif.end(), upExif.begin(), upExif.end());
    EXPECT_EQ(segmentsOf[0xE1][0], wantExif);
    std::string wantXmp = xmp;
    wantXmp[wantXmp.find("\"6\"") + 1] = '1';
    EXPECT_EQ(std::string(segmentsOf[0xE1][1].begin() + 29, segmentsOf[0xE1][1].end()), wantXmp);
    std::vector<BYTE> savedProfile;
    ASSERT_EQ(segmentsOf[0xE2].size(), 3u);
    for (std::size_t i = 0; i < segmentsOf[0xE2].size(); ++i) {
        const std::vector<BYTE>& chunk = segmentsOf[0xE2][i];
        ASSERT_GT(chunk.size(), 14u);
        EXPECT_EQ(std::string(chunk.begin(), chunk.begin() + 12), std::string("ICC_PROFILE\0", 12));
        EXPECT_EQ(chunk[12], i + 1);
        EXPECT_EQ(chunk[13], 3);
        savedProfile.insert(savedProfile.end(), chunk.begin() + 14, chunk.end());
    }
    EXPECT_TRUE(savedProfile == profile);

    // Opened again it is already upright, and the metadata is the same.
    const PictureMetadata before = doc.m_metadata;
    ASSERT_TRUE(doc.ReadPicture(JpegFormat(), dir.Path("saved.jpg")));
    EXPECT_EQ(doc.m_picture.Width(), upright.width);
    EXPECT_EQ(doc.m_metadata.exif, before.exif);
    EXPECT_TRUE(doc.m_metadata.icc == before.icc);
    EXPECT_EQ(doc.m_metadata.xmp, before.xmp);
    EXPECT_TRUE(recorder.messages.empty());
}

// A stretched photo is saved with the EXIF block telling its new size.
TEST_F(PhotoFiles, SavedJpegTellsThePictureSizeItWasSavedAt)
{
    TiffBytes t(true);
    t.Text("II");
    t.U16(42);
    t.U32(8);
    t.U16(1);
    const std::size_t exifLink = t.Entry(0x8769, 4, 1, 0);
    t.U32(0);
    t.Put32(exifLink, unsigned(t.Size()));
    t.U16(2);
    const std::size_t xAt = t.Entry(0xA002, 4, 1, 4), yAt = t.Entry(0xA003, 3, 1, 3);
    t.U32(0);
    OpenJpeg(ExifSegment(t.bytes));
    ASSERT_EQ(doc.m_metadata.exif, t.bytes);
    doc.ApplyResize(9, 7, true);
    ASSERT_EQ(doc.WritePicture(JpegFormat(), dir.Path("stretched.jpg")), 1);
    auto segments = JpegSegments(ReadBytes(dir.Path("stretched.jpg")));
    ASSERT_EQ(segments[0xE1].size(), 1u);
    t.Put32(xAt, 9);
    t.Put16(yAt, 7);
    std::vector<BYTE> want = {'E', 'x', 'i', 'f', 0, 0};
    want.insert(want.end(), t.bytes.begin(), t.bytes.end());
    EXPECT_EQ(segments[0xE1][0], want);
}

TEST_F(PhotoFiles, DamagedMetadataIsIgnoredAndThePictureStillOpens)
{
    ExifFixture lying = MakeExif(true, 6);
    TiffBytes t(true);
    t.bytes = lying.bytes;
    t.Put32(4, 0x10000);
    std::vector<BYTE> segments = ExifSegment(t.bytes);
    // Chunk 2 of 2 missing, and a segment that is too short to be a chunk.
    const std::vector<BYTE> icc = IccSegments(Noise(300, 1), 200);
    segments.insert(segments.end(), icc.begin(), icc.begin() + 4 + 14 + 200);
    const std::vector<BYTE> stub = Segment(0xE2, "ICC_PROFILE", {});
    segments.insert(segments.end(), stub.begin(), stub.end());
    OpenJpeg(segments);
    EXPECT_TRUE(GridOf(doc.m_picture) == stored);
    EXPECT_TRUE(doc.m_metadata.Empty());
    ASSERT_EQ(doc.WritePicture(JpegFormat(), dir.Path("saved.jpg")), 1);
    EXPECT_EQ(JpegSegments(ReadBytes(dir.Path("saved.jpg"))).count(0xE1), 0u);
    EXPECT_TRUE(recorder.messages.empty());
}

// A picture without metadata is saved exactly as before; a photo's profile goes into a
// PNG when libpng accepts it for the file, and is left out otherwise.
TEST_F(PhotoFiles, PngCarriesTheProfileWhenLibpngAcceptsIt)
{
    ASSERT_EQ(doc.WritePicture(PngFormat(), dir.Path("plain.png")), 1);
    for (const PngChunk& chunk : PngChunks(ReadBytes(dir.Path("plain.png"))))
        EXPECT_TRUE(chunk.type == "IHDR" || chunk.type == "IDAT" || chunk.type == "IEND") << chunk.type;

    const std::vector<BYTE> rgb = Profile("RGB "), grey = Profile("GRAY");
    for (const auto& [profile, kept] : {std::pair{rgb, true}, std::pair{grey, false}}) {
        OpenJpeg(IccSegments(profile, 100));
        ASSERT_TRUE(doc.m_metadata.icc == profile);
        ASSERT_EQ(doc.WritePicture(PngFormat(), dir.Path("photo.png")), 1);
        DecodedBitmap decoded;
        ASSERT_TRUE(DecodePngFile(dir.Path("photo.png"), decoded));
        EXPECT_EQ(decoded.icc == profile, kept);
        EXPECT_EQ(decoded.icc.empty(), !kept);
        if (kept) {
            ASSERT_TRUE(doc.ReadPicture(PngFormat(), dir.Path("photo.png")));
            EXPECT_TRUE(doc.m_metadata.icc == profile);
        }
    }
    EXPECT_TRUE(recorder.messages.empty());
}

} // namespace
