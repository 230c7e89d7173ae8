// The wheel and the keyboard over the view: scrolling, and zoom steps that keep the
// picture point under the pointer.
#include <algorithm>

#include "platform/framework/resources.h"
#include "support/script_fixture.h"

class WheelKeysTest : public ScriptFixture {};

TEST_F(WheelKeysTest, WheelAndKeysScrollTheView)
{
    // Zoom 4 of the new 344 x 465 picture: 1376 x 1860 in a 414 x 566 client.
    struct Case {
        const char* lines;
        // The position expected after the lines have run, from a fresh start at zoom 4 and scroll
        // (0, 0).
        CPoint scroll;
    };
    // A turn of 120 moves 48 pixels, and smaller turns add up: three of 40 give the same 48. With
    // `pixels` the amount is used as it is. A page is the client height less 16, so 550, and Ctrl
    // with an arrow key moves 16. Any result is held between 0 and the zoomed size less the
    // client: 1860 - 566 = 1294 downwards.
    const Case cases[] = {
        {"wheel 0 -120", CPoint(0, 48)},
        {"wheel 0 -240", CPoint(0, 96)},
        {"wheel 0 -120 Shift", CPoint(48, 0)},
        {"wheel -120 0", CPoint(48, 0)},
        {"wheel 0 -120 at 100 570", CPoint(48, 0)}, // over the horizontal bar
        {"wheel 0 -40\nwheel 0 -40\nwheel 0 -40", CPoint(0, 48)},
        {"wheel 0 -30 pixels", CPoint(0, 30)},
        {"wheel -10 -30 pixels", CPoint(10, 30)},
        {"scroll 100 100\nwheel 0 120", CPoint(100, 52)},
        {"wheel 0 120", CPoint(0, 0)},
        {"wheel 0 -120000", CPoint(0, 1860 - 566)},
        {"key PageDown", CPoint(0, 566 - 16)},
        {"key PageDown\nkey PageUp", CPoint(0, 0)},
        {"key Ctrl+Down\nkey Ctrl+Down\nkey Ctrl+Right", CPoint(16, 32)},
        {"scroll 100 100\nkey Ctrl+Up\nkey Ctrl+Left", CPoint(84, 84)},
        {"key End", CPoint(0, 1860 - 566)},
        {"scroll 100 100\nkey Home", CPoint(100, 0)},
        {"key Ctrl+End", CPoint(1376 - 414, 1860 - 566)},
        {"key Ctrl+End\nkey Ctrl+Home", CPoint(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        ASSERT_EQ(Run(std::string("start\nzoom 4\n") + c.lines + "\n"), 0) << err.str();
        EXPECT_EQ(View()->GetDeviceScrollPosition(), c.scroll);
        // None of these inputs may change the zoom; for the wheel that takes Ctrl.
        EXPECT_EQ(View()->m_nZoom, 4);
    }
}

TEST_F(WheelKeysTest, HomeAndEndGoSidewaysWithoutAVerticalBar)
{
    // 900 x 100 at zoom 1: only the horizontal bar.
    ASSERT_EQ(Run("start\nanswer dialog " + DialogField(IDC_ATTR_WIDTH, "900") + " " +
                  DialogField(IDC_ATTR_HEIGHT, "100") + " ok\n" + CommandLine(ID_IMAGE_ATTRIBUTES) +
                  "key End\n"),
              0)
        << err.str();
    // The point of the test: with a vertical bar, End would go to the bottom and not to the right.
    ASSERT_FALSE(View()->HasVertBar());
    CRect client;
    View()->GetClientRect(&client);
    EXPECT_EQ(View()->GetDeviceScrollPosition(), CPoint(900 - client.Width(), 0));
}

TEST_F(WheelKeysTest, CtrlWheelStepsTheZoomAroundThePointer)
{
    struct Case {
        std::string lines;
        double zoom;
        // In window coordinates: the place of the pointer at the last wheel line.
        CPoint anchor;
    };
    // The reduced cases need a picture that still overflows the client: at 1/4, 3000 becomes 750,
    // against a client of 414 x 566.
    const std::string big = "answer dialog " + DialogField(IDC_ATTR_WIDTH, "3000") + " " +
                            DialogField(IDC_ATTR_HEIGHT, "3000") + " ok\n" + CommandLine(ID_IMAGE_ATTRIBUTES);
    // Each full turn of 120 doubles or halves the zoom, so 360 gives 8. Six doublings from 720
    // would make 64, but the zoom stops at 32. Two turns of 60 add up to one step, while a single
    // 60 changes nothing.
    const Case cases[] = {
        {"wheel 0 120 Ctrl at 100 80", 2, CPoint(100, 80)},
        {"wheel 0 240 Ctrl at 100 80", 4, CPoint(100, 80)},
        {"wheel 0 360 Ctrl at 100 80", 8, CPoint(100, 80)},
        {"wheel 0 720 Ctrl at 100 80", 32, CPoint(100, 80)},
        {"wheel 0 60 Ctrl at 100 80\nwheel 0 60 Ctrl at 100 80", 2, CPoint(100, 80)},
        {"wheel 0 60 Ctrl at 100 80", 1, CPoint(100, 80)},
        {big + "zoom 2\nscroll 200 300\nwheel 0 -120 Ctrl at 100 80", 1, CPoint(100, 80)},
        // Below actual size: a 3000 x 3000 picture at 1/2 scrolled, out to 1/4 and back in.
        {big + "zoom 0.5\nscroll 300 200\nwheel 0 -120 Ctrl at 100 80", 0.25, CPoint(100, 80)},
        {big + "zoom 0.25\nscroll 50 60\nwheel 0 120 Ctrl at 100 80", 0.5, CPoint(100, 80)},
        {"zoom 4\nscroll 400 600\nwheel 0 -120 Ctrl at 37 51", 2, CPoint(37, 51)},
        {"wheel 0 120 Ctrl at 300 400\nwheel 0 120 Ctrl at 10 10\nwheel 0 -120 Ctrl at 200 90", 2,
         CPoint(200, 90)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // The picture point under the anchor before the last line.
        std::string lines = c.lines;
        // All but the last line of the case, or an empty string when there is only one. The first
        // run stops just before the zoom step under test.
        std::string before = lines.substr(0, lines.rfind('\n') == std::string::npos ? 0 : lines.rfind('\n'));
        ASSERT_EQ(Run("start\n" + before + "\n"), 0) << err.str();
        // Worked out by the view itself before the step, then compared after the second run has
        // replayed everything and taken the step.
        CPoint expected = View()->WindowToCanvas(c.anchor);
        ASSERT_EQ(Run("start\n" + lines + "\n"), 0) << err.str();
        // Every level here is a power of two, which a double holds exactly, so plain equality is
        // enough.
        EXPECT_EQ(View()->ZoomFactor(), c.zoom);
        // For example, at zoom 1 the pointer at (100, 80) is over canvas (100, 80). At zoom 2 that
        // point lies at (200, 160), so the view must have scrolled by (100, 80) to keep it there.
        EXPECT_EQ(View()->WindowToCanvas(c.anchor), expected);
    }
}

TEST_F(WheelKeysTest, CtrlPlusMinusAndZeroZoom)
{
    struct Case {
        std::string lines;
        double zoom;
    };
    // The steps double and halve across 1 without a special stop: from 0.25, three steps up go
    // 0.5, 1, 2. Ctrl+0 returns to 1 from either side. With the text tool at 0.5, the first
    // Ctrl+Plus reaches 1 and the second does nothing.
    const Case cases[] = {
        {"key Ctrl+Plus", 2},
        {"key Ctrl+Shift+Plus", 2},
        {"key Ctrl+Plus\nkey Ctrl+Plus\nkey Ctrl+Plus", 8},
        {"key Ctrl+Plus\nkey Ctrl+Plus\nkey Ctrl+Minus", 2},
        {"zoom 4\nkey Ctrl+0", 1},
        {"key Ctrl+Minus", 0.5},
        {"key Ctrl+Minus\nkey Ctrl+Minus\nkey Ctrl+Minus", 0.125},
        // The new picture fits at 1, so 1/8 is as far as the steps go.
        {"key Ctrl+Minus\nkey Ctrl+Minus\nkey Ctrl+Minus\nkey Ctrl+Minus", 0.125},
        {"zoom 0.25\nkey Ctrl+Plus\nkey Ctrl+Plus\nkey Ctrl+Plus", 2},
        {"zoom 0.125\nkey Ctrl+0", 1},
        // The text tool works at zoom 1 only.
        {CommandLine(ID_TOOL_TEXT) + "key Ctrl+Plus", 1},
        {CommandLine(ID_TOOL_TEXT) + "wheel 0 120 Ctrl", 1},
        // Only magnifying: a reduced view shows the text box at its scale.
        {CommandLine(ID_TOOL_TEXT) + "key Ctrl+Minus", 0.5},
        {"zoom 0.5\n" + CommandLine(ID_TOOL_TEXT) + "key Ctrl+Plus\nkey Ctrl+Plus", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        ASSERT_EQ(Run(std::string("start\n") + c.lines + "\n"), 0) << err.str();
        EXPECT_EQ(View()->ZoomFactor(), c.zoom);
    }
}

// The View menu checks the level the view is at.
TEST_F(WheelKeysTest, TheViewMenuChecksFitAndActualSize)
{
    // Searches the items directly inside each popup. An id that is not found is reported as a
    // failure, so the false returned afterwards cannot pass for an unchecked item.
    auto checked = [this](UINT id) {
        for (const MenuItem& popup : Frame()->MenuModel())
            for (const MenuItem& item : popup.items)
                if (item.id == id)
                    return item.checked;
        ADD_FAILURE() << "no item " << id;
        return false;
    };
    const std::string big = "answer dialog " + DialogField(IDC_ATTR_WIDTH, "3000") + " " +
                            DialogField(IDC_ATTR_HEIGHT, "3000") + " ok\n" + CommandLine(ID_IMAGE_ATTRIBUTES);
    struct Case {
        std::string lines;
        bool fit, actual;
    };
    // The two marks are independent. The 3000 x 3000 picture has to shrink to fit, so it never has
    // both, while the new picture is at fit and at actual size together.
    const Case cases[] = {
        {big + "zoom fit", true, false},
        {big + "zoom fit\nkey Ctrl+Plus", false, false},
        {big + "zoom 2", false, false},
        {big, false, true},
        // A picture that shows whole at 1 is at fit there.
        {"", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // Some of these scripts end up with a blank line, which the runner has to accept.
        ASSERT_EQ(Run("start\n" + c.lines + "\n"), 0) << err.str();
        EXPECT_EQ(checked(ID_VIEW_FIT), c.fit);
        EXPECT_EQ(checked(ID_VIEW_ACTUAL_SIZE), c.actual);
    }
}

TEST_F(WheelKeysTest, AZoomStepEndsTheSelectionAndTheZoomToolShowsIt)
{
    ASSERT_EQ(Run("start\n" + CommandLine(ID_TOOL_SELECT) + "view drag 10 10 60 40\nwheel 0 120 Ctrl\n"), 0)
        << err.str();
    // The drag had made a frame, so its absence shows that the zoom step closed it.
    EXPECT_EQ(View()->m_pTracker, nullptr);
    EXPECT_EQ(View()->m_nZoom, 2);

    ASSERT_EQ(Run("start\n" + CommandLine(ID_TOOL_ZOOM) + "key Ctrl+Plus\nkey Ctrl+Plus\n"), 0) << err.str();
    EXPECT_EQ(View()->m_nZoom, 4);
    // Option picture 145 highlights zoom 4.
    HBITMAP shown = Frame()->m_hOptionBitmap;
    HBITMAP zoom4 = LoadBitmapResource(145);
    // Equal sizes must be sure before the comparison below, which reads as many bytes from one
    // bitmap as the other has.
    ASSERT_TRUE(shown && zoom4 && shown->byteSize == zoom4->byteSize);
    // The handles differ because the resource is loaded a second time here, so the contents are
    // compared.
    EXPECT_TRUE(std::equal(shown->bits, shown->bits + shown->byteSize, zoom4->bits));
    // Only the copy loaded by this test is freed; `shown` is the frame's own bitmap.
    DeleteObject(zoom4);
}

TEST_F(WheelKeysTest, NothingScrollsOrZoomsWhileTheStylusIsDown)
{
    // The zoom is set before the stylus goes down, so 2 and (0, 0) are the values to keep. They
    // are read after it is lifted, so input that was merely held back and carried out later would
    // fail as well.
    ASSERT_EQ(Run("start\n" + CommandLine(ID_TOOL_PEN) +
                  "zoom 2\nview down 10 10\nwheel 0 -120\nwheel 0 120 Ctrl\n"
                  "key PageDown\nkey Ctrl+Plus\nview up 10 10\n"),
              0)
        << err.str();
    EXPECT_EQ(View()->GetDeviceScrollPosition(), CPoint(0, 0));
    EXPECT_EQ(View()->m_nZoom, 2);
}
