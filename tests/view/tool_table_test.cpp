// The tool table: its rows agree with each other and with the palette the frame builds
// from them, and the view makes each row's own tool object at a stylus-down.
#include <functional>
#include <set>
#include <string>

#include "ids/daubery_ids.h"
#include "platform/framework/edit_ctrl.h"
#include "support/script_fixture.h"
#include "tools/air_tool.h"
#include "tools/brush_tool.h"
#include "tools/erase_tool.h"
#include "tools/fill_tool.h"
#include "tools/pen_tool.h"
#include "tools/picker_tool.h"
#include "tools/shape_tool.h"
#include "tools/smooth_tool.h"
#include "tools/zoom_tool.h"
#include "view/tool_table.h"
#include "view/view_tools.h"

namespace {
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// The option picture's client area.
const CRect kOptionArea(0, 0, 40, 62);
} // namespace

TEST(ToolTable, RowsAreDistinctAndComplete)
{
    std::set<UINT> ids;
    std::set<int> images;
    std::set<std::string> keys;
    for (const CToolRow& row : ToolTable()) {
        SCOPED_TRACE(row.id);
        // insert() gives false in `second` when the value is already in the set, so the failure is
        // reported at the row that repeats it.
        EXPECT_TRUE(ids.insert(row.id).second) << "two rows for one command";
        EXPECT_TRUE(images.insert(row.image).second) << "two buttons with one image";
        EXPECT_NE(row.make, nullptr);
        if (row.stateKey) {
            EXPECT_TRUE(keys.insert(row.stateKey).second) << "two options under one key";
        }
        // A tool with bands has an option they set, and the option has a key in `state`.
        EXPECT_EQ(row.bands.empty(), row.option == nullptr);
        EXPECT_EQ(row.bands.empty(), row.choose == nullptr);
        EXPECT_EQ(row.bands.empty(), row.stateKey == nullptr);
    }
    EXPECT_EQ(ids.size(), 14u);
    // The strip's images are used once each, from the first on.
    EXPECT_EQ(*images.begin(), 0);
    // Distinct numbers that start at 0 and end at one less than their count leave no gap: 14 rows
    // use images 0 to 13.
    EXPECT_EQ(*images.rbegin(), static_cast<int>(images.size()) - 1);
    // A command that is not a tool gets a null row, not a default one.
    EXPECT_EQ(FindToolRow(ID_IMAGE_STRETCH), nullptr);
    EXPECT_EQ(FindToolRow(ID_TOOL_OPTIONS), nullptr);
}

TEST(ToolTable, EveryBandNamesItsOwnValueAndPicture)
{
    for (const CToolRow& row : ToolTable()) {
        SCOPED_TRACE(row.id);
        // Made anew for each row, since values and pictures need to differ only among the bands of
        // one tool.
        std::set<int> values;
        std::set<UINT> pictures;
        for (const CToolBand& b : row.bands) {
            EXPECT_TRUE(values.insert(b.value).second) << "value " << b.value;
            EXPECT_TRUE(pictures.insert(b.picture).second) << "picture " << b.picture;
            // An empty or reversed rectangle would have no inside for the middle point used below.
            EXPECT_TRUE(b.left < b.right && b.top < b.bottom);
            // PtInRect leaves out the right and bottom edges, which suits the first corner.
            // `right` and `bottom` are one past the last pixel, so a band may end at exactly 40 or
            // 62.
            EXPECT_TRUE(kOptionArea.PtInRect(CPoint(b.left, b.top)) && b.right <= kOptionArea.right &&
                        b.bottom <= kOptionArea.bottom);
            // No earlier band hides this one.
            const CPoint middle((b.left + b.right) / 2, (b.top + b.bottom) / 2);
            for (const CToolBand& earlier : row.bands) {
                // Bands are compared by address, so both loops must take references; a copy would
                // never match and the band would be tested against itself. Later bands may overlap
                // this one.
                if (&earlier == &b)
                    break;
                EXPECT_FALSE(earlier.Holds(middle)) << "band " << b.value << " under band " << earlier.value;
            }
        }
    }
}

class ToolTableProgram : public ScriptFixture {
protected:
    // Every line of `setup` must end in its own newline. Each call begins a new `start`, so
    // nothing chosen in one loop pass reaches the next. It returns void because ASSERT_EQ returns
    // without a value.
    void Start(const std::string& setup = "") { ASSERT_EQ(Run("start\n" + setup), 0) << err.str(); }
};

