// The document's JPEG and PNG operations: what the picture receives, what the files
// hold, and the messages and files left after every kind of failure.
#include <csignal>
#include <filesystem>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "document/daubery_doc.h"
#include "document/formats/bmp_format.h"
#include "document/formats/jpeg_format.h"
#include "document/formats/png_format.h"
#include "document/png_adapter.h"
#include "jpeg_test_support.h"
#include "message_recorder.h"
#include "png_test_support.h"
#include "support/jpeg_files.h"
#include "support/temp_dir.h"

namespace {

using Strings = std::vector<std::string>;

// Reads and writes pictures through the document and compares the outcome with something made
// another way: a reference PPM, a JPEG written straight from packed rows, or the chunks and
// decoded rows of a PNG. Messages and wait cursor changes are gathered by the fixture's recorder,
// and files go to its temporary folder. The recorder keeps adding up, so tests that need one
// operation's messages clear it first. Failures are checked for their exact words, for the picture
// left in memory and for the files left on disk.
BITMAPINFOHEADER Header(int width, int height, int bitCount)
{
    BITMAPINFOHEADER header = PlainBitmapHeader(width, height, static_cast<WORD>(bitCount));
    return header;
}

// Fills the picture's rows, padding included, with seeded noise.
void Noise(CDIBSectionLite& picture, unsigned seed)
{
    // The fixed seed gives the same bytes on every run. Filling the padding matters: if a save let
    // it through, the file would no longer match the reference made from packed rows.
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < picture.Stride() * picture.Height(); ++i)
        picture.m_pBits[i] = static_cast<BYTE>(random());
}

// Rows are stored bottom-up, while y counts from the top. In a picture 33 rows high, row 0 starts
// 32 strides into the bits and row 32 starts at their beginning.
BYTE* PictureRow(CDIBSectionLite& picture, int y)
{
    return picture.m_pBits + picture.Stride() * std::size_t(picture.Height() - 1 - y);
}

// Every test gets a new set of these. Members are destroyed in reverse order, so the document goes
// before the recorder and the folder.
class DocumentFiles : public ::testing::Test {
protected:
    MessageRecorder recorder;
    TempDir dir;
    CDauberyDoc doc;
};

