// Settings that stay from one run to the next: written at exit, read at start, a
// damaged file ignored, `--reset`, and the runner's defaults without a `settings` line.
#include <filesystem>
#include <fstream>

#include "app/settings_file.h"
#include "support/picture.h"
#include "support/script_fixture.h"
#include "support/script_lines.h"

namespace {

// A file that is missing or cannot be opened reads as an empty string, because the iterators meet
// the end at once. A wrong path therefore shows up as a failed comparison, not as an exception.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An output stream does not create folders, so the parent path is made first; one that exists
// already is no error. The old content is replaced, and the temporary stream closes at the end of
// its statement, so a following Run finds the whole text on disk.
void WriteText(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

// Each test joins Line() with the rest of a script, runs it, and then looks at the frame or at the
// file under Path(). Line() has to come before `start`, and a script that should write the file
// has to end with `quit`. Several runs in one test share the file, which is how a restart is
// played through.
class Settings : public ScriptFixture {
protected:
    std::string Path() const { return File("config/daubery/settings"); }
    std::string Line() const { return "settings " + Path() + "\n"; }

    // Runs `script` with the settings file, keeping what the program writes on stderr.
    int RunCapturing(const std::string& script, std::string& stderrText)
    {
        // The capture must be closed by GetCapturedStderr before another one is opened, since
        // googletest allows one at a time. Nothing between the two calls may return early, so the
        // status is kept and checked by the caller.
        testing::internal::CaptureStderr();
        const int status = Run(script);
        stderrText = testing::internal::GetCapturedStderr();
        return status;
    }

    // Needs a Run that has started the program. The checks are EXPECT, not ASSERT, so one run
    // reports all the values that differ.
    void ExpectDefaults()
    {
        CMainFrame* f = Frame();
        EXPECT_EQ(f->m_nCurrentTool, static_cast<int>(ID_TOOL_BRUSH));
        EXPECT_EQ(f->m_nEraserSize, 2);
        EXPECT_EQ(f->m_nFillTolerance, 0);
        EXPECT_EQ(f->m_crFore, RGB(0, 0, 0));
        EXPECT_EQ(f->m_bToolBoxVisible, 1);
        EXPECT_EQ(f->m_bPaletteBoxVisible, 1);
    }
};

TEST_F(Settings, SurviveARestart)
{
    // Slot 5 of the palette, the eraser's largest size, the air brush's middle spray,
    // the rectangle filled, the tolerance 25 %, then the fill tool, the palette hidden.
    const std::string choose = "command ID_TOOL_ERASER\n"
                               "command ID_TOOL_FILL\n" +
                               CommandLine(ID_COLOR_FIRST + 5) + "command ID_TOGGLE_PALETTE\nquit\n";
    ASSERT_EQ(Run(Line() + "start\n" + choose), 0) << err.str();
    ASSERT_TRUE(std::filesystem::exists(Path()));
    // The options are set directly: the palette taps have their own tests.
    std::string text = ReadText(Path());
    // Each pair replaces a whole key=value text, and the left side is the value of a setting the
    // script did not touch. The loop thus also checks what the program wrote for those settings
    // before it changes them.
    for (auto [from, to] : {std::pair<std::string, std::string>{"eraserSize=2", "eraserSize=4"},
                            {"airSize=0", "airSize=1"},
                            {"rectFill=0", "rectFill=1"},
                            {"fillTolerance=0", "fillTolerance=25"},
                            {"font.height=13", "font.height=20"},
                            {"window.width=480", "window.width=460"}}) {
        // Must stop the test here: replace() with npos as its position would throw.
        ASSERT_NE(text.find(from), std::string::npos) << from;
        text.replace(text.find(from), from.size(), to);
    }
    WriteText(Path(), text);

    // The script stops after `start`, so the checks below see the values as they were loaded.
    ASSERT_EQ(Run(Line() + "start\n"), 0) << err.str();
    CMainFrame* f = Frame();
    EXPECT_EQ(f->m_nCurrentTool, static_cast<int>(ID_TOOL_FILL));
    EXPECT_EQ(f->m_nLastDrawTool, static_cast<int>(ID_TOOL_FILL));
    EXPECT_EQ(f->m_nEraserSize, 4);
    EXPECT_EQ(f->m_nAirSize, 1);
    EXPECT_EQ(f->m_nRectFill, 1);
    EXPECT_EQ(f->m_nFillTolerance, 25);
    EXPECT_EQ(f->m_wndColorBar.m_nColorIndex, 5);
    // Compared with the colour the bar gives for slot 5, not with a fixed RGB value, so the check
    // holds for whatever colour that slot has.
    EXPECT_EQ(f->m_crFore, f->m_wndColorBar.ColorOf(ID_COLOR_FIRST + 5));
    EXPECT_EQ(f->m_bPaletteBoxVisible, 0);
    EXPECT_EQ(f->m_bToolBoxVisible, 1);
    LOGFONT lf{};
    ASSERT_TRUE(View()->m_font.GetLogFont(&lf));
    EXPECT_EQ(lf.lfHeight, 20);
    CRect client;
    f->GetClientRect(&client);
    EXPECT_EQ(client.Width(), 460);
    // No temporary file is left beside the settings.
    ASSERT_EQ(Run(Line() + "start\nquit\n"), 0) << err.str();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(Path()).parent_path()))
        names.push_back(entry.path().filename().string());
    // The whole listing is compared, so one extra name of any kind in the folder fails the test.
    EXPECT_EQ(names, std::vector<std::string>{"settings"});
}

