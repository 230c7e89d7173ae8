// The tool palette on the headless program: its buttons and option picture, tool
// choice, and the tap bands of every tool's options, all by taps on the real bar.
#include <utility>
#include <vector>

#include "ids/daubery_ids.h"
#include "palettes/palette_fixture.h"
#include "palettes/tools_bar.h"

namespace {
// The button array's order: the airbrush comes before the smooth tool.
const UINT kToolOrder[] = {ID_TOOL_SELECT,    ID_TOOL_ERASER,  ID_TOOL_PICKER, ID_TOOL_ZOOM,  ID_TOOL_PEN,
                           ID_TOOL_BRUSH,     ID_TOOL_FILL,    ID_TOOL_TEXT,   ID_TOOL_LINE,  ID_TOOL_RECT,
                           ID_TOOL_ROUNDRECT, ID_TOOL_ELLIPSE, ID_TOOL_AIR,    ID_TOOL_SMOOTH};

using Field = int CToolSettings::*;
} // namespace

// Drives the tool palette through scripted taps and checks what the user would see against the
// settings stored in the frame. Each script begins with "start", which puts the settings back to
// their defaults, so a case has to repeat every tap that leads up to it. The helpers compare the
// look of the buttons and of the option picture, while the tests read tool, option and zoom values
// from the frame and view. The tables probe the edges of the bands, where an off-by-one would
// show.
class ToolPalette : public PaletteFixture {
protected:
    // Every tool button but `id` looks raised, and `id` looks pressed.
    void ExpectOnlyChecked(UINT id)
    {
        for (UINT t : kToolOrder)
            EXPECT_EQ(LooksChecked(t), t == id) << "button " << t;
    }
    // The fixture fills in `where` for the failure message. An id of 0 stands for the blank
    // picture.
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
        // Buttons run left to right, then down: k = 5 is expected in row 5 / 2 = 2 and column 5 %
        // 2 = 1.
        EXPECT_EQ(r.top, first.top + (k / 2) * first.Height());
        EXPECT_EQ(r.left, first.left + (k % 2) * first.Width());
    }
    CMainFrame* f = Frame();
    CRect picture = f->m_wndOptionPicture.GetWindowRectInParent();
    CRect lastRow = Button(ID_TOOL_SMOOTH);
    // Button() answers in the top window's coordinates, but the picture's rectangle is relative to
    // the bar, so the bar's client origin is taken off before the two are compared.
    lastRow.OffsetRect(-f->m_wndToolsBar.ClientOriginInTop().x, -f->m_wndToolsBar.ClientOriginInTop().y);
    EXPECT_EQ(picture.left, 3);
    EXPECT_EQ(picture.top, lastRow.bottom + 2);
    EXPECT_EQ(picture.Height(), 62);
    // The picture is as wide as the two separators' row, one more than its bitmap.
    EXPECT_EQ(picture.Width(), 41);
    CRect bar = f->m_wndToolsBar.GetWindowRectInParent(), view = View()->GetWindowRectInParent();
    EXPECT_EQ(bar.right, view.left);
    // The bar has to reach at least to the bottom of the picture, or the lowest bands would be cut
    // off.
    EXPECT_GE(bar.Height(), picture.bottom);
}

TEST_F(ToolPalette, StartsWithTheBrushAndItsTip)
{
    EXPECT_EQ(Frame()->m_nCurrentTool, static_cast<int>(ID_TOOL_BRUSH));
    EXPECT_EQ(Frame()->m_nLastDrawTool, static_cast<int>(ID_TOOL_BRUSH));
    ExpectOnlyChecked(ID_TOOL_BRUSH);
    ExpectPicture(IDB_BRUSH_1 + 1);
}

