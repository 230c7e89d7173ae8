// The one-shot tools of the palette on a picture of three colour bands: the colour
// picker, the zoom tool's tap on the picture, and the fill.
#include <filesystem>

#include "palettes/color_dlg_bar.h"
#include "palettes/palette_fixture.h"
#include "support/picture.h"

namespace {
const COLORREF kOdd = RGB(0x12, 0x34, 0x56); // in no palette slot
const COLORREF kSilver = RGB(0xC0, 0xC0, 0xC0);
const COLORREF kRed = RGB(0xFF, 0x00, 0x00);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
// Written into g_crCustom before each test. It equals none of the band colours, nor black or
// white, so a test can tell an untouched custom colour from one a pick has written.
const COLORREF kMarker = RGB(7, 7, 7);
} // namespace

class OneShotTools : public PaletteFixture {
protected:
    void SetUp() override
    {
        PaletteFixture::SetUp();
        // 60 x 40: x 0..19 odd blue, 20..39 silver, 40..59 red.
        m_path = File("bands.bmp");
        ASSERT_TRUE(WriteBmp24(m_path, 60, 40, [](int x, int) {
            return x < 20 ? kOdd : x < 40 ? kSilver : kRed;
        }));
        // The custom colour is a global that outlives a single test, so it is set again here,
        // after the base fixture is up.
        g_crCustom = kMarker;
    }

    // Starts on the bands picture with the brush, then the selection tool, then the picker.
    std::string StartPicking() const
    {
        // The selection tool is tapped between the brush and the picker on purpose: the picker
        // must go back to the last drawing tool, and the selection tool does not count as one.
        return "start " + m_path + "\n" + TapButton(ID_TOOL_SELECT) + TapButton(ID_TOOL_PICKER);
    }
    // Checks the tool number and the drawn buttons separately, because either could change without
    // the other. The white background colour shows that a pick sets the foreground only.
    void ExpectBackOnTheBrush()
    {
        EXPECT_EQ(Frame()->m_nCurrentTool, static_cast<int>(ID_TOOL_BRUSH));
        EXPECT_TRUE(LooksChecked(ID_TOOL_BRUSH));
        EXPECT_FALSE(LooksChecked(ID_TOOL_PICKER));
        EXPECT_EQ(Frame()->m_crBack, kWhite);
    }

    std::string m_path;
};

TEST_F(OneShotTools, PickerTakesTheColourUnderTheLiftingPoint)
{
    // The press at x 5 and the move to x 15 are both over the odd band, and only the lift at x 25
    // is over silver. A picker that read the press or the last move would give kOdd.
    ASSERT_EQ(Run(StartPicking() + "view down 5 5\nview move 15 5\nview up 25 5\n"), 0) << err.str();
    EXPECT_EQ(Frame()->m_crFore, kSilver);
    EXPECT_EQ(Frame()->m_wndColorBar.m_nColorIndex, 15);
    EXPECT_EQ(g_crCustom, kMarker) << "a palette colour leaves the custom colour alone";
    ExpectBackOnTheBrush();
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_FALSE(Doc()->CanUndo());
}

TEST_F(OneShotTools, PickedColourOutsideThePaletteBecomesTheCustomColour)
{
    ASSERT_EQ(Run(StartPicking() + "view tap 5 5\n"), 0) << err.str();
    EXPECT_EQ(Frame()->m_crFore, kOdd);
    EXPECT_EQ(g_crCustom, kOdd);
    // No palette slot matches kOdd, so the pick goes to g_crCustom and the colour bar selects
    // index 29 for it, where silver selected its own slot, 15.
    EXPECT_EQ(Frame()->m_wndColorBar.m_nColorIndex, 29);
    Framework::Idle();
    EXPECT_EQ(Frame()->m_crFore, kOdd) << "kept through idle passes";
    // Screen is read in the top window's coordinates, so the swatch's client corner is added to
    // the offset inside it.
    CPoint swatch = Frame()->m_wndColorSwatch.ClientOriginInTop();
    EXPECT_EQ(Screen(swatch.x + 6, swatch.y + 8), kOdd);
    ExpectBackOnTheBrush();
}

