// Pictures with transparency through the whole program: PNG files of every kind with
// alpha or tRNS open with it, show it over the checkerboard, take an opaque stroke,
// and save and reopen exactly; a palette PNG keeps a colour drawn on it.
#include <gtest/gtest.h>

#include <filesystem>

#include "canvas/checker_board.h"
#include "document/png_test_support.h"
#include "support/script_fixture.h"
#include "support/temp_dir.h"

namespace {

// Rows are stored bottom-up, so picture row y sits at stored row Height - 1 - y. A 32-bit pixel's
// fourth byte is its transparency: 0 is opaque and 255 fully clear, the reverse of a PNG's alpha.
// It only makes sense for 32-bit pictures, since at other depths the offset lands in some other
// pixel's bytes.
BYTE TransparencyOf(const CDIBSectionLite& pic, int x, int y)
{
    return pic.m_pBits[pic.Stride() * static_cast<std::size_t>(pic.Height() - 1 - y) + 4 * x + 3];
}

// RowBytes() is the size of the whole pixel buffer, not of one row, so comparing two results
// covers the colours and the transparency of the full picture. The result is a copy and stays
// valid when a later Run opens another picture.
std::vector<BYTE> RowsOf(const CDIBSectionLite& pic)
{
    return std::vector<BYTE>(pic.m_pBits, pic.m_pBits + pic.RowBytes());
}

} // namespace

class TransparentFiles : public ScriptFixture {
protected:
    // Reads what was really drawn: (x, y) in the view is moved by the view's origin in the top
    // window and looked up in the frame's surface, four bytes a pixel with blue first. With the
    // picture unscrolled at 1:1, view and picture coordinates agree, so one pair serves for both.
    COLORREF Screen(int x, int y) const
    {
        const CPoint o = View()->ClientOriginInTop();
        const BYTE* p = Frame()->GetSurface()->Row(o.y + y) + 4 * (o.x + x);
        return RGB(p[2], p[1], p[0]);
    }
};

