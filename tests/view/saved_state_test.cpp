// The saved picture is a state of the history: undoing or redoing back to it makes the
// picture unmodified, leaving it marks it modified, and a save keeps the steps before it.
#include <sstream>

#include "view/selection_fixture.h"

class SavedState : public SelectionFixture {
protected:
    // The `modified` and `canUndo` of each state line, in order.
    std::vector<std::pair<bool, bool>> Marks() const
    {
        std::vector<std::pair<bool, bool>> marks;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line[0] == '{')
                marks.emplace_back(line.find("\"modified\": true") != std::string::npos,
                                   line.find("\"canUndo\": true") != std::string::npos);
        return marks;
    }
};

TEST_F(SavedState, UndoAndRedoThroughTheSaveFollowTheSavedPicture)
{
    const std::string saved = Path("saved.bmp");
    const std::string script =
        "start\n" + CommandLine(ID_TOOL_PEN) + "view drag 10 10 60 40\nview drag 10 50 60 80\n" +
        "answer file " + saved + "\n" + CommandLine(ID_FILE_SAVE_AS) + "state\n" + CommandLine(ID_EDIT_UNDO) +
        "state\n" + CommandLine(ID_EDIT_REDO) + "state\n" + CommandLine(ID_EDIT_UNDO) +
        CommandLine(ID_EDIT_UNDO) + "state\n" + CommandLine(ID_EDIT_REDO) + CommandLine(ID_EDIT_REDO) +
        "view drag 70 10 90 90\n" + CommandLine(ID_EDIT_UNDO) + "state\n";
    ASSERT_EQ(Run(script), 0) << err.str();
    const std::vector<std::pair<bool, bool>> expected{
        {false, true}, // saved, the strokes before still undoable
        {true, true},  // undone past the save
        {false, true}, // redone back to it
        {true, false}, // the new picture, before any stroke: not what the file holds
        {false, true}, // a stroke after the save and its Undo: the saved picture again
    };
    EXPECT_EQ(Marks(), expected);
    // At the end the picture is the saved one: closing asks nothing (no answer queued).
    ASSERT_EQ(Run(script + "close\nstate\n"), 0) << err.str();
}

// The Edit menu's Undo and Redo and the command bar's undo button follow the history.
TEST_F(SavedState, UndoAndRedoAreEnabledWhileThereIsAStepToTake)
{
    ASSERT_EQ(Run("start\nstate\n" + CommandLine(ID_TOOL_PEN) + "view drag 10 10 60 40\nstate\n" +
                  CommandLine(ID_EDIT_UNDO) + "state\n" + CommandLine(ID_EDIT_REDO) + "state\n"),
              0)
        << err.str();
    const std::string undo = "\"" + std::to_string(ID_EDIT_UNDO) + "\": ";
    const std::string redo = "\"" + std::to_string(ID_EDIT_REDO) + "\": ";
    std::vector<std::pair<bool, bool>> seen;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] != '{')
            continue;
        const std::string enabled = line.substr(line.find("\"enabled\""));
        auto on = [&](const std::string& key) {
            return enabled.compare(enabled.find(key) + key.size(), 4, "true") == 0;
        };
        seen.emplace_back(on(undo), on(redo));
    }
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{
                        {false, false}, {true, false}, {false, true}, {true, false}}));
    // The command bar's button shows the same as the menu item.
    EXPECT_TRUE(Frame()->m_wndCommandBar.IsButtonEnabled(ID_EDIT_UNDO));
}

// Ctrl+Z in the middle of a stroke takes back what was drawn so far; the rest of the
// stroke is a change of its own, and the picture is marked as changed again.
TEST_F(SavedState, AStrokeGoingOnAfterAnUndoInItsMiddleIsAChangeOfItsOwn)
{
    ASSERT_EQ(Run("start\n" + CommandLine(ID_TOOL_PEN) + "view down 10 10\nview move 20 10\n" +
                  CommandLine(ID_EDIT_UNDO) + "view move 30 20\nview up 30 20\n"),
              0)
        << err.str();
    EXPECT_EQ(Pixel(15, 10), kWhite) << "the part before the Undo is gone";
    EXPECT_NE(Pixel(30, 20), kWhite);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Doc()->m_history.UndoCount(), 1u);
    Doc()->OnEditUndo();
    EXPECT_EQ(Pixel(30, 20), kWhite);
    EXPECT_FALSE(Doc()->IsModified());
}
