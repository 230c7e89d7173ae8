// The menu additions of the desktop program: where Open starts, Send... and Ctrl+Q.
#include "app/files_fixture.h"

// Drives the whole program with short text scripts and then checks what it left behind: the file
// dialogs it asked for, the messages, the printed state lines and the document. A script queues an
// answer before the step that raises the question, so no dialog waits for a user. Each Run begins
// with its own start line, and the checks after it look at that run alone.
class DesktopMenu : public FilesFixture {};

TEST_F(DesktopMenu, OpenStartsInTheFolderOfThePictureBeingWorkedOn)
{
    TempDir dir;
    WriteSolidBmp(dir.Path("a.bmp"), 4, 4, RGB(0, 0, 0));
    ASSERT_EQ(Run("answer file cancel\nkey Ctrl+O\n"), 0) << err.str();
    ASSERT_EQ(Ws()->FileRequests().size(), 1u);
    EXPECT_EQ(Ws()->FileRequests()[0].initialFolder, "") << "a new picture: the documents folder";

    ASSERT_EQ(Run("answer file cancel\nkey Ctrl+O\n", "start \"" + dir.Path("a.bmp") + "\""), 0) << err.str();
    // One request again, not two: the list holds only the requests of the latest Run.
    ASSERT_EQ(Ws()->FileRequests().size(), 1u);
    EXPECT_EQ(Ws()->FileRequests()[0].initialFolder, dir.Folder());
    EXPECT_EQ(Ws()->FileRequests()[0].fileName, "");
}

TEST_F(DesktopMenu, SendOnTheFileMenuAsksForTheMailAndCtrlQExits)
{
    ASSERT_EQ(Run("menu \"File\" \"Send...\"\nstate\nkey Escape\nkey Ctrl+Q\nstate\n"), 0) << err.str();
    // The first output line is the state printed while the dialog was still up. The second state,
    // after Escape and Ctrl+Q, is the one LastState reads.
    std::string inDialog = out.str().substr(0, out.str().find('\n'));
    EXPECT_EQ(inDialog.find("\"dialog\": null"), std::string::npos) << "the mail dialog is open";
    EXPECT_NE(LastState().find("\"running\": false"), std::string::npos) << LastState();
}

TEST_F(DesktopMenu, ADroppedPictureOpensAfterTheSaveQuestion)
{
    TempDir dir;
    const std::string a = dir.Path("a.bmp");
    WriteSolidBmp(a, 7, 5, RGB(255, 0, 0));
    // `before` sets the scene and queues any answer to the save question; the drop is appended
    // after it, so the answer is ready when the question comes.
    struct Case {
        std::string before;
        bool opened;
    };
    const Case cases[] = {
        {"", true},
        // A changed picture: No opens, Cancel keeps it.
        {"command ID_TOOL_PEN\nview tap 20 20\ncommand ID_TOOL_PEN\nanswer message no\n", true},
        {"command ID_TOOL_PEN\nview tap 20 20\ncommand ID_TOOL_PEN\nanswer message cancel\n", false},
        // A slide show ends.
        {"answer file \"" + dir.Path("a.bmp") + "\"\ncommand ID_FILE_SLIDESHOW\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        ASSERT_EQ(Run(c.before + "drop \"" + a + "\"\n"), 0) << err.str();
        EXPECT_EQ(Doc()->GetPathName() == a, c.opened);
        // The dropped file is 7 pixels wide and a new picture 344, so the width tells which one is
        // shown. Comparing with c.opened checks both outcomes in one line.
        EXPECT_EQ(Doc()->m_picture.Width() == 7, c.opened);
        EXPECT_FALSE(Frame()->m_bSlideShow);
    }
}

TEST_F(DesktopMenu, ADroppedFileThatIsNoPictureSaysSoAndKeepsThePicture)
{
    TempDir dir;
    WriteText(dir.Path("notes.txt"), "hello");
    ASSERT_EQ(Run("drop \"" + dir.Path("notes.txt") + "\"\n"), 0) << err.str();
    EXPECT_FALSE(Messages().empty());
    EXPECT_EQ(Doc()->GetPathName(), "");
    // 344 is the width of the new picture made at start, so the text file replaced nothing.
    EXPECT_EQ(Doc()->m_picture.Width(), 344);
}

// A picture handed over while a dialog or a drag holds the window is kept, the latest of
// several, and opens once it ends; nothing opens under it.
TEST_F(DesktopMenu, APictureDroppedUnderADialogOrADragOpensWhenItEnds)
{
    TempDir dir;
    const std::string a = dir.Path("a.bmp"), b = dir.Path("b.bmp");
    WriteSolidBmp(a, 7, 5, RGB(255, 0, 0));
    WriteSolidBmp(b, 9, 3, RGB(0, 0, 255));
    auto drop = [](const std::string& path) { return "drop \"" + path + "\"\n"; };
    // Each script prints a state while the dialog or drag still holds the window, then ends it.
    // With two drops, a then b, the expected path is b.
    struct Case {
        const char* what;
        std::string script;
        std::string opened;
    };
    const Case cases[] = {
        {"the mail dialog", "menu \"File\" \"Send...\"\n" + drop(a) + "state\nkey Escape\n", a},
        {"two drops under the dialog",
         "menu \"File\" \"Send...\"\n" + drop(a) + drop(b) + "state\nkey Escape\n", b},
        {"a selection drag",
         CommandLine(ID_TOOL_SELECT) + "view down 10 10\nview move 30 30\n" + drop(a) +
             "state\nview up 30 30\n",
         a},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Run(c.script + "state\n"), 0) << err.str();
        // Only the first state line is cut out, since later ones already show the opened picture's
        // path.
        const std::string under = out.str().substr(0, out.str().find('\n'));
        EXPECT_NE(under.find("\"path\": \"\""), std::string::npos) << "nothing opens under it: " << under;
        EXPECT_EQ(Doc()->GetPathName(), c.opened);
        EXPECT_TRUE(Messages().empty());
    }
}
