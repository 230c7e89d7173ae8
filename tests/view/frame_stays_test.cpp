// The text box and the selection stay with their picture: a box still open when the
// picture is left is closed into it before the save question (or the silent save), the frame and the box
// keep over their pixels when the view grows at a scrolled end, and a selection's own
// loop takes no line that would change the document, the tool or the zoom.
#include <filesystem>

#include "ids/daubery_ids.h"
#include "platform/framework/edit_ctrl.h"
#include "view/selection_fixture.h"

namespace {
// A pen dot first: a changed picture is never saved silently, so leaving it asks.
const std::string kTypeIntoABox = "command " + std::to_string(ID_TOOL_PEN) + "\nview tap 300 300\ncommand " +
                                  std::to_string(ID_TOOL_TEXT) +
                                  "\nview down 20 20\nview move 80 40\nview move 160 60\nview up 160 60\n"
                                  "type \"Hello there\"\n";
} // namespace

class FrameStays : public SelectionFixture {
protected:
    // Canvas pixels inside the text box's area that are not white.
    int Inked() const
    {
        int n = 0;
        for (int y = 20; y < 60; ++y)
            for (int x = 20; x < 160; ++x)
                n += Pixel(x, y) != kWhite;
        return n;
    }
    bool Asked() const { return LastState().find("Save changes to Untitled?") != std::string::npos; }
};

