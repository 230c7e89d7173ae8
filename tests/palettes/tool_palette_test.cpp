// The tool palette on the headless program: its buttons and option picture, tool
// choice, and the tap bands of every tool's options, all by taps on the real bar.
#include <utility>
#include <vector>

#include "palettes/palette_fixture.h"
#include "palettes/tools_bar.h"

namespace {
// The button array's order: the airbrush comes before the smooth tool.
const UINT kToolOrder[] = {32771, 32772, 32773, 32774, 32775, 32776, 32778,
                           32779, 32780, 32781, 32782, 32783, 32785, 32784};

using Field = int CToolSettings::*;
} // namespace

class ToolPalette : public PaletteFixture {
protected:
    // Every tool button but `id` looks raised, and `id` looks pressed.
    void ExpectOnlyChecked(UINT id)
    {
        for (UINT t : kToolOrder)
            EXPECT_EQ(LooksChecked(t), t == id) << "button " << t;
    }
    void ExpectPicture(UINT id)
    {
        std::string where;
        EXPECT_TRUE(OptionShows(id, &where)) << where;
    }
};

TEST_F(ToolPalette, FourteenButtonsInSevenRowsOfTwoThenTheOptionPicture)
{
    const CRect first = Button(kToolOrder[0]);
    for (int k = 0; k < 14; ++k) {
        SCOPED_TRACE(kToolOrder[k]);
        CRect r = Button(kToolOrder[k]);
        EXPECT_EQ(r.Size(), first.Size());
        EXPECT_EQ(r.top, first.top + (k / 2) * first.Height());
        EXPECT_EQ(r.left, first.left + (k % 2) * first.Width());
    }
    CMainFrame* f = Frame();
    CRect picture = f->m_wndOptionPicture.GetWindowRectInParent();
    CRect lastRow = Button(32784);
    lastRow.OffsetRect(-f->m_wndToolsBar.ClientOriginInTop().x, -f->m_wndToolsBar.ClientOriginInTop().y);
    EXPECT_EQ(picture.left, 3);
    EXPECT_EQ(picture.top, lastRow.bottom + 2);
    EXPECT_EQ(picture.Height(), 62);
    // The picture is as wide as the two separators' row, one more than its bitmap.
    EXPECT_EQ(picture.Width(), 41);
    CRect bar = f->m_wndToolsBar.GetWindowRectInParent(), view = View()->GetWindowRectInParent();
    EXPECT_EQ(bar.right, view.left);
    EXPECT_GE(bar.Height(), picture.bottom);
}

TEST_F(ToolPalette, StartsWithTheBrushAndItsTip)
{
    EXPECT_EQ(Frame()->m_nCurrentTool, 32776);
    EXPECT_EQ(Frame()->m_nLastDrawTool, 32776);
    ExpectOnlyChecked(32776);
    ExpectPicture(153);
}

TEST_F(ToolPalette, EachToolButtonChecksItselfAndShowsItsOptions)
{
    const std::pair<UINT, UINT> pictures[] = {
        {32771, 141}, {32772, 150}, {32773, 141}, {32774, 143}, {32775, 141}, {32776, 153}, {32778, 141},
        {32779, 141}, {32780, 164}, {32781, 146}, {32782, 146}, {32783, 146}, {32785, 178}, {32784, 141}};
    for (auto [tool, picture] : pictures) {
        SCOPED_TRACE(tool);
        ASSERT_EQ(Run("start\n" + TapButton(32780) + TapButton(tool)), 0) << err.str();
        EXPECT_EQ(Frame()->m_nCurrentTool, static_cast<int>(tool));
        bool oneShot = tool == 32771 || tool == 32773 || tool == 32774;
        EXPECT_EQ(Frame()->m_nLastDrawTool, oneShot ? 32780 : static_cast<int>(tool));
        ExpectOnlyChecked(tool);
        ExpectPicture(picture);
    }
}

TEST_F(ToolPalette, TextToolIsRefusedWhileZoomed)
{
    for (int zoom : {2, 4}) {
        SCOPED_TRACE(zoom);
        ASSERT_EQ(
            Run("start\n" + TapButton(32780) + "zoom " + std::to_string(zoom) + "\n" + TapButton(32779)), 0)
            << err.str();
        EXPECT_EQ(Frame()->m_nCurrentTool, 32780);
        EXPECT_EQ(Frame()->m_nLastDrawTool, 32780);
        ExpectOnlyChecked(32780);
        ExpectPicture(164);
    }
    ASSERT_EQ(Run("start\n" + TapButton(32780) + TapButton(32779)), 0) << err.str();
    EXPECT_EQ(Frame()->m_nCurrentTool, 32779);
    ExpectOnlyChecked(32779);
}