TEST_F(ToolTableProgram, PaletteButtonsFollowTheRows)
{
    Start();
    CToolsBar& bar = Frame()->m_wndToolsBar;
    const auto rows = ToolTable();
    // The rows come first, in table order, followed by two further items, the last of which is the
    // options entry.
    ASSERT_EQ(bar.GetCount(), static_cast<int>(rows.size()) + 2);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].id);
        EXPECT_EQ(bar.GetItemID(static_cast<int>(i)), rows[i].id);
        EXPECT_EQ(bar.GetItemImage(static_cast<int>(i)), rows[i].image);
    }
    EXPECT_EQ(bar.GetItemID(bar.GetCount() - 1), ID_TOOL_OPTIONS);
}

TEST_F(ToolTableProgram, EachRowsCommandChoosesItsToolWithItsPicture)
{
    for (const CToolRow& row : ToolTable()) {
        SCOPED_TRACE(row.id);
        Start("command " + std::to_string(row.id) + "\n");
        EXPECT_EQ(Frame()->m_nCurrentTool, static_cast<int>(row.id));
        EXPECT_TRUE(Frame()->m_wndToolsBar.IsButtonChecked(row.id));
        // A tool that does not draw leaves this at the brush, the tool a fresh start has.
        EXPECT_EQ(Frame()->m_nLastDrawTool, static_cast<int>(row.drawingTool ? row.id : ID_TOOL_BRUSH));
        EXPECT_NE(OptionPicture(row, *Frame()), 0u);
    }
    // Ids beside the tools are no tools.
    for (UINT id : {ID_TOOL_OPTIONS, ID_IMAGE_FLIP_H}) {
        Start("command " + std::to_string(id) + "\n");
        // The command leaves the brush current, as it was at the start.
        EXPECT_EQ(Frame()->m_nCurrentTool, static_cast<int>(ID_TOOL_BRUSH)) << id;
    }
}

TEST_F(ToolTableProgram, StateLineHoldsEveryOptionUnderItsKey)
{
    Start();
    // Taken from this first run and used for the taps in the next one, so it relies on both runs
    // laying out the frame alike.
    const CPoint origin = Frame()->m_wndOptionPicture.ClientOriginInTop();
    // Each tool with options, then a tap in the middle of its last band.
    std::string script = "start\n";
    for (const CToolRow& row : ToolTable()) {
        if (row.bands.empty())
            continue;
        // Tapped in its middle, the point EveryBandNamesItsOwnValueAndPicture shows to be free of
        // earlier bands. A band from 2 to 38 is tapped 20 to the right of the origin.
        const CToolBand& last = row.bands.back();
        script += "command " + std::to_string(row.id) + "\ntap " +
                  std::to_string(origin.x + (last.left + last.right) / 2) + " " +
                  std::to_string(origin.y + (last.top + last.bottom) / 2) + "\n";
    }
    // All options are chosen in one run, so this also shows that setting one tool's option leaves
    // those of the others as they were.
    ASSERT_EQ(Run(script + "state\n"), 0) << err.str();
    const std::string state = LastState();
    for (const CToolRow& row : ToolTable()) {
        if (!row.stateKey)
            continue;
        SCOPED_TRACE(row.id);
        // Checks the stored value first, then its printed form below, so a failure tells a missed
        // tap from a wrong state line.
        EXPECT_EQ(row.option(*Frame()), row.bands.back().value);
        const std::string entry =
            std::string("\"") + row.stateKey + "\": " + std::to_string(row.bands.back().value);
        EXPECT_NE(state.find(entry), std::string::npos) << entry;
    }
}