TEST_F(TransparentFiles, EverySuiteKindKeepsItsTransparencyThroughAStrokeAndASave)
{
    for (const char* name :
         {"tbbn0g04", "tbbn2c16", "tbbn3p08", "tbgn2c16", "tbgn3p08", "tbrn2c08", "tbwn0g16", "tbwn3p08",
          "tbyn3p08", "tm3n3p02", "tp1n3p08", "basn4a08", "basn4a16", "basn6a08", "basn6a16"}) {
        SCOPED_TRACE(name);
        const std::string in = File(std::string(name) + ".png"), out = File(std::string(name) + "-saved.png");
        std::filesystem::copy_file(TestData("pngsuite/" + std::string(name) + ".png"), in,
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(Run("start " + in + "\n"), 0) << err.str();
        ASSERT_TRUE(Doc()->m_picture.HasAlpha());
        // A fully transparent pixel off the stroke's row shows the checkerboard.
        CPoint clear(-1, -1);
        // Both loops stop once clear.x is set. Row 16 is left out because the pen goes over it
        // later, and the pixel found must still be transparent then.
        for (int y = 0; y < 32 && clear.x < 0; ++y)
            for (int x = 0; x < 32 && clear.x < 0; ++x)
                if (y != 16 && TransparencyOf(Doc()->m_picture, x, y) == 255)
                    clear = CPoint(x, y);
        ASSERT_GE(clear.x, 0) << "no transparent pixel";
        // The squares alternate by the parity of their column plus their row: the first square is
        // light, one step right or down is dark.
        EXPECT_EQ(Screen(clear.x, clear.y),
                  ((clear.x / kCheckerSize + clear.y / kCheckerSize) & 1) ? kCheckerDark : kCheckerLight);

        ASSERT_EQ(Run("start " + in + "\ncommand ID_TOOL_PEN\nview drag 1 16 30 16\n"), 0) << err.str();
        const CDIBSectionLiteEx& pic = Doc()->m_picture;
        for (int x = 1; x <= 30; ++x)
            ASSERT_EQ(TransparencyOf(pic, x, 16), 0) << x;
        EXPECT_EQ(TransparencyOf(pic, clear.x, clear.y), 255);
        EXPECT_EQ(pic.ReadPixel(10, 16), RGB(0, 0, 0));
        ASSERT_TRUE(Doc()->OnSaveDocument(out));
        // Copied before the next Run, which opens another file in place of the picture that pic
        // refers to.
        const std::vector<BYTE> saved = RowsOf(pic);
        // A palette file stays one, its transparent entries in tRNS (a black stroke
        // fits the table); the others become RGBA.
        const std::vector<PngChunk> chunks = PngChunks(ReadBytes(out));
        // A PNG's first chunk is IHDR: four bytes of width, four of height, the bit depth at 8,
        // then the colour type at 9.
        ASSERT_FALSE(chunks.empty());
        // Characters 4 and 5 of a suite name tell the colour type: 3p in tbbn3p08 is a palette, 0g
        // in tbbn0g04 is grey.
        const bool palette = std::string(name).substr(4, 2) == "3p";
        EXPECT_EQ(chunks[0].data[9], palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB_ALPHA);
        EXPECT_EQ(
            std::any_of(chunks.begin(), chunks.end(), [](const PngChunk& c) { return c.type == "tRNS"; }),
            palette);

        ASSERT_EQ(Run("start " + out + "\n"), 0) << err.str();
        EXPECT_TRUE(Doc()->m_picture.HasAlpha());
        // Byte for byte, so even the colours hidden under fully transparent pixels must survive
        // the save.
        EXPECT_EQ(RowsOf(Doc()->m_picture), saved);
    }
}

TEST_F(TransparentFiles, ATwoBitPalettePngKeepsTheRedDrawnOnIt)
{
    // Three colours, as optimisers leave a palette: none of them red.
    PngFixture f;
    f.width = 32;
    f.height = 32;
    f.bitDepth = 2;
    f.colorType = PNG_COLOR_TYPE_PALETTE;
    f.palette = {{0, 200, 0}, {255, 255, 0}, {0, 0, 255}};
    // Each byte packs four 2-bit indexes, the leftmost in the high bits: 00 01 10 00 is green,
    // yellow, blue, green. Eight bytes make the 32 pixels of a row, and the pattern repeats every
    // four columns.
    f.rows.assign(32, std::vector<BYTE>(8, 0b00011000));
    const std::string in = File("p2.png"), out = File("p2-red.png");
    ASSERT_TRUE(WriteFixture(in, f));
    // Red is palette slot 16.
    ASSERT_EQ(Run("start " + in + "\ncommand 1016\ncommand ID_TOOL_PEN\nview drag 1 16 30 16\n"), 0)
        << err.str();
    // Still a palette picture: red has to get an entry of its own, not turn the picture into a
    // 24-bit one.
    EXPECT_LE(Doc()->m_picture.BitCount(), 8);
    ASSERT_TRUE(Doc()->OnSaveDocument(out));
    ASSERT_EQ(Run("start " + out + "\n"), 0) << err.str();
    EXPECT_LE(Doc()->m_picture.BitCount(), 8);
    EXPECT_EQ(Doc()->m_picture.ReadPixel(10, 16), RGB(255, 0, 0));
    // Row 20 is off the stroke: x = 1 held index 1 and x = 3 index 0, and adding red must not
    // change what they show.
    EXPECT_EQ(Doc()->m_picture.ReadPixel(1, 20), RGB(255, 255, 0));
    EXPECT_EQ(Doc()->m_picture.ReadPixel(3, 20), RGB(0, 200, 0));
}

TEST_F(TransparentFiles, BmpAndJpegAskOnceAndPutTransparentAreasOnWhite)
{
    // Transparent black, half transparent red, opaque blue.
    PngFixture f;
    f.width = 3;
    f.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    // Four bytes a pixel, red first and alpha last, where 0 is transparent: the opposite sense of
    // the picture's own fourth byte.
    f.rows = {{0, 0, 0, 0, 255, 0, 0, 128, 0, 0, 255, 255}};
    const std::string in = File("t.png");
    ASSERT_TRUE(WriteFixture(in, f));
    struct Case {
        const char* name;
        // Goes after the path in the scripted file answer: 1 picks BMP, 2 picks JPEG.
        int filter;
    };
    for (const Case c : {Case{"BMP", 1}, Case{"JPEG", 2}}) {
        SCOPED_TRACE(c.name);
        const std::string out = File(std::string("t.") + c.name);
        // Cancel writes nothing.
        ASSERT_EQ(Run("start " + in + "\nanswer file " + out + " " + std::to_string(c.filter) +
                      "\nanswer message cancel\ncommand ID_FILE_SAVE_AS\n"),
                  0)
            << err.str();
        EXPECT_FALSE(std::filesystem::exists(out));
        // Comparing the whole list also proves that the question came exactly once.
        EXPECT_EQ(Ws()->TakeMessages(),
                  (std::vector<std::string>{std::string(c.name) +
                                            " cannot keep transparency; transparent areas become white."}));
        ASSERT_EQ(Run("start " + in + "\nanswer file " + out + " " + std::to_string(c.filter) +
                      "\nanswer message ok\ncommand ID_FILE_SAVE_AS\n"),
                  0)
            << err.str();
        EXPECT_EQ(Ws()->TakeMessages().size(), 1u);
        // The picture itself keeps its transparency; the file has white where it was.
        EXPECT_TRUE(Doc()->m_picture.HasAlpha());
        ASSERT_EQ(Run("start " + out + "\n"), 0) << err.str();
        EXPECT_FALSE(Doc()->m_picture.HasAlpha());
        const CDIBSectionLiteEx& pic = Doc()->m_picture;
        // BMP is exact, so the mix can be checked: red at alpha 128 stays 255 in its red channel,
        // while green and blue take 255 * 127 / 255 = 127 from the white.
        if (std::string(c.name) == "BMP") {
            EXPECT_EQ(pic.ReadPixel(0, 0), RGB(255, 255, 255));
            EXPECT_EQ(pic.ReadPixel(1, 0), RGB(255, 127, 127));
            EXPECT_EQ(pic.ReadPixel(2, 0), RGB(0, 0, 255));
        } else {
            // JPEG mixes neighbouring colours; the transparent black still comes out light.
            const COLORREF got = pic.ReadPixel(0, 0);
            // That is an average above 160 a channel; black not mixed with white would give a sum
            // near 0.
            EXPECT_GT(GetRValue(got) + GetGValue(got) + GetBValue(got), 3 * 160);
        }
    }
}

TEST_F(TransparentFiles, CopyAndPasteKeepTransparentParts)
{
    PngFixture f;
    f.width = 2;
    f.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    f.rows = {{0, 0, 0, 0, 255, 0, 0, 255}};
    const std::string in = File("t.png");
    ASSERT_TRUE(WriteFixture(in, f));
    // Into a new, opaque picture: it takes alpha, every pixel of its own staying opaque.
    ASSERT_EQ(
        Run("start " + in +
            "\ncommand ID_EDIT_SELECT_ALL\ncommand ID_EDIT_COPY\ncommand ID_FILE_NEW\ncommand ID_EDIT_PASTE\n"
            "command ID_TOOL_PEN\n"),
        0)
        << err.str();
    const CDIBSectionLiteEx& pic = Doc()->m_picture;
    ASSERT_TRUE(pic.HasAlpha());
    // The transparent pixel replaces the white under it. Blending it onto the white would have
    // left an opaque pixel, 0 here.
    EXPECT_EQ(TransparencyOf(pic, 0, 0), 255);
    EXPECT_EQ(TransparencyOf(pic, 1, 0), 0);
    EXPECT_EQ(pic.ReadPixel(1, 0), RGB(255, 0, 0));
    EXPECT_EQ(TransparencyOf(pic, 5, 5), 0);
    EXPECT_EQ(pic.ReadPixel(5, 5), RGB(255, 255, 255));
    // One undo takes back the paste and the change of form together: 24 bits again, without alpha.
    Doc()->OnEditUndo();
    EXPECT_FALSE(Doc()->m_picture.HasAlpha());
    EXPECT_EQ(Doc()->m_picture.BitCount(), 24);
}

TEST_F(TransparentFiles, TheRunnerWritesThePictureWithItsAlpha)
{
    const std::string in = File("t.png");
    std::filesystem::copy_file(TestData("pngsuite/basn6a08.png"), in);
    ASSERT_EQ(Run("start " + in + "\npicture " + File("out.bmp") + "\npicture-png " + File("out.png") + "\n"),
              0)
        << err.str();
    // The one reference for both files: the loaded BMP and the decoded PNG must give the same
    // stored row order and the same sense of the fourth byte.
    const std::vector<BYTE> rows = RowsOf(Doc()->m_picture);
    CDIBSectionLiteEx bmp;
    ASSERT_TRUE(bmp.LoadBmp(File("out.bmp")));
    EXPECT_TRUE(bmp.HasAlpha());
    EXPECT_EQ(RowsOf(bmp), rows);
    // The same bytes Save writes.
    ASSERT_TRUE(Doc()->OnSaveDocument(File("saved.png")));
    EXPECT_EQ(ReadBytes(File("out.png")), ReadBytes(File("saved.png")));
    DecodedBitmap png;
    ASSERT_TRUE(DecodePngFile(File("out.png"), png));
    EXPECT_TRUE(png.alpha);
    EXPECT_EQ(png.rows, rows);
}