TEST_F(ToolPalette, ShapePenStyleFollowsTheFillOfTheShapeChosenLast)
{
    ASSERT_EQ(Run("start\n" + TapButton(32783) + TapOption(5, 50)), 0) << err.str();
    EXPECT_EQ(Frame()->m_nEllipseFill, 1);
    EXPECT_EQ(Frame()->m_nShapePenStyle, 5);
    ASSERT_EQ(Run("start\n" + TapButton(32783) + TapOption(5, 50) + TapButton(32781)), 0) << err.str();
    EXPECT_EQ(Frame()->m_nShapePenStyle, 0) << "the rectangle's fill is 0";
    ASSERT_EQ(Run("start\n" + TapButton(32783) + TapOption(5, 50) + TapButton(32781) + TapButton(32783)), 0)
        << err.str();
    EXPECT_EQ(Frame()->m_nShapePenStyle, 5);
    ExpectPicture(148);
}

// A tap in the option picture sets the value of the band holding it; bands include
// their left and top edges and exclude their right and bottom ones.
TEST_F(ToolPalette, OptionBandsSetTheirValuesAndPictures)
{
    struct Row {
        UINT tool;
        int x, y;
        std::vector<std::pair<Field, int>> expect;
        UINT picture;
    };
    const Field eraser = &CToolSettings::m_nEraserSize, brush = &CToolSettings::m_nBrushShape,
                option = &CToolSettings::m_nLineWidthOption, width = &CToolSettings::m_nLineWidth,
                rect = &CToolSettings::m_nRectFill, round = &CToolSettings::m_nRoundRectFill,
                ellipse = &CToolSettings::m_nEllipseFill, pen = &CToolSettings::m_nShapePenStyle,
                air = &CToolSettings::m_nAirSize;
    const Row rows[] = {
        {32772, 0, 0, {{eraser, 1}}, 149},
        {32772, 39, 17, {{eraser, 1}}, 149},
        {32772, 0, 18, {{eraser, 2}}, 150},
        {32772, 39, 31, {{eraser, 2}}, 150},
        {32772, 20, 32, {{eraser, 3}}, 151},
        {32772, 20, 45, {{eraser, 3}}, 151},
        {32772, 20, 46, {{eraser, 4}}, 173},
        {32772, 39, 61, {{eraser, 4}}, 173},

        {32776, 0, 0, {{brush, 1}}, 152},
        {32776, 14, 17, {{brush, 1}}, 152},
        {32776, 15, 0, {{brush, 2}}, 153},
        {32776, 26, 17, {{brush, 2}}, 153},
        {32776, 27, 0, {{brush, 3}}, 154},
        {32776, 39, 18, {{brush, 6}}, 157},
        {32776, 15, 32, {{brush, 8}}, 159},
        {32776, 27, 45, {{brush, 9}}, 160},
        {32776, 0, 46, {{brush, 10}}, 174},
        {32776, 26, 61, {{brush, 11}}, 175},
        {32776, 39, 61, {{brush, 12}}, 176},

        // Right after start the thinnest band is highlighted while the width is 1.
        {32780, 0, 0, {{option, 0}, {width, 0}}, 164},
        {32780, 39, 14, {{option, 0}, {width, 0}}, 164},
        {32780, 0, 15, {{option, 1}, {width, 3}}, 165},
        {32780, 39, 29, {{option, 1}, {width, 3}}, 165},
        {32780, 0, 30, {{option, 2}, {width, 5}}, 166},
        {32780, 0, 42, {{option, 2}, {width, 5}}, 166},
        {32780, 0, 43, {{option, 3}, {width, 7}}, 167},
        {32780, 39, 61, {{option, 3}, {width, 7}}, 167},

        {32781, 0, 19, {{rect, 0}, {pen, 0}, {round, 0}, {ellipse, 0}}, 146},
        {32781, 0, 20, {{rect, 2}, {pen, 0}, {round, 0}, {ellipse, 0}}, 147},
        {32781, 39, 39, {{rect, 2}, {pen, 0}}, 147},
        {32781, 0, 40, {{rect, 1}, {pen, 5}, {round, 0}, {ellipse, 0}}, 148},
        {32782, 0, 20, {{round, 2}, {pen, 0}, {rect, 0}, {ellipse, 0}}, 147},
        {32782, 39, 61, {{round, 1}, {pen, 5}, {rect, 0}, {ellipse, 0}}, 148},
        {32783, 0, 40, {{ellipse, 1}, {pen, 5}, {rect, 0}, {round, 0}}, 148},
        {32783, 0, 39, {{ellipse, 2}, {pen, 0}}, 147},

        {32785, 0, 0, {{air, 0}}, 178},
        {32785, 19, 30, {{air, 0}}, 178},
        {32785, 20, 0, {{air, 1}}, 179},
        {32785, 39, 30, {{air, 1}}, 179},
        {32785, 0, 31, {{air, 2}}, 180},
        {32785, 39, 61, {{air, 2}}, 180},

        // Tools without options show the empty panel again.
        {32775, 10, 10, {{eraser, 2}, {brush, 2}}, 141},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.tool) + " at " + std::to_string(row.x) + "," + std::to_string(row.y));
        ASSERT_EQ(Run("start\n" + TapButton(row.tool) + TapOption(row.x, row.y)), 0) << err.str();
        for (auto [field, value] : row.expect)
            EXPECT_EQ(Frame()->*field, value);
        EXPECT_EQ(Frame()->m_nCurrentTool, static_cast<int>(row.tool));
        ExpectPicture(row.picture);
    }
}