TEST_F(ToolPalette, EachToolButtonChecksItselfAndShowsItsOptions)
{
    // The picture expected for each tool while its option still has the starting value, such as
    // eraser size 2 or brush shape 2.
    const std::pair<UINT, UINT> pictures[] = {{ID_TOOL_SELECT, IDB_OPTIONS_NONE},
                                              {ID_TOOL_ERASER, IDB_ERASER_2},
                                              {ID_TOOL_PICKER, IDB_OPTIONS_NONE},
                                              {ID_TOOL_ZOOM, IDB_ZOOM_1},
                                              {ID_TOOL_PEN, IDB_OPTIONS_NONE},
                                              {ID_TOOL_BRUSH, IDB_BRUSH_1 + 1},
                                              {ID_TOOL_FILL, IDB_TOLERANCE_0},
                                              {ID_TOOL_TEXT, IDB_OPTIONS_NONE},
                                              {ID_TOOL_LINE, IDB_LINE_0},
                                              {ID_TOOL_RECT, IDB_FILL_OUTLINE},
                                              {ID_TOOL_ROUNDRECT, IDB_FILL_OUTLINE},
                                              {ID_TOOL_ELLIPSE, IDB_FILL_OUTLINE},
                                              {ID_TOOL_AIR, IDB_AIR_0},
                                              {ID_TOOL_SMOOTH, IDB_OPTIONS_NONE}};
    for (auto [tool, picture] : pictures) {
        SCOPED_TRACE(tool);
        // The line tool is chosen first so that the brush, which is active at start, also has to
        // be switched to, and so that the last drawing tool has a known value for the one-shot
        // tools to leave alone.
        ASSERT_EQ(Run("start\n" + TapButton(ID_TOOL_LINE) + TapButton(tool)), 0) << err.str();
        EXPECT_EQ(Frame()->m_nCurrentTool, static_cast<int>(tool));
        // Selecting, picking and zooming do not count as drawing, so they must not overwrite the
        // tool that the program goes back to.
        bool oneShot = tool == ID_TOOL_SELECT || tool == ID_TOOL_PICKER || tool == ID_TOOL_ZOOM;
        EXPECT_EQ(Frame()->m_nLastDrawTool,
                  oneShot ? static_cast<int>(ID_TOOL_LINE) : static_cast<int>(tool));
        ExpectOnlyChecked(tool);
        ExpectPicture(picture);
    }
}

TEST_F(ToolPalette, TextToolIsRefusedWhileZoomed)
{
    // A refused choice must leave no trace: current tool, last drawing tool, pressed button and
    // picture all still belong to the line.
    for (int zoom : {2, 4}) {
        SCOPED_TRACE(zoom);
        ASSERT_EQ(Run("start\n" + TapButton(ID_TOOL_LINE) + "zoom " + std::to_string(zoom) + "\n" +
                      TapButton(ID_TOOL_TEXT)),
                  0)
            << err.str();
        EXPECT_EQ(Frame()->m_nCurrentTool, static_cast<int>(ID_TOOL_LINE));
        EXPECT_EQ(Frame()->m_nLastDrawTool, static_cast<int>(ID_TOOL_LINE));
        ExpectOnlyChecked(ID_TOOL_LINE);
        ExpectPicture(IDB_LINE_0);
    }
    // The same taps without the zoom command succeed, which shows that the zoom alone caused the
    // refusal.
    ASSERT_EQ(Run("start\n" + TapButton(ID_TOOL_LINE) + TapButton(ID_TOOL_TEXT)), 0) << err.str();
    EXPECT_EQ(Frame()->m_nCurrentTool, static_cast<int>(ID_TOOL_TEXT));
    ExpectOnlyChecked(ID_TOOL_TEXT);
}