TEST_F(Settings, ADamagedFileIsIgnoredWithANote)
{
    const std::string good = "# Daubery settings 1\ntool=32778\nfillTolerance=10\n";
    // Most cases put a valid tool line ahead of one bad line. ExpectDefaults wants the brush, so
    // applying tool=32778 before the bad line is met would fail: a file counts as a whole or not
    // at all. The tolerance 7 is refused although 10 and 25 are accepted, and the 40-letter face
    // name is longer than the 32 characters a LOGFONT has room for.
    const std::string cases[] = {
        "garbage\n",
        "",
        "# Daubery settings 1\ntool=32778\nnot a setting\n",
        "# Daubery settings 1\ntool=12345\n",
        "# Daubery settings 1\ntool=32778\nfillTolerance=7\n",
        "# Daubery settings 1\ntool=32778\nfore=#GG0000\n",
        "# Daubery settings 1\ntool=32778\ncolorIndex=28\n",
        "# Daubery settings 1\ntool=32778\nzoom=3\n",
        "# Daubery settings 1\ntool=32778\nwindow.maximized=yes\n",
        "# Daubery settings 1\ntool=32778\nfont.face=" + std::string(40, 'x') + "\n",
    };
    for (const std::string& damaged : cases) {
        SCOPED_TRACE(damaged);
        WriteText(Path(), damaged);
        std::string note;
        ASSERT_EQ(RunCapturing(Line() + "start\n", note), 0) << err.str();
        ExpectDefaults();
        EXPECT_NE(note.find("settings"), std::string::npos) << "a note on standard error";
        // Leaving writes sound settings over it.
        ASSERT_EQ(RunCapturing(Line() + "start\nquit\n", note), 0);
        // rfind with position 0 can match only at the very start, so the result 0 means that the
        // text begins with the header line.
        EXPECT_EQ(ReadText(Path()).rfind("# Daubery settings 1\n", 0), 0u);
    }
    // The counterpart to the loop: this file names just two settings and still loads without a
    // note, so a key that is absent is not damage.
    WriteText(Path(), good);
    std::string note;
    ASSERT_EQ(RunCapturing(Line() + "start\n", note), 0) << err.str();
    EXPECT_EQ(note, "");
    EXPECT_EQ(Frame()->m_nCurrentTool, static_cast<int>(ID_TOOL_FILL));
    EXPECT_EQ(Frame()->m_nFillTolerance, 10);
}

TEST_F(Settings, ResetAndTheRunnerWithoutASettingsLineStartFromTheDefaults)
{
    const std::string saved = "# Daubery settings 1\ntool=32778\neraserSize=4\ntoolBoxVisible=0\n";
    // The user's own file, which a script must not read.
    WriteText(Home() + "/.config/daubery/settings", saved);
    ASSERT_EQ(Run("start\nquit\n"), 0) << err.str();
    // The run ended with `quit`, the moment at which settings are written, so unchanged text here
    // means the exit left this file alone.
    EXPECT_EQ(ReadText(Home() + "/.config/daubery/settings"), saved) << "nor write";

    WriteText(Path(), saved);
    ASSERT_EQ(Run(Line() + "start --reset\n"), 0) << err.str();
    ExpectDefaults();
    // The `--reset` run had no `quit`, so the file still holds the saved values. Getting 4 and 0
    // back shows that the option passes over the file for that start and does not delete it.
    ASSERT_EQ(Run(Line() + "start\n"), 0) << err.str();
    EXPECT_EQ(Frame()->m_nEraserSize, 4);
    EXPECT_EQ(Frame()->m_bToolBoxVisible, 0);

    EXPECT_NE(Run("start\n" + Line()), 0) << "a settings line after start is an error";
}

