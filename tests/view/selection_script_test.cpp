// Script lines whose first event starts a tracker's own loop: the line's remaining
// events go to that loop before any later line.
#include "support/script_fixture.h"

class SelectionScript : public ScriptFixture {};

TEST_F(SelectionScript, DragOnTheFrameMovesThePieceInOneLine)
{
    ASSERT_EQ(Run("start\n" + CommandLine(ID_TOOL_PEN) + "view tap 15 15\n" + CommandLine(ID_TOOL_SELECT) +
                  "view drag 10 10 30 30\n"
                  "view drag 20 20 60 60\nstate\n"),
              0)
        << err.str();
    EXPECT_EQ(Pixel(55, 55), RGB(0, 0, 0)) << "the piece moved by the drag";
    EXPECT_EQ(Pixel(15, 15), RGB(255, 255, 255)) << "a hole of the background colour";
    EXPECT_NE(LastState().find("\"selection\": [50, 50, 70, 70]"), std::string::npos) << LastState();
}

TEST_F(SelectionScript, TapOnTheFrameChangesNothing)
{
    ASSERT_EQ(Run("start\n" + CommandLine(ID_TOOL_PEN) + "view tap 15 15\n" + CommandLine(ID_TOOL_SELECT) +
                  "view drag 10 10 30 30\nview tap 20 20\nstate\n"),
              0)
        << err.str();
    EXPECT_EQ(Pixel(15, 15), RGB(0, 0, 0));
    EXPECT_NE(LastState().find("\"selection\": [10, 10, 30, 30]"), std::string::npos) << LastState();
}