TEST_F(ToolPalette, ZoomBandsZoomTheViewAndReturnToTheLastDrawingTool)
{
    struct Row {
        int x, y, zoom;
    } rows[] = {{0, 0, 1}, {39, 19, 1}, {0, 20, 2}, {39, 39, 2}, {0, 40, 4}, {39, 61, 4}, {40, 30, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.x) + "," + std::to_string(row.y));
        std::string before = row.zoom == 4 ? "1" : "4";
        ASSERT_EQ(Run("start\n" + TapButton(32780) + "zoom " + before + "\n" + TapButton(32774)), 0)
            << err.str();
        ExpectPicture(before == "4" ? 145 : 143);
        ASSERT_EQ(Run("start\n" + TapButton(32780) + "zoom " + before + "\n" + TapButton(32774) +
                      TapOption(row.x, row.y)),
                  0)
            << err.str();
        EXPECT_EQ(View()->m_nZoom, row.zoom);
        EXPECT_EQ(Frame()->m_nCurrentTool, 32780);
        ExpectOnlyChecked(32780);
        ExpectPicture(164);
    }
}

TEST_F(ToolPalette, TapsMissingEveryBandKeepTheValues)
{
    struct Row {
        UINT tool;
        int setX, setY;
        Field field;
        int value;
    } rows[] = {
        {32772, 5, 50, &CToolSettings::m_nEraserSize, 4}, {32776, 30, 50, &CToolSettings::m_nBrushShape, 12},
        {32780, 5, 50, &CToolSettings::m_nLineWidth, 7},  {32781, 5, 30, &CToolSettings::m_nRectFill, 2},
        {32785, 5, 50, &CToolSettings::m_nAirSize, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tool);
        // The last column of the picture lies in no band: the picture goes blank.
        ASSERT_EQ(Run("start\n" + TapButton(row.tool) + TapOption(row.setX, row.setY) + TapOption(40, 10)), 0)
            << err.str();
        EXPECT_EQ(Frame()->*row.field, row.value);
        ExpectPicture(0);
        // Choosing the tool again brings the picture of the kept value back.
        ASSERT_EQ(Run("start\n" + TapButton(row.tool) + TapOption(row.setX, row.setY) + TapOption(40, 10) +
                      TapButton(row.tool)),
                  0)
            << err.str();
        EXPECT_EQ(Frame()->*row.field, row.value);
        EXPECT_FALSE(OptionShows(0));
    }
}

TEST_F(ToolPalette, TapsOffThePictureOrOnAButtonChangeNoOption)
{
    // Just below the picture is the bar itself.
    ASSERT_EQ(Run("start\n" + TapButton(32772) + TapOption(5, 40) + TapOption(5, 62)), 0) << err.str();
    EXPECT_EQ(Frame()->m_nEraserSize, 3);
    ExpectPicture(151);
    ASSERT_EQ(Run("start\n" + TapButton(32772) + TapOption(5, 40) + TapButton(32772)), 0) << err.str();
    EXPECT_EQ(Frame()->m_nEraserSize, 3);
    ExpectPicture(151);
}

TEST_F(ToolPalette, OptionsSurviveToolSwitchesAndTheLineWidthIsShared)
{
    ASSERT_EQ(Run("start\n" + TapButton(32772) + TapOption(5, 5) + TapButton(32780) + TapOption(5, 20) +
                  TapButton(32781) + TapButton(32771) + TapButton(32773) + TapButton(32774) +
                  TapButton(32772)),
              0)
        << err.str();
    EXPECT_EQ(Frame()->m_nEraserSize, 1);
    EXPECT_EQ(Frame()->m_nLineWidth, 3) << "the rectangle outlines with the line's width";
    EXPECT_EQ(Frame()->m_nLastDrawTool, 32772);
    ExpectPicture(149);
}
