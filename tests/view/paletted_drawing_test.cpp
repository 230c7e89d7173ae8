// Drawing a colour a paletted picture does not hold: what lands is that colour, every
// other pixel stays, and Undo (or a gesture given up) leaves the paletted picture.
#include <gtest/gtest.h>

#include "canvas/dib_section_lite_ex.h"
#include "ids/daubery_ids.h"
#include "support/picture.h"
#include "support/script_fixture.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0), kGrey = RGB(0x80, 0x80, 0x80), kRed = RGB(255, 0, 0),
                   kWhite = RGB(255, 255, 255);

// A 1-bit 40 x 40 picture of black and grey stripes, grey from x = 20 on.
void WriteStripes(const std::string& path)
{
    // Zeroed, so colour entry 0 stays black. With entry 1 set to grey below, both entries of a
    // 1-bit table are taken and neither red nor white is among them.
    DIBINFO info{};
    info.bmiHeader.biSize = 40;
    info.bmiHeader.biWidth = 40;
    info.bmiHeader.biHeight = 40;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 1;
    info.bmiColors[1] = RGBQUAD{0x80, 0x80, 0x80, 0};
    CDIBSectionLiteEx pic;
    ASSERT_TRUE(pic.CreateFromInfo(&info, nullptr));
    // Only the right half is written; the left half relies on new pixels having index 0.
    for (int y = 0; y < 40; ++y)
        for (int x = 20; x < 40; ++x)
            pic.WritePixel(x, y, kGrey);
    ASSERT_TRUE(pic.SaveBmp(path));
}

// Collects colours row by row, not palette indices, so pictures of different bit depths can be
// compared.
std::vector<COLORREF> Pixels(const CDIBSectionLiteEx& pic)
{
    std::vector<COLORREF> out;
    for (int y = 0; y < pic.Height(); ++y)
        for (int x = 0; x < pic.Width(); ++x)
            out.push_back(pic.ReadPixel(x, y));
    return out;
}

} // namespace

class PalettedDrawing : public ScriptFixture {
protected:
    // WriteStripes asserts, and a fatal failure in SetUp makes GoogleTest skip the test body.
    void SetUp() override { WriteStripes(File("stripes.bmp")); }
    // Returns the script line only; each Run that begins with it loads the stripes afresh, so the
    // cases do not build on each other.
    std::string Start() { return "start " + File("stripes.bmp") + "\n"; }
};