TEST_F(ToolPalette, ShapePenStyleFollowsTheFillOfTheShapeChosenLast)
{
    // y = 50 lies in the lowest band, which starts at y = 40 and stands for fill 1. That fill goes
    // with pen style 5, while fills 0 and 2 go with pen style 0.
    ASSERT_EQ(Run("start\n" + TapButton(ID_TOOL_ELLIPSE) + TapOption(5, 50)), 0) << err.str();
    EXPECT_EQ(Frame()->m_nEllipseFill, 1);
    EXPECT_EQ(Frame()->m_nShapePenStyle, 5);
    ASSERT_EQ(Run("start\n" + TapButton(ID_TOOL_ELLIPSE) + TapOption(5, 50) + TapButton(ID_TOOL_RECT)), 0)
        << err.str();
    EXPECT_EQ(Frame()->m_nShapePenStyle, 0) << "the rectangle's fill is 0";
    // Coming back to the ellipse must work the pen style out again from the ellipse's own fill,
    // without another tap on an option.
    ASSERT_EQ(Run("start\n" + TapButton(ID_TOOL_ELLIPSE) + TapOption(5, 50) + TapButton(ID_TOOL_RECT) +
                  TapButton(ID_TOOL_ELLIPSE)),
              0)
        << err.str();
    EXPECT_EQ(Frame()->m_nShapePenStyle, 5);
    ExpectPicture(IDB_FILL_SOLID);
}