TEST_F(OneShotTools, PickerConvertsTheLiftingPointByTheZoom)
{
    // View x 41 is canvas x 20 (silver) at zoom 2, canvas x 41 (red) at zoom 1.
    ASSERT_EQ(Run(StartPicking() + "zoom 2\nview tap 41 10\n"), 0) << err.str();
    EXPECT_EQ(Frame()->m_crFore, kSilver);
    // The script starts over without a zoom command, so the same tap now reads canvas x 41 in the
    // red band.
    ASSERT_EQ(Run(StartPicking() + "view tap 41 10\n"), 0) << err.str();
    EXPECT_EQ(Frame()->m_crFore, kRed);
}

// Lifted off the picture there is no colour to take: the colours stay as they were.
TEST_F(OneShotTools, PickerLiftedOutsideThePictureKeepsTheColours)
{
    // The first two points are one pixel too far: x 60 on a picture 60 wide, y 40 on one 40 high.
    // The last is left of the picture, where the coordinate is negative.
    for (const char* up : {"60 5", "5 40", "200 300", "-5 5"}) {
        SCOPED_TRACE(up);
        // Red is chosen first so that the foreground differs from the odd colour under the press
        // and from the starting black. The second picker tap makes it the current tool again, and
        // the way back must still lead to the brush.
        ASSERT_EQ(Run(StartPicking() + TapButton(ID_COLOR_FIRST + 16) + TapButton(ID_TOOL_PICKER) +
                      "view down 5 5\nview up " + up + "\n"),
                  0)
            << err.str();
        EXPECT_EQ(Frame()->m_crFore, kRed);
        EXPECT_EQ(Frame()->m_wndColorBar.m_nColorIndex, 16);
        EXPECT_EQ(g_crCustom, kMarker);
        Framework::Idle();
        EXPECT_EQ(Frame()->m_crFore, kRed);
        ExpectBackOnTheBrush();
    }
}

TEST_F(OneShotTools, ZoomToolTapOnThePictureReturnsToTheLastDrawingTool)
{
    // The line tool is used because a return to the starting brush would then show as a failure.
    // At zoom 2 the tap at (5, 5) lies on canvas (2, 2), the pixel checked below.
    ASSERT_EQ(Run("start " + m_path + "\n" + TapButton(ID_TOOL_LINE) + "zoom 2\n" + TapButton(ID_TOOL_ZOOM) +
                  "view tap 5 5\n"),
              0)
        << err.str();
    EXPECT_EQ(Frame()->m_nCurrentTool, static_cast<int>(ID_TOOL_LINE));
    EXPECT_TRUE(LooksChecked(ID_TOOL_LINE));
    EXPECT_EQ(View()->m_nZoom, 2);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_FALSE(Doc()->CanUndo());
    EXPECT_EQ(Pixel(2, 2), kOdd);
}

TEST_F(OneShotTools, FillFillsTheTappedRegionWithTheForegroundColour)
{
    // At zoom 2 the tap lands on canvas (20, 5), the first silver column. Unconverted, x 41 would
    // fill the red band.
    ASSERT_EQ(Run("start " + m_path + "\n" + TapButton(ID_TOOL_FILL) + "zoom 2\nview tap 41 10\n"), 0)
        << err.str();
    // Two opposite corners of the silver band are filled, while columns 19 and 40, its direct
    // neighbours, keep their colours.
    EXPECT_EQ(Pixel(20, 0), kBlack);
    EXPECT_EQ(Pixel(39, 39), kBlack);
    EXPECT_EQ(Pixel(19, 5), kOdd);
    EXPECT_EQ(Pixel(40, 5), kRed);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Frame()->m_nCurrentTool, static_cast<int>(ID_TOOL_FILL)) << "the fill stays chosen";
    // The window shows the filled band at once.
    CPoint v = View()->ClientOriginInTop();
    EXPECT_EQ(Screen(v.x + 2 * 30, v.y + 2 * 20), kBlack);
    Frame()->OnCommand(ID_EDIT_UNDO, 0);
    EXPECT_EQ(Pixel(20, 0), kSilver) << "one undo takes the fill back";
}

TEST_F(OneShotTools, FillOnItsOwnColourStillTakesUndoAndModified)
{
    // Slot 16 is red and x 50 lies in the red band, so no pixel changes value, yet the fill
    // records an undo step and marks the document modified.
    ASSERT_EQ(Run("start " + m_path + "\n" + TapButton(ID_COLOR_FIRST + 16) + TapButton(ID_TOOL_FILL) +
                  "view tap 50 5\n"),
              0)
        << err.str();
    EXPECT_EQ(Pixel(50, 5), kRed);
    EXPECT_EQ(Pixel(30, 5), kSilver);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_TRUE(Doc()->CanUndo());
}