// A drag on the picture with each tool: the view makes the row's own tool object and
// the gesture has that tool's effect.
TEST_F(ToolTableProgram, StylusDownMakesTheRowsTool)
{
    struct Case {
        UINT id;
        // Looks at the tool object the gesture left in the view; `expect` then checks what the
        // gesture did.
        std::function<bool(CTool*)> isItsTool;
        std::function<void()> expect;
    };
    // An undoable change with (x, y) painted black, or (for `painted` false) left white.
    auto paints = [this](int x, int y, bool painted = true) {
        // Copies the coordinates, because they are parameters of the outer lambda and are gone by
        // the time the check runs.
        return [=, this] {
            EXPECT_TRUE(Doc()->CanUndo());
            EXPECT_TRUE(Doc()->IsModified());
            // For the eraser and the smoothing tool the pixel was white to begin with, so there
            // the undo step and the modified flag show that the tool acted.
            EXPECT_EQ(Pixel(x, y), painted ? kBlack : kWhite);
        };
    };
    // Looks at the 20 x 20 square around the drag's end at (60, 50), and asks for at least one
    // black pixel there, not a particular one.
    auto sprays = [this] {
        int dots = 0;
        for (int y = 40; y < 60; ++y)
            for (int x = 50; x < 70; ++x)
                dots += Pixel(x, y) == kBlack;
        EXPECT_GT(dots, 0);
    };
    // For tools that hand over to the brush after a single use and leave the picture unchanged.
    auto backToBrush = [this] {
        EXPECT_EQ(Frame()->m_nCurrentTool, static_cast<int>(ID_TOOL_BRUSH));
        EXPECT_FALSE(Doc()->IsModified());
    };
    // The argument is a typed null pointer that only carries the class; it is never dereferenced.
    // A null tool fails the test too, since dynamic_cast of null gives null.
    auto is = [](auto* sample) {
        using T = std::remove_pointer_t<decltype(sample)>;
        return [](CTool* t) { return dynamic_cast<T*>(t) != nullptr; };
    };
    // Four rows share the class CShapeTool, so the type alone cannot tell them apart and the kind
    // is compared as well.
    auto shape = [](CShapeTool::Kind kind) {
        return [kind](CTool* t) {
            auto* s = dynamic_cast<CShapeTool*>(t);
            return s && s->m_kind == kind;
        };
    };
    // The fill is checked at (100, 100), far from the drag, where only a spreading fill can reach.
    // The figures are checked on their left edge because their middle need not be painted.
    const Case cases[] = {
        {ID_TOOL_SELECT, is((CSelectTool*)nullptr), [this] { EXPECT_NE(View()->m_pTracker, nullptr); }},
        {ID_TOOL_ERASER, is((CEraseTool*)nullptr), paints(40, 35, false)},
        {ID_TOOL_PICKER, is((CPickerTool*)nullptr),
         [&, this] {
             backToBrush();
             // The drag runs over a white picture, so white is the colour picked up.
             EXPECT_EQ(Frame()->m_crFore, kWhite);
         }},
        {ID_TOOL_ZOOM, is((CZoomTool*)nullptr), backToBrush},
        {ID_TOOL_PEN, is((CPenTool*)nullptr), paints(40, 35)},
        {ID_TOOL_BRUSH, is((CBrushTool*)nullptr), paints(40, 35)},
        {ID_TOOL_FILL, is((CFillTool*)nullptr), paints(100, 100)},
        {ID_TOOL_TEXT, is((CTextTool*)nullptr), [this] { EXPECT_NE(View()->m_pTextEdit, nullptr); }},
        {ID_TOOL_LINE, shape(CShapeTool::Line), paints(40, 35)},
        {ID_TOOL_RECT, shape(CShapeTool::Rectangle), paints(20, 35)},
        {ID_TOOL_ROUNDRECT, shape(CShapeTool::RoundRect), paints(20, 35)},
        {ID_TOOL_ELLIPSE, shape(CShapeTool::Ellipse), paints(20, 35)},
        {ID_TOOL_AIR, is((CAirTool*)nullptr), sprays},
        {ID_TOOL_SMOOTH, is((CSmoothTool*)nullptr), paints(40, 35, false)},
    };
    // A row added to the table without a case here stops the test at this point.
    ASSERT_EQ(std::size(cases), ToolTable().size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // From canvas (20, 20) to (60, 50), through (40, 35); the figures' left edges
        // run through (20, 35).
        Start("command " + std::to_string(c.id) + "\nview drag 20 20 60 50 4\n");
        // The view still holds the tool after the stylus is lifted, so its class can be checked
        // once the whole drag has run.
        EXPECT_TRUE(c.isItsTool(View()->m_pTool.get()));
        EXPECT_FALSE(View()->m_bPressed);
        c.expect();
    }
}
