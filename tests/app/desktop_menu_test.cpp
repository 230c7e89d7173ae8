// The menu additions of the desktop program: where Open starts, Send... and Ctrl+Q.
#include "app/files_fixture.h"

class DesktopMenu : public FilesFixture {};

TEST_F(DesktopMenu, OpenStartsInTheFolderOfThePictureBeingWorkedOn)
{
    TempDir dir;
    WriteSolidBmp(dir.Path("a.bmp"), 4, 4, RGB(0, 0, 0));
    ASSERT_EQ(Run("answer file cancel\nkey Ctrl+O\n"), 0) << err.str();
    ASSERT_EQ(Ws()->FileRequests().size(), 1u);
    EXPECT_EQ(Ws()->FileRequests()[0].initialFolder, "") << "a new picture: the documents folder";

    ASSERT_EQ(Run("answer file cancel\nkey Ctrl+O\n", "start \"" + dir.Path("a.bmp") + "\""), 0) << err.str();
    ASSERT_EQ(Ws()->FileRequests().size(), 1u);
    EXPECT_EQ(Ws()->FileRequests()[0].initialFolder, dir.Folder());
    EXPECT_EQ(Ws()->FileRequests()[0].fileName, "");
}

TEST_F(DesktopMenu, SendOnTheFileMenuAsksForTheMailAndCtrlQExits)
{
    ASSERT_EQ(Run("menu \"File\" \"Send...\"\nstate\nkey Escape\nkey Ctrl+Q\nstate\n"), 0) << err.str();
    std::string inDialog = out.str().substr(0, out.str().find('\n'));
    EXPECT_EQ(inDialog.find("\"dialog\": null"), std::string::npos) << "the mail dialog is open";
    EXPECT_NE(LastState().find("\"running\": false"), std::string::npos) << LastState();
}
