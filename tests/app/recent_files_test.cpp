// Recent files in the File menu: newest first, eight at most, kept across a restart
// beside the settings, a missing one said and dropped, Clear Recent.
#include <filesystem>
#include <fstream>

#include "app/daubery_app.h"
#include "support/picture.h"
#include "support/script_fixture.h"

namespace {

// Drives the recent list in the File menu through whole script runs, then reads the menu model the
// last run left. A typical test makes small bitmaps, opens them in one run that ends with quit,
// and looks at the menu after another start. Between those runs the list survives only on disk
// beside the settings file that Line() names, so a script that is to keep or see it begins with
// that line. Tail() cuts the menu down to the part under test.
class RecentFiles : public ScriptFixture {
protected:
    std::string Line() const { return "settings " + File("config/daubery/settings") + "\n"; }

    // A small picture file to open.
    std::string Picture(const std::string& name)
    {
        const std::string path = File(name);
        EXPECT_TRUE(WriteBmp24(path, 2, 2, Solid(RGB(255, 255, 255))));
        return path;
    }

    // File is picked by its position, so it has to stay the first menu in the model.
    const MenuItem& FileMenu() const { return Frame()->MenuModel().front(); }
    // The File menu's texts from the first recent file on.
    std::vector<std::string> Tail() const
    {
        std::vector<std::string> texts;
        bool on = false;
        for (const MenuItem& item : FileMenu().items) {
            // Once a recent item is met `on` stays set, so Clear Recent, the separator and Exit
            // are kept too. With no recent item the result is empty, although Exit is still in the
            // menu.
            on = on || (item.id >= ID_FILE_MRU_FIRST && item.id <= ID_FILE_MRU_LAST);
            if (on)
                texts.push_back(item.text);
        }
        return texts;
    }
};

TEST_F(RecentFiles, NewestFirstEightAtMostAboveExitAndKeptAcrossARestart)
{
    std::string opens;
    for (int k = 0; k < 10; ++k)
        opens += "drop " + Picture("p" + std::to_string(k) + ".bmp") + "\n";
    // Opening one again brings it to the top; Save As adds the new name.
    opens +=
        "drop " + File("p3.bmp") + "\nanswer file " + File("saved.bmp") + "\ncommand ID_FILE_SAVE_AS\nquit\n";
    ASSERT_EQ(Run(Line() + "start\n" + opens), 0) << err.str();

    ASSERT_EQ(Run(Line() + "start\n"), 0) << err.str();
    // The ten drops leave p9 down to p2. Opening p3 again moves it to the top without a second
    // entry, and saved.bmp then pushes p2 out as the ninth.
    const std::vector<std::string> expect = {"1 saved.bmp",  "2 p3.bmp", "3 p9.bmp", "4 p8.bmp",
                                             "5 p7.bmp",     "6 p6.bmp", "7 p5.bmp", "8 p4.bmp",
                                             "Clear Recent", "",         "Exit"};
    EXPECT_EQ(Tail(), expect);
    for (const MenuItem& item : FileMenu().items)
        if (item.id >= ID_FILE_MRU_FIRST && item.id <= ID_FILE_MRU_LAST) {
            EXPECT_EQ(item.mnemonic, item.text[0]);
            // Skipping two characters drops the digit and the space, which works because the
            // numbers stop at 8. The rest is the bare name, while the tooltip holds the full path.
            EXPECT_EQ(item.toolTip, File(item.text.substr(2)));
        }
    // The second one opens as File Open would.
    ASSERT_EQ(Run(Line() + "start\nmenu \"File\" \"2 p3.bmp\"\nstate\n"), 0) << err.str();
    EXPECT_EQ(Doc()->GetPathName(), File("p3.bmp"));
    EXPECT_EQ(Tail().front(), "1 p3.bmp");
}

TEST_F(RecentFiles, AMissingFileIsSaidAndDroppedAndClearRecentEmptiesTheList)
{
    const std::string a = Picture("a.bmp"), b = Picture("b.bmp");
    ASSERT_EQ(Run(Line() + "start\ndrop " + a + "\ndrop " + b + "\nquit\n"), 0) << err.str();
    // Removed between two runs, so the kept list still names it at the next start.
    std::filesystem::remove(a);
    ASSERT_EQ(Run(Line() + "start\nmenu \"File\" \"2 a.bmp\"\nstate\n"), 0) << err.str();
    EXPECT_NE(LastState().find("Cannot open a.bmp: it no longer exists."), std::string::npos) << LastState();
    EXPECT_EQ(Tail(), (std::vector<std::string>{"1 b.bmp", "Clear Recent", "", "Exit"}));
    ASSERT_EQ(Run(Line() + "start\nmenu \"File\" \"Clear Recent\"\nquit\n"), 0) << err.str();
    ASSERT_EQ(Run(Line() + "start\n"), 0) << err.str();
    EXPECT_EQ(Tail(), std::vector<std::string>{});
    EXPECT_EQ(FileMenu().items.back().text, "Exit");
    const std::vector<MenuItem>& items = FileMenu().items;
    // An empty text is a separator. With the list gone, the separators around it must not end up
    // side by side.
    for (std::size_t i = 1; i < items.size(); ++i)
        EXPECT_FALSE(items[i].text.empty() && items[i - 1].text.empty()) << "two separators at " << i;
}

TEST_F(RecentFiles, TheRunnerWithoutASettingsLineKeepsNone)
{
    const std::string a = Picture("a.bmp");
    // A list with an entry is planted in the home folder, so a runner that read it without a
    // settings line would show a.bmp.
    const std::string user = Home() + "/.config/daubery/recent";
    std::filesystem::create_directories(Home() + "/.config/daubery");
    std::ofstream(user) << "# Daubery recent files 1\n" << a << "\n";
    ASSERT_EQ(Run("start\n"), 0) << err.str();
    EXPECT_EQ(Tail(), std::vector<std::string>{});
    // The other direction: a file opened in one run must not turn up in the next.
    ASSERT_EQ(Run("start\ndrop " + Picture("b.bmp") + "\nquit\n"), 0) << err.str();
    ASSERT_EQ(Run("start\n"), 0) << err.str();
    EXPECT_EQ(Tail(), std::vector<std::string>{});
    EXPECT_FALSE(std::filesystem::exists(Home() + "/.local/share/recently-used.xbel"));
}

} // namespace