// A tap in the option picture sets the value of the band holding it; bands include
// their left and top edges and exclude their right and bottom ones.
TEST_F(ToolPalette, OptionBandsSetTheirValuesAndPictures)
{
    // One tap at x, y in the option picture after choosing `tool`, with the settings and the
    // picture that must follow.
    struct Row {
        UINT tool;
        int x, y;
        // Lists side effects too: a shape's row can also name the pen style and the fills of the
        // other two shapes, which must keep their 0.
        std::vector<std::pair<Field, int>> expect;
        UINT picture;
    };
    // Pointers to members let one table check any integer setting, read later as Frame()->*field.
    const Field eraser = &CToolSettings::m_nEraserSize, brush = &CToolSettings::m_nBrushShape,
                option = &CToolSettings::m_nLineWidthOption, width = &CToolSettings::m_nLineWidth,
                rect = &CToolSettings::m_nRectFill, round = &CToolSettings::m_nRoundRectFill,
                ellipse = &CToolSettings::m_nEllipseFill, pen = &CToolSettings::m_nShapePenStyle,
                air = &CToolSettings::m_nAirSize, tolerance = &CToolSettings::m_nFillTolerance;
    // Points sit on both sides of an edge: eraser size 1 ends at y = 17 and size 2 begins at y =
    // 18. Brush shapes count along three columns, split at x = 15 and 27, and four rows, split at
    // y = 18, 32 and 46: the tap at 15, 32 is row 2, column 1, so 2 * 3 + 1 + 1 = 8. Shape fills
    // are not in band order; from the top they are 0, 2 and 1. Tolerances fill two columns and
    // three rows as 0, 5, 10, 15, 25 and 50.
    const Row rows[] = {
        {ID_TOOL_ERASER, 0, 0, {{eraser, 1}}, IDB_ERASER_1},
        {ID_TOOL_ERASER, 39, 17, {{eraser, 1}}, IDB_ERASER_1},
        {ID_TOOL_ERASER, 0, 18, {{eraser, 2}}, IDB_ERASER_2},
        {ID_TOOL_ERASER, 39, 31, {{eraser, 2}}, IDB_ERASER_2},
        {ID_TOOL_ERASER, 20, 32, {{eraser, 3}}, IDB_ERASER_3},
        {ID_TOOL_ERASER, 20, 45, {{eraser, 3}}, IDB_ERASER_3},
        {ID_TOOL_ERASER, 20, 46, {{eraser, 4}}, IDB_ERASER_4},
        {ID_TOOL_ERASER, 39, 61, {{eraser, 4}}, IDB_ERASER_4},

        {ID_TOOL_BRUSH, 0, 0, {{brush, 1}}, IDB_BRUSH_1},
        {ID_TOOL_BRUSH, 14, 17, {{brush, 1}}, IDB_BRUSH_1},
        {ID_TOOL_BRUSH, 15, 0, {{brush, 2}}, IDB_BRUSH_1 + 1},
        {ID_TOOL_BRUSH, 26, 17, {{brush, 2}}, IDB_BRUSH_1 + 1},
        {ID_TOOL_BRUSH, 27, 0, {{brush, 3}}, IDB_BRUSH_1 + 2},
        {ID_TOOL_BRUSH, 39, 18, {{brush, 6}}, IDB_BRUSH_1 + 5},
        {ID_TOOL_BRUSH, 15, 32, {{brush, 8}}, IDB_BRUSH_1 + 7},
        {ID_TOOL_BRUSH, 27, 45, {{brush, 9}}, IDB_BRUSH_9},
        {ID_TOOL_BRUSH, 0, 46, {{brush, 10}}, IDB_BRUSH_10},
        {ID_TOOL_BRUSH, 26, 61, {{brush, 11}}, IDB_BRUSH_10 + 1},
        {ID_TOOL_BRUSH, 39, 61, {{brush, 12}}, IDB_BRUSH_12},

        // Right after start the thinnest band is highlighted while the width is 1.
        {ID_TOOL_LINE, 0, 0, {{option, 0}, {width, 0}}, IDB_LINE_0},
        {ID_TOOL_LINE, 39, 14, {{option, 0}, {width, 0}}, IDB_LINE_0},
        {ID_TOOL_LINE, 0, 15, {{option, 1}, {width, 3}}, IDB_LINE_0 + 1},
        {ID_TOOL_LINE, 39, 29, {{option, 1}, {width, 3}}, IDB_LINE_0 + 1},
        {ID_TOOL_LINE, 0, 30, {{option, 2}, {width, 5}}, IDB_LINE_0 + 2},
        {ID_TOOL_LINE, 0, 42, {{option, 2}, {width, 5}}, IDB_LINE_0 + 2},
        {ID_TOOL_LINE, 0, 43, {{option, 3}, {width, 7}}, IDB_LINE_3},
        {ID_TOOL_LINE, 39, 61, {{option, 3}, {width, 7}}, IDB_LINE_3},

        {ID_TOOL_RECT, 0, 19, {{rect, 0}, {pen, 0}, {round, 0}, {ellipse, 0}}, IDB_FILL_OUTLINE},
        {ID_TOOL_RECT, 0, 20, {{rect, 2}, {pen, 0}, {round, 0}, {ellipse, 0}}, IDB_FILL_BACKGROUND},
        {ID_TOOL_RECT, 39, 39, {{rect, 2}, {pen, 0}}, IDB_FILL_BACKGROUND},
        {ID_TOOL_RECT, 0, 40, {{rect, 1}, {pen, 5}, {round, 0}, {ellipse, 0}}, IDB_FILL_SOLID},
        {ID_TOOL_ROUNDRECT, 0, 20, {{round, 2}, {pen, 0}, {rect, 0}, {ellipse, 0}}, IDB_FILL_BACKGROUND},
        {ID_TOOL_ROUNDRECT, 39, 61, {{round, 1}, {pen, 5}, {rect, 0}, {ellipse, 0}}, IDB_FILL_SOLID},
        {ID_TOOL_ELLIPSE, 0, 40, {{ellipse, 1}, {pen, 5}, {rect, 0}, {round, 0}}, IDB_FILL_SOLID},
        {ID_TOOL_ELLIPSE, 0, 39, {{ellipse, 2}, {pen, 0}}, IDB_FILL_BACKGROUND},

        {ID_TOOL_AIR, 0, 0, {{air, 0}}, IDB_AIR_0},
        {ID_TOOL_AIR, 19, 30, {{air, 0}}, IDB_AIR_0},
        {ID_TOOL_AIR, 20, 0, {{air, 1}}, IDB_AIR_0 + 1},
        {ID_TOOL_AIR, 39, 30, {{air, 1}}, IDB_AIR_0 + 1},
        {ID_TOOL_AIR, 0, 31, {{air, 2}}, IDB_AIR_2},
        {ID_TOOL_AIR, 39, 61, {{air, 2}}, IDB_AIR_2},

        {ID_TOOL_FILL, 0, 0, {{tolerance, 0}}, IDB_TOLERANCE_0},
        {ID_TOOL_FILL, 20, 19, {{tolerance, 5}}, IDB_TOLERANCE_0 + 1},
        {ID_TOOL_FILL, 19, 20, {{tolerance, 10}}, IDB_TOLERANCE_0 + 2},
        {ID_TOOL_FILL, 39, 39, {{tolerance, 15}}, IDB_TOLERANCE_0 + 3},
        {ID_TOOL_FILL, 0, 40, {{tolerance, 25}}, IDB_TOLERANCE_0 + 4},
        {ID_TOOL_FILL, 39, 61, {{tolerance, 50}}, IDB_TOLERANCE_5},

        // Tools without options show the empty panel again.
        {ID_TOOL_PEN, 10, 10, {{eraser, 2}, {brush, 2}}, IDB_OPTIONS_NONE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.tool) + " at " + std::to_string(row.x) + "," + std::to_string(row.y));
        // Because "start" resets the options, a row does not inherit the values of the one before.
        // The last row relies on this: it expects eraser 2 and brush 2 after earlier rows chose 4
        // and 12.
        ASSERT_EQ(Run("start\n" + TapButton(row.tool) + TapOption(row.x, row.y)), 0) << err.str();
        for (auto [field, value] : row.expect)
            EXPECT_EQ(Frame()->*field, value);
        // Choosing an option must not switch the tool.
        EXPECT_EQ(Frame()->m_nCurrentTool, static_cast<int>(row.tool));
        ExpectPicture(row.picture);
    }
}