TEST_F(FrameStays, OpenTextBoxIsClosedIntoThePictureBeforeItIsLeft)
{
    const std::string other = Picture("other.bmp", 50, 40);
    std::filesystem::create_directory(File("slides"));
    Picture("slides/a.bmp", 50, 40);
    struct Case {
        const char* name;
        std::string leave;
    };
    const Case cases[] = {
        {"new", "command " + std::to_string(ID_FILE_NEW)},
        {"open", "answer file " + other + "\ncommand " + std::to_string(ID_FILE_OPEN)},
        {"slide show",
         "answer file " + File("slides/a.bmp") + "\ncommand " + std::to_string(ID_FILE_SLIDESHOW)},
        {"exit", "quit"},
        {"window close", "close"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cancel at the question: the text is in the picture, which stays.
        ASSERT_EQ(Run("start\n" + kTypeIntoABox + "answer message cancel\n" + c.leave + "\nstate\n"), 0)
            << err.str();
        ASSERT_TRUE(Running());
        EXPECT_TRUE(Asked()) << LastState();
        EXPECT_EQ(View()->m_pTextEdit, nullptr);
        EXPECT_EQ(Doc()->GetTitle(), "Untitled");
        EXPECT_TRUE(Doc()->IsModified());
        EXPECT_GT(Inked(), 20);
    }
}

TEST_F(FrameStays, DeclinedTextReachesNoOtherPicture)
{
    ASSERT_EQ(Run("start\n" + kTypeIntoABox + "answer message no\ncommand " + std::to_string(ID_FILE_NEW) +
                  "\nstate\n"),
              0)
        << err.str();
    EXPECT_TRUE(Asked());
    EXPECT_EQ(View()->m_pTextEdit, nullptr);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(Inked(), 0);
}

TEST_F(FrameStays, SessionEndSavesTheTextOfAnOpenBoxWithTheNewPicture)
{
    ASSERT_EQ(Run("start\n" + kTypeIntoABox + "session-end\n"), 0) << err.str();
    CDIBSectionLiteEx saved;
    ASSERT_TRUE(saved.LoadBmp(Documents() + "/Untitled.BMP"));
    int inked = 0;
    for (int y = 20; y < 60; ++y)
        for (int x = 20; x < 160; ++x)
            inked += saved.ReadPixel(x, y) != kWhite;
    EXPECT_GT(inked, 20);
}

TEST_F(FrameStays, FrameAndPieceStayOverTheirPixelsWhenTheViewGrowsAtAScrolledEnd)
{
    // At the right and bottom ends, hiding both palettes widens and heightens the view,
    // which scrolls back.
    ASSERT_EQ(Run("start " + Picture("big.bmp", 1000, 1000) + "\nscroll 5000 5000\ncommand " +
                  std::to_string(ID_TOOL_SELECT) + "\n" + Drag(100, 100, 200, 180)),
              0)
        << err.str();
    const CPoint scrolled = View()->GetDeviceScrollPosition();
    const CRect frame = View()->WindowToCanvasRect(View()->m_pTracker->m_rect);
    ASSERT_EQ(Run("start " + Picture("big.bmp", 1000, 1000) + "\nscroll 5000 5000\ncommand " +
                  std::to_string(ID_TOOL_SELECT) + "\n" + Drag(100, 100, 200, 180) + "command " +
                  std::to_string(ID_TOGGLE_TOOLBOX) + "\ncommand " + std::to_string(ID_TOGGLE_PALETTE) +
                  "\n"),
              0)
        << err.str();
    const CPoint now = View()->GetDeviceScrollPosition();
    ASSERT_LT(now.x, scrolled.x);
    ASSERT_LT(now.y, scrolled.y);
    ASSERT_NE(View()->m_pTracker, nullptr);
    EXPECT_EQ(View()->WindowToCanvasRect(View()->m_pTracker->m_rect), frame);
    // A small drag then moves the piece by just that much.
    const CRect shown = View()->m_pTracker->m_rect;
    const CPoint inside((shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2);
    ASSERT_EQ(Run("start " + Picture("big.bmp", 1000, 1000) + "\nscroll 5000 5000\ncommand " +
                  std::to_string(ID_TOOL_SELECT) + "\n" + Drag(100, 100, 200, 180) + "command " +
                  std::to_string(ID_TOGGLE_TOOLBOX) + "\ncommand " + std::to_string(ID_TOGGLE_PALETTE) +
                  "\n" + Drag(inside.x, inside.y, inside.x + 6, inside.y + 4)),
              0)
        << err.str();
    for (int y = frame.top; y < frame.bottom; y += 7)
        for (int x = frame.left; x < frame.right; x += 7)
            ASSERT_EQ(Pixel(x + 6, y + 4), Pattern(x, y)) << x << "," << y;
}

TEST_F(FrameStays, TextBoxStaysOverItsPixelsWhenTheViewGrowsAtAScrolledEnd)
{
    auto boxOnCanvas = [this] {
        CRect box;
        View()->m_pTextEdit->GetWindowRect(&box);
        View()->ScreenToClient(&box);
        return View()->WindowToCanvasRect(box);
    };
    const std::string setup =
        "start " + Picture("big.bmp", 1000, 1000) + "\nscroll 5000 5000\n" + kTypeIntoABox;
    ASSERT_EQ(Run(setup), 0) << err.str();
    ASSERT_NE(View()->m_pTextEdit, nullptr);
    const CRect before = boxOnCanvas();
    ASSERT_EQ(Run(setup + "command " + std::to_string(ID_TOGGLE_TOOLBOX) + "\n"), 0) << err.str();
    ASSERT_NE(View()->m_pTextEdit, nullptr);
    EXPECT_EQ(boxOnCanvas(), before);
    // Scrolling carries the box along too, and its text lands where the box showed it.
    ASSERT_EQ(Run(setup + "scroll 0 0\nstate\n"), 0) << err.str();
    ASSERT_NE(View()->m_pTextEdit, nullptr);
    EXPECT_EQ(boxOnCanvas(), before);
}

TEST_F(FrameStays, SelectionLoopDropsLinesThatWouldChangeDocumentToolOrZoom)
{
    ASSERT_EQ(Run("start " + Picture("p.bmp", 200, 150) + "\ncommand " + std::to_string(ID_TOOL_SELECT) +
                  "\nview down 20 20\nview move 40 40\ncommand " + std::to_string(ID_TOOL_PEN) +
                  "\ncommand " + std::to_string(ID_FILE_NEW) +
                  "\nzoom 2\nwheel 0 -120 Ctrl\nquit\nview move 60 50\n"
                  "view up 60 50\n"),
              0)
        << err.str();
    ASSERT_TRUE(Running());
    EXPECT_EQ(Frame()->m_nCurrentTool, static_cast<int>(ID_TOOL_SELECT));
    EXPECT_EQ(View()->m_nZoom, 1);
    EXPECT_EQ(Doc()->m_picture.Width(), 200);
    EXPECT_EQ(Selection(), CRect(20, 20, 60, 50));
}

TEST_F(FrameStays, SessionEndUnderASelectionLoopWaitsForTheLoop)
{
    // The drag is given up and the session then ends as usual, saving the new picture.
    ASSERT_EQ(Run("start\ncommand " + std::to_string(ID_TOOL_PEN) + "\nview tap 300 300\ncommand " +
                  std::to_string(ID_TOOL_SELECT) + "\nview down 20 20\nview move 40 40\nsession-end\n"),
              0)
        << err.str();
    EXPECT_FALSE(Running());
    CDIBSectionLiteEx saved;
    ASSERT_TRUE(saved.LoadBmp(Documents() + "/Untitled.BMP"));
    EXPECT_NE(saved.ReadPixel(300, 300), kWhite);
}

// A window close under the loop is not dropped: the drag is given up, then the close
// asks its question and leaves things as a close outside a drag does.
TEST_F(FrameStays, ACloseUnderASelectionLoopAsksOnceTheLoopEnds)
{
    const std::string setup = "start\ncommand " + std::to_string(ID_TOOL_PEN) +
                              "\nview tap 300 300\ncommand " + std::to_string(ID_TOOL_SELECT) +
                              "\nview drag 20 20 60 50\n";
    ASSERT_EQ(Run(setup + "answer message cancel\nclose\n"), 0) << err.str();
    ASSERT_EQ(Ws()->TakeMessages(), (std::vector<std::string>{"Save changes to Untitled?"}));
    const CRect outside = Selection();

    ASSERT_EQ(Run(setup + "view down 30 30\nview move 40 40\nanswer message cancel\nclose\n"
                          "view move 90 90\nview up 90 90\n"),
              0)
        << err.str();
    EXPECT_EQ(Ws()->TakeMessages(), (std::vector<std::string>{"Save changes to Untitled?"}));
    ASSERT_TRUE(Running());
    EXPECT_EQ(Selection(), outside);
    EXPECT_NE(Doc()->m_picture.ReadPixel(300, 300), kWhite);
}

TEST_F(FrameStays, UnknownKeyNamesAreScriptErrors)
{
    struct Case {
        const char* key;
        bool known;
    };
    const Case cases[] = {{"F1", true},       {"F24", true},   {"Ctrl+Z", true}, {"F0", false},
                          {"F25", false},     {"F1x", false},  {"Bogus", false}, {"Ctrl+Bogus", false},
                          {"Hyper+Z", false}, {"Ctrl+", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Run(std::string("start\nkey ") + c.key + "\n") == 0, c.known) << err.str();
        if (!c.known) {
            EXPECT_NE(err.str().find("unknown key"), std::string::npos) << err.str();
        }
    }
}