TEST_F(PalettedDrawing, EveryPaintingToolDrawsTheChosenColourExactly)
{
    struct Case {
        const char* tool;
        std::string lines;
        COLORREF drawn;
        // A point the tool must have coloured: the middle of a drag, the left edge of the
        // rectangle, or for the fill the far corner 0 39 of the black half, which shows that the
        // whole area was reached.
        CPoint at;
    };
    // Red is palette slot 16; the eraser paints the background colour, white.
    const std::vector<Case> cases = {
        {"pen", "command 1016\ncommand ID_TOOL_PEN\nview drag 5 5 15 5\n", kRed, {10, 5}},
        {"brush", "command 1016\ncommand ID_TOOL_BRUSH\nview drag 5 5 15 5\n", kRed, {10, 5}},
        {"fill", "command 1016\ncommand ID_TOOL_FILL\nview tap 5 5\n", kRed, {0, 39}},
        {"rectangle", "command 1016\ncommand ID_TOOL_RECT\nview drag 4 4 14 14\n", kRed, {4, 9}},
        {"eraser", "command ID_TOOL_ERASER\nview drag 5 5 15 5\n", kWhite, {10, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        ASSERT_EQ(Run(Start() + c.lines), 0) << err.str();
        const CDIBSectionLiteEx& pic = Doc()->m_picture;
        // A third colour does not fit in a 1-bit table, so the picture has to gain depth before it
        // can hold the drawn colour beside black and grey.
        EXPECT_EQ(pic.BitCount(), 8);
        EXPECT_EQ(pic.ReadPixel(c.at.x, c.at.y), c.drawn);
        // The grey half was not touched and keeps its colour.
        EXPECT_EQ(pic.ReadPixel(30, 30), kGrey);
        // One Undo must take back both the drawing and the change of depth.
        Doc()->OnEditUndo();
        EXPECT_EQ(Doc()->m_picture.BitCount(), 1);
        EXPECT_EQ(Doc()->m_picture.ReadPixel(c.at.x, c.at.y), c.at.x < 20 ? kBlack : kGrey);
    }
}

TEST_F(PalettedDrawing, AShapeGivenUpLeavesThePicturePaletted)
{
    // Escape comes while the stylus is still down, after a move has shown a red rectangle. The
    // late up must not draw it after all.
    ASSERT_EQ(Run(Start() + "command 1016\ncommand ID_TOOL_RECT\nview down 4 4\nview move 14 14\nkey Escape\n"
                            "view up 14 14\n"),
              0)
        << err.str();
    EXPECT_EQ(Doc()->m_picture.BitCount(), 1);
    EXPECT_FALSE(Doc()->CanUndo());
}

TEST_F(PalettedDrawing, APastedPieceKeepsItsColours)
{
    const std::string red = File("red.bmp");
    // Columns 0 and 1 are red, 2 and 3 white, both colours the stripes lack. Choosing the pen
    // afterwards ends the floating paste and puts it into the picture.
    ASSERT_TRUE(WriteBmp24(red, 4, 4, [](int x, int) { return x < 2 ? kRed : kWhite; }));
    ASSERT_EQ(Run(Start() + "clipboard put-bmp " + red + "\ncommand ID_EDIT_PASTE\ncommand ID_TOOL_PEN\n"), 0)
        << err.str();
    const CDIBSectionLiteEx& pic = Doc()->m_picture;
    EXPECT_EQ(pic.ReadPixel(0, 0), kRed);
    EXPECT_EQ(pic.ReadPixel(3, 3), kWhite);
    EXPECT_EQ(pic.ReadPixel(30, 30), kGrey);
    // Copied before the Undo, because pic refers to the live picture and would change with it.
    const std::vector<COLORREF> pasted = Pixels(pic);
    Doc()->OnEditUndo();
    EXPECT_EQ(Doc()->m_picture.BitCount(), 1);
    EXPECT_NE(Pixels(Doc()->m_picture), pasted);
}

TEST_F(PalettedDrawing, AttributesGrowWithWhiteTheTableLacked)
{
    ASSERT_EQ(Run(Start() + "answer dialog 182=50 183=45 ok\ncommand ID_IMAGE_ATTRIBUTES\n"), 0) << err.str();
    const CDIBSectionLiteEx& pic = Doc()->m_picture;
    ASSERT_EQ(pic.Width(), 50);
    // The picture grows from 40 x 40 to 50 x 45: 45 10 lies in the added columns and 10 42 in the
    // added rows, while the two points after them are old pixels.
    EXPECT_EQ(pic.ReadPixel(45, 10), kWhite);
    EXPECT_EQ(pic.ReadPixel(10, 42), kWhite);
    EXPECT_EQ(pic.ReadPixel(30, 30), kGrey);
    EXPECT_EQ(pic.ReadPixel(10, 10), kBlack);
}

TEST_F(PalettedDrawing, AMovedSelectionLeavesAWhiteHole)
{
    // The stripes hold no white: the hole gets an entry for it, and Undo takes it back.
    ASSERT_EQ(Run(Start() + "command ID_TOOL_SELECT\nview drag 2 2 10 10\nview drag 5 5 25 25\n"), 0)
        << err.str();
    // The second drag moves the piece by 20 both ways, from about 2 2 to 22 22. So 3 3 lies in the
    // hole, and 30 35 lies below where the piece landed.
    const CDIBSectionLiteEx& pic = Doc()->m_picture;
    EXPECT_EQ(pic.ReadPixel(3, 3), kWhite);
    EXPECT_EQ(pic.ReadPixel(30, 35), kGrey);
    Doc()->OnEditUndo();
    EXPECT_EQ(Doc()->m_picture.BitCount(), 1);
    EXPECT_EQ(Doc()->m_picture.ReadPixel(3, 3), kBlack);
}