TEST_F(ToolPalette, ZoomBandsZoomTheViewAndReturnToTheLastDrawingTool)
{
    // The bands change at y = 20 and y = 40. The last row taps column 40, outside the bands, and
    // still expects zoom 1, whereas the other tools keep their value on such a tap.
    struct Row {
        int x, y, zoom;
    } rows[] = {{0, 0, 1}, {39, 19, 1}, {0, 20, 2}, {39, 39, 2}, {0, 40, 4}, {39, 61, 4}, {40, 30, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.x) + "," + std::to_string(row.y));
        // The view starts at a zoom other than the expected one, so the tap has to change it: a
        // row expecting 4 starts from 1, the others from 4.
        std::string before = row.zoom == 4 ? "1" : "4";
        // This run stops before the option tap, since that tap leaves the zoom tool and its
        // picture would be gone. It shows that the picture follows the zoom in force when the tool
        // is chosen.
        ASSERT_EQ(
            Run("start\n" + TapButton(ID_TOOL_LINE) + "zoom " + before + "\n" + TapButton(ID_TOOL_ZOOM)), 0)
            << err.str();
        ExpectPicture(before == "4" ? IDB_ZOOM_4 : IDB_ZOOM_1);
        ASSERT_EQ(Run("start\n" + TapButton(ID_TOOL_LINE) + "zoom " + before + "\n" +
                      TapButton(ID_TOOL_ZOOM) + TapOption(row.x, row.y)),
                  0)
            << err.str();
        // The earlier choice of the line tool decides where the program goes back to, so button
        // and picture must be the line's again.
        EXPECT_EQ(View()->m_nZoom, row.zoom);
        EXPECT_EQ(Frame()->m_nCurrentTool, static_cast<int>(ID_TOOL_LINE));
        ExpectOnlyChecked(ID_TOOL_LINE);
        ExpectPicture(IDB_LINE_0);
    }
}

