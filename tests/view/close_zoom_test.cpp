// The close zooms, 8x to 32x: reached by the View menu, Ctrl+wheel and the runner; a
// light grey grid between the pixels over the picture, never in it, unless Show Grid is
// off; the tools work in canvas pixels there.
#include "view/freehand_fixture.h"
#include "view/tool_table.h"

class CloseZoomTest : public FreehandFixture {};

TEST_F(CloseZoomTest, TheGridLiesBetweenThePixelsOnTheWindowOnly)
{
    Start();
    NewPicture(60, 50);
    Paint(0, 0, 60, 50, RGB(200, 0, 0));
    const std::vector<BYTE> before(Doc()->m_picture.m_pBits,
                                   Doc()->m_picture.m_pBits + Doc()->m_picture.RowBytes());
    const COLORREF grid = RGB(0xC8, 0xC8, 0xC8), red = RGB(200, 0, 0);
    for (unsigned id : {ID_VIEW_ZOOM_8, ID_VIEW_ZOOM_16, ID_VIEW_ZOOM_32}) {
        View()->ScrollToPosition(CPoint(0, 0));
        Frame()->OnCommand(id, 0);
        Framework::Idle();
        const int z = View()->m_nZoom;
        ASSERT_EQ(z, id == ID_VIEW_ZOOM_8 ? 8 : id == ID_VIEW_ZOOM_16 ? 16 : 32);
        const CPoint s = View()->GetDeviceScrollPosition();
        int wrong = 0;
        for (int y = 0; y < 3 * z; ++y)
            for (int x = 0; x < 3 * z; ++x) {
                const bool onLine = (x + s.x) % z == 0 || (y + s.y) % z == 0;
                wrong += Screen(x, y) != (onLine ? grid : red);
            }
        EXPECT_EQ(wrong, 0) << z;
    }
    EXPECT_TRUE(std::equal(before.begin(), before.end(), Doc()->m_picture.m_pBits)) << "never in the picture";

    Frame()->OnCommand(ID_VIEW_GRID, 0);
    Framework::Idle();
    EXPECT_EQ(Screen(0, 0), red);
    EXPECT_EQ(Screen(32, 5), red);
    Frame()->OnCommand(ID_VIEW_GRID, 0);
    Frame()->OnCommand(ID_VIEW_ACTUAL_SIZE, 0);
    Framework::Idle();
    EXPECT_EQ(Screen(8, 8), red) << "no grid below 8x";
}

TEST_F(CloseZoomTest, WheelAndRunnerReachTheCloseZoomsAndTheStateSaysSo)
{
    ASSERT_EQ(Run("start\nstate\n"), 0) << err.str();
    EXPECT_NE(LastState().find("\"" + std::to_string(ID_VIEW_GRID) + "\": true"), std::string::npos)
        << "Show Grid is checked at first";
    ASSERT_EQ(Run("start\nzoom 4\nwheel 0 120 Ctrl\nstate\n"), 0) << err.str();
    EXPECT_EQ(View()->m_nZoom, 8) << LastState();
    ASSERT_EQ(Run("start\nzoom 4\nwheel 0 480 Ctrl\n"), 0) << err.str();
    EXPECT_EQ(View()->m_nZoom, 32) << "and no further";
    for (int z : {8, 16, 32}) {
        ASSERT_EQ(Run("start\nzoom " + std::to_string(z) + "\nstate\n"), 0) << err.str();
        EXPECT_NE(LastState().find("\"zoom\": " + std::to_string(z)), std::string::npos);
    }
    // The zoom tool's bands keep 1x, 2x and 4x; closer, none is picked.
    EXPECT_EQ(OptionPicture(*FindToolRow(ID_TOOL_ZOOM), *Frame()), IDB_ZOOM_CLOSER);
    ASSERT_EQ(Run("start\nzoom 4\n"), 0) << err.str();
    EXPECT_EQ(OptionPicture(*FindToolRow(ID_TOOL_ZOOM), *Frame()), IDB_ZOOM_4);
    EXPECT_NE(Run("start\nzoom 64\n"), 0);
}

TEST_F(CloseZoomTest, ThePenAndTheSelectionWorkInCanvasPixelsAt16x)
{
    // Window (40, 40) is canvas (2, 2); the frame from (32, 32) to (80, 80) holds canvas
    // pixels 2 to 4 each way.
    ASSERT_EQ(Run("start\n" + CommandLine(ID_TOOL_PEN) + "zoom 16\nview tap 40 40\n" +
                  CommandLine(ID_TOOL_SELECT) + "view drag 32 32 80 80\n" + CommandLine(ID_IMAGE_CROP)),
              0)
        << err.str();
    EXPECT_EQ(Doc()->m_picture.Width(), 3);
    EXPECT_EQ(Doc()->m_picture.Height(), 3);
    EXPECT_EQ(PixelsNot(RGB(255, 255, 255), 0, 0, 3, 3), std::vector<CPoint>{CPoint(0, 0)});
}
