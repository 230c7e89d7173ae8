#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tool_test_canvas.h"
#include "tools/air_tool.h"
#include "tools/brush_tool.h"
#include "tools/erase_tool.h"
#include "tools/pen_tool.h"
#include "tools/smooth_tool.h"

// A canvas whose picture could not be made: every tool runs through a whole stroke
// without touching memory it does not own, and the smooth tool reports no area.
TEST(EmptyPicture, ToolsDrawIntoNothing)
{
    TestDoc doc;
    ASSERT_TRUE(doc.m_picture.IsEmpty());
    std::vector<std::unique_ptr<CDrawTool>> tools;
    tools.push_back(std::make_unique<CPenTool>(&doc, RGB(0, 0, 0)));
    tools.push_back(std::make_unique<CEraseTool>(&doc, RGB(255, 255, 255), 4));
    tools.push_back(std::make_unique<CBrushTool>(&doc, RGB(0, 0, 0), 3));
    tools.push_back(std::make_unique<CAirTool>(&doc, RGB(0, 0, 0), 2));
    for (auto& tool : tools) {
        CRect dirty;
        tool->Down(dirty, 5, 5);
        tool->Move(dirty, 40, 30);
        tool->Timer(dirty);
        tool->Up(dirty, 0, 0);
    }
    EXPECT_TRUE(doc.m_picture.IsEmpty());

    CSmoothTool smooth(&doc, 8);
    CRect dirty;
    smooth.Down(dirty, 5, 5);
    smooth.Move(dirty, 40, 30);
    EXPECT_TRUE(dirty.IsRectNull());
}