TEST_F(ToolPalette, TapsMissingEveryBandKeepTheValues)
{
    // The tap at setX, setY first chooses `value`, which differs from the starting value;
    // otherwise a reset to the default would look like a kept value.
    struct Row {
        UINT tool;
        int setX, setY;
        Field field;
        int value;
    } rows[] = {
        {ID_TOOL_ERASER, 5, 50, &CToolSettings::m_nEraserSize, 4},
        {ID_TOOL_BRUSH, 30, 50, &CToolSettings::m_nBrushShape, 12},
        {ID_TOOL_LINE, 5, 50, &CToolSettings::m_nLineWidth, 7},
        {ID_TOOL_RECT, 5, 30, &CToolSettings::m_nRectFill, 2},
        {ID_TOOL_AIR, 5, 50, &CToolSettings::m_nAirSize, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tool);
        // The last column of the picture lies in no band: the picture goes blank.
        ASSERT_EQ(Run("start\n" + TapButton(row.tool) + TapOption(row.setX, row.setY) + TapOption(40, 10)), 0)
            << err.str();
        // Going blank affects the picture only; the setting behind it keeps the value of the last
        // band that was hit.
        EXPECT_EQ(Frame()->*row.field, row.value);
        ExpectPicture(0);
        // Choosing the tool again brings the picture of the kept value back.
        ASSERT_EQ(Run("start\n" + TapButton(row.tool) + TapOption(row.setX, row.setY) + TapOption(40, 10) +
                      TapButton(row.tool)),
                  0)
            << err.str();
        EXPECT_EQ(Frame()->*row.field, row.value);
        // It is enough here that the picture is no longer blank; the table of bands above checks
        // which picture belongs to which value.
        EXPECT_FALSE(OptionShows(0));
    }
}

// y = 40 falls into the band of eraser size 3, from 32 to 45. The picture is 62 rows high, so y =
// 62 is the first row below it. Unlike a tap in column 40, that tap must not even blank the
// picture.
TEST_F(ToolPalette, TapsOffThePictureOrOnAButtonChangeNoOption)
{
    // Just below the picture is the bar itself.
    ASSERT_EQ(Run("start\n" + TapButton(ID_TOOL_ERASER) + TapOption(5, 40) + TapOption(5, 62)), 0)
        << err.str();
    EXPECT_EQ(Frame()->m_nEraserSize, 3);
    ExpectPicture(IDB_ERASER_3);
    // Tapping the button of the tool already in use must not reset its option either.
    ASSERT_EQ(Run("start\n" + TapButton(ID_TOOL_ERASER) + TapOption(5, 40) + TapButton(ID_TOOL_ERASER)), 0)
        << err.str();
    EXPECT_EQ(Frame()->m_nEraserSize, 3);
    ExpectPicture(IDB_ERASER_3);
}

TEST_F(ToolPalette, OptionsSurviveToolSwitchesAndTheLineWidthIsShared)
{
    // The taps pick eraser size 1 (y = 5) and line width 3 (y = 20), then pass through a shape and
    // the three one-shot tools before returning to the eraser.
    ASSERT_EQ(Run("start\n" + TapButton(ID_TOOL_ERASER) + TapOption(5, 5) + TapButton(ID_TOOL_LINE) +
                  TapOption(5, 20) + TapButton(ID_TOOL_RECT) + TapButton(ID_TOOL_SELECT) +
                  TapButton(ID_TOOL_PICKER) + TapButton(ID_TOOL_ZOOM) + TapButton(ID_TOOL_ERASER)),
              0)
        << err.str();
    EXPECT_EQ(Frame()->m_nEraserSize, 1);
    EXPECT_EQ(Frame()->m_nLineWidth, 3) << "the rectangle outlines with the line's width";
    // The eraser counts as a drawing tool, so choosing it last replaces the rectangle here.
    EXPECT_EQ(Frame()->m_nLastDrawTool, static_cast<int>(ID_TOOL_ERASER));
    ExpectPicture(IDB_ERASER_1);
}