TEST_F(Settings, AKeptWindowSizeStillFitsASmallerScreen)
{
    // Larger than the 800 by 600 screen in both directions, so both sides have to be cut down.
    WriteText(Path(), "# Daubery settings 1\nwindow.width=3000\nwindow.height=2000\n");
    ASSERT_EQ(Run(Line() + "screen 800 600\nstart\n"), 0) << err.str();
    CRect client;
    Frame()->GetClientRect(&client);
    EXPECT_EQ(client.Width(), 800);
    EXPECT_EQ(client.Height(), 600);
    // Fits the same screen and must come back unchanged. Without this half, a start that simply
    // filled the screen would pass too.
    WriteText(Path(), "# Daubery settings 1\nwindow.width=500\nwindow.height=400\n");
    ASSERT_EQ(Run(Line() + "screen 800 600\nstart\n"), 0) << err.str();
    Frame()->GetClientRect(&client);
    EXPECT_EQ(client.Width(), 500);
    EXPECT_EQ(client.Height(), 400);
}

TEST_F(Settings, AViewCloserThanTheZoomToolsChoicesLeavesASoundFile)
{
    std::string note;
    // Leaves a file written at zoom 8. The next run reads it, and its empty note is the proof that
    // the stored value was one the reader accepts.
    ASSERT_EQ(RunCapturing(Line() + "start\nzoom 8\nquit\n", note), 0) << err.str();
    ASSERT_EQ(RunCapturing(Line() + "start\nzoom 2\nquit\n", note), 0) << err.str();
    // RunCapturing replaces the note on each call, so this speaks of the second run only, the one
    // that read the file left at zoom 8.
    EXPECT_EQ(note, "");
    ASSERT_EQ(RunCapturing(Line() + "start\n", note), 0) << err.str();
    EXPECT_EQ(note, "");
    EXPECT_EQ(Frame()->ViewZoom(), 2);
}

TEST(SettingsFile, ConfigFolderFollowsTheBaseDirectoryRules)
{
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned. After this, oldConfig
    // serves only to tell whether the variable was set.
    const std::string keep = oldConfig ? oldConfig : "";
    setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    EXPECT_EQ(ConfigFolder(), "/somewhere/config/daubery");
    setenv("XDG_CONFIG_HOME", "relative/config", 1);
    // A relative path is ignored and the folder under HOME is used instead, so the test needs HOME
    // to be set.
    EXPECT_EQ(ConfigFolder(), std::string(std::getenv("HOME")) + "/.config/daubery");
    // An unset variable and an empty one both leave `keep` empty, so the pointer decides which of
    // the two is restored. The checks above are EXPECT, so a failure still reaches this point and
    // the environment does not leak into later tests.
    if (oldConfig)
        setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST_F(Settings, OpenSaveAsAndSlideShowStartWhereTheyLastChoseAFile)
{
    // One folder for each dialog, so that a folder remembered for the wrong one shows.
    for (const char* folder : {"one", "two", "three"})
        std::filesystem::create_directories(File(folder));
    ASSERT_TRUE(WriteBmp24(File("one/a.bmp"), 2, 2, Solid(RGB(255, 255, 255))));
    ASSERT_TRUE(WriteBmp24(File("three/c.bmp"), 2, 2, Solid(RGB(255, 255, 255))));
    // The slide show chooses in "three", Open in "one" and Save As in "two". The second run asks
    // in another order, so a single folder shared by the dialogs could not satisfy all the checks.
    ASSERT_EQ(Run(Line() + "start\nanswer file " + File("three/c.bmp") +
                  "\ncommand ID_FILE_SLIDESHOW\nkey Escape\nanswer file " + File("one/a.bmp") +
                  "\ncommand ID_FILE_OPEN\ncommand ID_FILE_NEW\nanswer file " + File("two/b.bmp") +
                  "\ncommand ID_FILE_SAVE_AS\nquit\n"),
              0)
        << err.str();
    ASSERT_EQ(Run(Line() + "start\nanswer file cancel\ncommand ID_FILE_OPEN\nanswer file cancel\ncommand "
                           "ID_FILE_SAVE_AS\nanswer file cancel\ncommand ID_FILE_SLIDESHOW\n"),
              0)
        << err.str();
    const auto& requests = Ws()->FileRequests();
    // Three, although six dialogs were answered over both runs: the list holds the requests of the
    // latest Run alone.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].initialFolder, File("one"));
    // Save As carries its folder in the proposed file name, so only the start is compared. The
    // added slash keeps a folder whose name merely begins with "two" from matching.
    EXPECT_EQ(requests[1].fileName.rfind(File("two") + "/", 0), 0u) << requests[1].fileName;
    EXPECT_EQ(requests[2].initialFolder, File("three"));
    // Without a settings file each starts as before.
    ASSERT_EQ(Run("start\nanswer file cancel\ncommand ID_FILE_OPEN\n"), 0) << err.str();
    EXPECT_EQ(Ws()->FileRequests().back().initialFolder, "");
}

} // namespace
