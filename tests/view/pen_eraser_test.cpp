// The pen's eraser end, from each tool: it erases with the eraser at its size, and the
// tool and the last drawing tool come back when it lifts.
#include <gtest/gtest.h>

#include "support/script_fixture.h"
#include "view/tool_table.h"

namespace {
class PenEraserTest : public ScriptFixture {};
} // namespace

TEST_F(PenEraserTest, ErasesFromEveryToolAndGivesTheToolBack)
{
    const unsigned tools[] = {ID_TOOL_PEN,  ID_TOOL_BRUSH, ID_TOOL_SELECT, ID_TOOL_TEXT,   ID_TOOL_PICKER,
                              ID_TOOL_ZOOM, ID_TOOL_FILL,  ID_TOOL_LINE,   ID_TOOL_SMOOTH, ID_TOOL_ERASER};
    for (unsigned tool : tools) {
        SCOPED_TRACE(tool);
        // A black pen line along y = 20 and the brush as the last drawing tool; then the
        // pen's other end down across the line at x = 40 with the eraser's 4-pixel square.
        std::string script = "window 480 640\nstart\n" + CommandLine(ID_TOOL_PEN) +
                             "view drag 10 20 90 20 16\n" + CommandLine(ID_TOOL_BRUSH) + CommandLine(tool) +
                             "eraser-end down\nview drag 40 5 40 35 6\neraser-end up\n";
        ASSERT_EQ(Run(script), 0) << err.str();
        EXPECT_EQ(Frame()->m_nCurrentTool, static_cast<int>(tool));
        // The eraser's turn leaves the last drawing tool as choosing `tool` left it.
        EXPECT_EQ(Frame()->m_nLastDrawTool,
                  static_cast<int>(FindToolRow(tool)->drawingTool ? tool : ID_TOOL_BRUSH));
        EXPECT_EQ(Frame()->m_nEraserSize, 2);
        EXPECT_EQ(Pixel(40, 20), RGB(255, 255, 255));
        for (int x : {36, 44, 80})
            EXPECT_EQ(Pixel(x, 20), RGB(0, 0, 0)) << x;
        EXPECT_TRUE(Doc()->CanUndo());
    }
}

TEST_F(PenEraserTest, TheLineTakesOnlyDownAndUp)
{
    EXPECT_NE(Run("window 480 640\nstart\neraser-end sideways\n"), 0);
    EXPECT_NE(err.str().find("eraser-end takes down or up"), std::string::npos) << err.str();
}