TEST_F(DocumentFiles, LoadJpegGivesTheReferencePixelsAsA24BitPicture)
{
    ASSERT_TRUE(doc.ReadPicture(JpegFormat(), TestData("jpeg/testorig.jpg")));
    EXPECT_TRUE(recorder.messages.empty());
    const RgbImage reference = ReadPpm(TestData("jpeg/testimg.ppm"));
    const BITMAPINFOHEADER& h = doc.m_picture.m_info.bmiHeader;
    ASSERT_EQ(h.biWidth, 227);
    ASSERT_EQ(h.biHeight, 149);
    EXPECT_EQ(h.biBitCount, 24);
    EXPECT_EQ(h.biCompression, BI_RGB);
    EXPECT_EQ(h.biXPelsPerMeter, 0);
    EXPECT_EQ(doc.m_picture.m_nColorCount, 0);
    int wrong = 0;
    for (int y = 0; y < 149; ++y) {
        const BYTE* row = PictureRow(doc.m_picture, y);
        for (int x = 0; x < 227; ++x) {
            const BYTE* want = &reference.pixels[(std::size_t(y) * 227 + x) * 3];
            // The picture holds B G R and the PPM R G B, so byte 0 is set against byte 2. Counting
            // the wrong pixels gives one failure instead of as many as 227 * 149 = 33823.
            wrong += row[3 * x] != want[2] || row[3 * x + 1] != want[1] || row[3 * x + 2] != want[0];
        }
        // The last pixel ends at byte 681; the stride is 684.
        EXPECT_EQ(row[681] | row[682] | row[683], 0) << "padding of row " << y;
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(DocumentFiles, LoadJpegFailuresSayLoadErrorAndLeaveNoPicture)
{
    WriteBytes(dir.Path("text.jpg"), {'t', 'e', 'x', 't'});
    for (const std::string& path : {dir.Path("text.jpg"), dir.Path("missing.jpg"),
                                    TestData("jpeg/testorig12.jpg"), TestData("jpeg/truncated_jpeg.jpg")}) {
        // A good picture is loaded first, so finding none afterwards shows that the failed read
        // dropped it, not that there was none to begin with.
        ASSERT_TRUE(doc.ReadPicture(JpegFormat(), TestData("jpeg/testimggray.jpg")));
        recorder.messages.clear();
        EXPECT_FALSE(doc.ReadPicture(JpegFormat(), path)) << path;
        // The message names the file without its folder.
        const std::string name = std::filesystem::path(path).filename().string();
        EXPECT_EQ(recorder.messages, Strings{"Cannot open " + name + ": Load Error"}) << path;
        EXPECT_TRUE(doc.m_picture.IsEmpty()) << path;
    }
}

TEST_F(DocumentFiles, LoadJpegRefusesAPictureOverTheMemoryCap)
{
    const std::size_t cap = GetDibMemoryCap();
    // The decoded picture needs 684 * 149 = 101916 bytes, far over this cap.
    SetDibMemoryCap(1000);
    const bool loaded = doc.ReadPicture(JpegFormat(), TestData("jpeg/testorig.jpg"));
    // The cap is shared by the whole process, so it is put back before anything is checked and
    // later tests run under the usual one.
    SetDibMemoryCap(cap);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(recorder.messages, Strings{"Cannot open testorig.jpg: Load Error"});
    EXPECT_TRUE(doc.m_picture.IsEmpty());
}

// The saved file is exactly what the library makes of the picture's rows packed,
// flipped to top-down and turned to R G B; padding and row order cannot leak in.
TEST_F(DocumentFiles, SaveJpegEncodesThePictureRowsTopDownInRgb)
{
    // Every width here leaves padding: rows of 3, 15 and 141 bytes fill strides of 4, 16 and 144.
    for (auto [width, height] : {std::pair{1, 1}, std::pair{5, 3}, std::pair{47, 33}}) {
        const BITMAPINFOHEADER header = Header(width, height, 24);
        ASSERT_TRUE(doc.m_picture.CreateFromInfo(&header, nullptr, nullptr));
        Noise(doc.m_picture, unsigned(width));
        ASSERT_EQ(doc.WritePicture(JpegFormat(), dir.Path("pic.jpg")), 1);

        JpegBuffer packed = PackRows(doc.m_picture.m_pBits, width, unsigned(doc.m_picture.Stride()), height);
        ASSERT_TRUE(FlipRows(packed.get(), width * 3, height));
        ASSERT_TRUE(SwapRedBlue(packed.get(), width, height));
        // The files are compared byte for byte, so the 100 passed here has to agree with what the
        // document's own save uses.
        ASSERT_EQ(WriteJpegFile(dir.Path("ref.jpg"), packed.get(), width, height, 100), 1);
        EXPECT_TRUE(ReadBytes(dir.Path("pic.jpg")) == ReadBytes(dir.Path("ref.jpg")))
            << width << " x " << height;
    }
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(DocumentFiles, SaveJpegConvertsOtherDepthsByTheirColourTable)
{
    BITMAPINFOHEADER header = Header(3, 2, 8);
    // The table has three entries instead of the 256 that 8 bits allow.
    header.biClrUsed = 3;
    ASSERT_TRUE(doc.m_picture.CreateFromInfo(&header, nullptr, nullptr));
    // RGBQUAD runs blue, green, red, reserved, so these are red, green and blue in that order.
    const RGBQUAD table[3] = {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};
    ASSERT_TRUE(doc.m_picture.ReplaceColorTable(3, table));
    const BYTE indices[2][3] = {{0, 1, 2}, {2, 2, 0}};
    // The indices are listed from the top row down, and PictureRow finds the place of each in the
    // bottom-up bits.
    for (int y = 0; y < 2; ++y)
        std::copy(indices[y], indices[y] + 3, PictureRow(doc.m_picture, y));
    ASSERT_EQ(doc.WritePicture(JpegFormat(), dir.Path("pal.jpg")), 1);

    // The expected pixels come from looking the indices up by hand: 0 1 2 becomes 255 0 0, 0 255
    // 0, 0 0 255.
    std::vector<BYTE> rgb;
    for (int y = 0; y < 2; ++y)
        for (BYTE i : indices[y])
            rgb.insert(rgb.end(), {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue});
    ASSERT_EQ(WriteJpegFile(dir.Path("ref.jpg"), rgb.data(), 3, 2, 100), 1);
    EXPECT_TRUE(ReadBytes(dir.Path("pal.jpg")) == ReadBytes(dir.Path("ref.jpg")));
}

// The format's own words, then the file and the system's reason where it gave one.
TEST_F(DocumentFiles, FailedSavesSayWriteErrorAndWhyAndWriteNothing)
{
    // An empty picture, then a folder that does not exist.
    EXPECT_EQ(doc.WritePicture(JpegFormat(), dir.Path("empty.jpg")), 0);
    EXPECT_EQ(doc.WritePicture(PngFormat(), dir.Path("empty.png")), 0);
    const BITMAPINFOHEADER header = Header(4, 4, 24);
    // With a real picture in place, the next two saves can fail only because of the folder.
    ASSERT_TRUE(doc.m_picture.CreateFromInfo(&header, nullptr, nullptr));
    EXPECT_EQ(doc.WritePicture(JpegFormat(), dir.Path("none/pic.jpg")), 0);
    EXPECT_EQ(doc.WritePicture(PngFormat(), dir.Path("none/pic.png")), 0);
    // One message for each save, in order. The empty picture has no system reason, so its message
    // ends after the name.
    EXPECT_EQ(recorder.messages,
              (Strings{"Write Error\nCannot save empty.jpg.", "Write Error\nCannot save empty.png.",
                       "Write Error\nCannot save pic.jpg: no such file or directory.",
                       "Write Error\nCannot save pic.png: no such file or directory."}));
    EXPECT_TRUE(dir.Entries().empty());
}

// Opening and saving show the wait cursor for their length; a message they give shows
// over the ordinary cursor, and the wait cursor comes back until the work ends.
TEST_F(DocumentFiles, OpenAndSaveShowTheWaitCursorButNotOverTheirMessages)
{
    const BITMAPINFOHEADER header = Header(4, 4, 24);
    ASSERT_TRUE(doc.m_picture.CreateFromInfo(&header, nullptr, nullptr));
    ASSERT_TRUE(doc.OnSaveDocument(dir.Path("pic.png")));
    ASSERT_TRUE(doc.OnOpenDocument(dir.Path("pic.png")));
    // One on and off pair for the save, then one for the open.
    EXPECT_EQ(recorder.busyChanges, (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(recorder.messages.empty());

    // Drops the two pairs above, so that the list below belongs to the failing save alone.
    recorder.busyChanges.clear();
    EXPECT_FALSE(doc.OnSaveDocument(dir.Path("none/pic.png")));
    EXPECT_EQ(recorder.messages, Strings{"Write Error\nCannot save pic.png: no such file or directory."});
    EXPECT_EQ(recorder.busyAtMessage, std::vector<bool>{false});
    EXPECT_EQ(recorder.busyChanges, (std::vector<bool>{true, false, true, false}));
}

// A save cut off by a file-size limit keeps the old file and leaves no partial file.
TEST_F(DocumentFiles, SavesFailingMidwayKeepTheOldFile)
{
    const BITMAPINFOHEADER header = Header(300, 300, 24);
    ASSERT_TRUE(doc.m_picture.CreateFromInfo(&header, nullptr, nullptr));
    // Noise hardly compresses, so from 300 * 300 * 3 = 270000 bytes both formats run well past the
    // limit of 20000 set below.
    Noise(doc.m_picture, 9);
    for (const char* name : {"old.jpg", "old.png"}) {
        const std::string path = dir.Path(name);
        const std::vector<BYTE> old{'o', 'l', 'd'};
        WriteBytes(path, old);
        // The limit holds for a whole process, and an ordinary process cannot raise its hard limit
        // again. A child takes it instead, working on its own copies of the document and the
        // recorder.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // By default this signal kills the process. Ignored, it lets the write fail with an
            // error that the save can report.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{20000, 20000};
            setrlimit(RLIMIT_FSIZE, &limit);
            // Character 4 is the first letter of the extension, j or p.
            const int result =
                name[4] == 'j' ? doc.WritePicture(JpegFormat(), path) : doc.WritePicture(PngFormat(), path);
            const std::string said = "Write Error\nCannot save " + std::string(name) + ": file too large.";
            // The child's checks reach the parent only as its exit status. _exit runs no
            // destructors and no exit handlers, so the child does not clean up the fixture that
            // the parent is still using.
            _exit(result == 0 && recorder.messages == Strings{said} ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0)
            << name << ": the save should fail with \"Write Error\" and the reason";
        EXPECT_EQ(ReadBytes(path), old) << name;
        // The old file is the sole entry, so no temporary file was left beside it.
        EXPECT_EQ(dir.Entries(), Strings{name});
        // Otherwise the next pass would find this file in the folder listing as well.
        std::filesystem::remove(path);
    }
}

TEST_F(DocumentFiles, NewPictureSavesAsPlainRgbPngAndReopensTheSame)
{
    const BITMAPINFOHEADER header = Header(47, 33, 24);
    ASSERT_TRUE(doc.m_picture.CreateFromInfo(&header, nullptr, nullptr));
    Noise(doc.m_picture, 4);
    ASSERT_EQ(doc.WritePicture(PngFormat(), dir.Path("pic.png")), 1);
    Strings types;
    for (const auto& chunk : PngChunks(ReadBytes(dir.Path("pic.png"))))
        types.push_back(chunk.type);
    // No pHYs chunk is written, so the resolution of 2835 checked below is what the reader gives a
    // file that states none.
    EXPECT_EQ(types, (Strings{"IHDR", "IDAT", "IEND"}));

    CDauberyDoc other;
    ASSERT_TRUE(other.ReadPicture(PngFormat(), dir.Path("pic.png")));
    const BITMAPINFOHEADER& h = other.m_picture.m_info.bmiHeader;
    EXPECT_EQ(h.biBitCount, 24);
    EXPECT_EQ(h.biXPelsPerMeter, 2835);
    EXPECT_EQ(h.biYPelsPerMeter, 2835);
    // Only the 141 pixel bytes of each row are compared. The other three are noise in the first
    // picture and are not part of a PNG.
    for (int y = 0; y < 33; ++y)
        EXPECT_TRUE(std::equal(PictureRow(doc.m_picture, y), PictureRow(doc.m_picture, y) + 47 * 3,
                               PictureRow(other.m_picture, y)))
            << "row " << y;
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(DocumentFiles, SixteenColourPngStaysAFourBitPaletteFile)
{
    ASSERT_TRUE(doc.ReadPicture(PngFormat(), TestData("pngsuite/basn3p04.png")));
    EXPECT_EQ(doc.m_picture.BitCount(), 4);
    EXPECT_EQ(doc.m_picture.m_nColorCount, 16);
    ASSERT_EQ(doc.WritePicture(PngFormat(), dir.Path("again.png")), 1);
    const auto chunks = PngChunks(ReadBytes(dir.Path("again.png")));
    // The checks below index the first two chunks, so a shorter file has to stop the test here.
    ASSERT_GE(chunks.size(), 2u);
    // IHDR opens with four bytes each of width and height, so byte 8 is the bit depth and byte 9
    // the colour type.
    EXPECT_EQ(chunks[0].data[8], 4);
    EXPECT_EQ(chunks[0].data[9], PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(chunks[1].type, "PLTE");
    EXPECT_EQ(chunks[1].data.size(), 16u * 3);
    // Both files are decoded without the document, so a fault shared by its reading and writing
    // cannot hide a change in the pixels.
    DecodedBitmap original, again;
    ASSERT_TRUE(DecodePngFile(TestData("pngsuite/basn3p04.png"), original));
    ASSERT_TRUE(DecodePngFile(dir.Path("again.png"), again));
    EXPECT_TRUE(original.rows == again.rows);
}

TEST_F(DocumentFiles, LoadPngFailuresSayReadErrorAndLeaveNoPicture)
{
    WriteBytes(dir.Path("text.png"), {'t', 'e', 'x', 't'});
    for (const std::string& path :
         {dir.Path("text.png"), dir.Path("missing.png"), TestData("pngsuite/xcsn0g01.png")}) {
        ASSERT_TRUE(doc.ReadPicture(PngFormat(), TestData("pngsuite/basn0g08.png")));
        recorder.messages.clear();
        EXPECT_FALSE(doc.ReadPicture(PngFormat(), path)) << path;
        const std::string name = std::filesystem::path(path).filename().string();
        EXPECT_EQ(recorder.messages, Strings{"Cannot open " + name + ": Read Error"}) << path;
        EXPECT_TRUE(doc.m_picture.IsEmpty()) << path;
    }
}

} // namespace
