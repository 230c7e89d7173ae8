// Opening and saving through the whole program: the file dialogs and what they
// propose, the save question, the silent saving of an untouched-by-commands picture,
// the open and save edge cases, and files left intact by failed saves.
#include "app/files_fixture.h"

#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/framework/file_dialog.h"

namespace {
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kRed = RGB(255, 0, 0);

// Pen chosen before any change (so the silent saving stays on), then a dot at (20, 20).
const std::string kDraw = CommandLine(ID_TOOL_PEN) + "view tap 20 20\n";
// Any command after the change turns the silent saving off.
const std::string kCommandAfterChange = CommandLine(ID_TOOL_PEN);

std::string AnswerFile(const std::string& path)
{
    return "answer file \"" + path + "\"\n";
}

std::string OpenFile(const std::string& path)
{
    return AnswerFile(path) + CommandLine(ID_FILE_OPEN);
}

COLORREF BmpPixel(const std::string& path, int x, int y)
{
    CDIBSectionLiteEx dib;
    if (!dib.LoadBmp(path))
        return PIXEL_OUTSIDE;
    return dib.ReadPixel(x, y);
}

bool StartsWith(const std::vector<unsigned char>& bytes, const std::string& magic)
{
    return bytes.size() >= magic.size() &&
           std::equal(magic.begin(), magic.end(), bytes.begin(),
                      [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; });
}
} // namespace

class Files : public FilesFixture {};

TEST_F(Files, SavingANewPictureAfterACommandAsksWithUntitledBmp)
{
    const std::string target = File("a.bmp");
    ASSERT_EQ(Run(kDraw + kCommandAfterChange + AnswerFile(target) + CommandLine(ID_FILE_SAVE)), 0)
        << err.str();

    ASSERT_EQ(Ws()->FileRequests().size(), 1u);
    const FileDialogRequest& req = Ws()->FileRequests()[0];
    EXPECT_FALSE(req.open);
    EXPECT_EQ(req.title, "Save As");
    EXPECT_EQ(req.fileName, "Untitled.BMP");
    EXPECT_EQ(req.filterIndex, 1);
    EXPECT_EQ(req.defaultExt, "BMP");
    EXPECT_TRUE(req.overwritePrompt);
    const std::vector<std::pair<std::string, std::string>> filters = {{"BMP File (*.BMP)", "*.BMP"},
                                                                      {"JPG File (*.JPG)", "*.JPG"},
                                                                      {"PNG File (*.PNG)", "*.PNG"},
                                                                      {"All files (*.*)", "*.*"}};
    EXPECT_EQ(req.filters, filters);

    EXPECT_EQ(BmpPixel(target, 20, 20), kBlack);
    EXPECT_EQ(Doc()->GetPathName(), target);
    EXPECT_EQ(Doc()->GetTitle(), "a.bmp");
    EXPECT_EQ(Caption(), "a.bmp");
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(Files, OpenDialogStartsEmpty)
{
    ASSERT_EQ(Run("answer file cancel\n" + CommandLine(ID_FILE_OPEN)), 0) << err.str();
    ASSERT_EQ(Ws()->FileRequests().size(), 1u);
    const FileDialogRequest& req = Ws()->FileRequests()[0];
    EXPECT_TRUE(req.open);
    EXPECT_EQ(req.title, "Open");
    EXPECT_EQ(req.fileName, "");
    EXPECT_EQ(req.defaultExt, "");
    EXPECT_TRUE(req.fileMustExist);
    EXPECT_FALSE(Doc()->m_picture.IsEmpty());
}

// Save As on a picture with a path proposes that path and preselects its type, in
// any letter case; Cancel changes nothing and shows no second dialog.
TEST_F(Files, SaveAsOfAnOpenedPictureProposesItsPath)
{
    struct Case {
        std::string name, source;
        int filter;
        std::string defaultExt;
    } cases[] = {
        {"a.jpg", TestData("jpeg/testorig.jpg"), 2, "jpg"},
        {"x.png", TestData("pngsuite/basn2c08.png"), 3, "png"},
        {"c.Bmp", "", 1, "Bmp"},
        {"Фото.JpG", TestData("jpeg/testorig.jpg"), 2, "JpG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = File(c.name);
        if (c.source.empty())
            WriteSolidBmp(path, 8, 6, kRed);
        else
            std::filesystem::copy_file(c.source, path, std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(Run(OpenFile(path) + "answer file cancel\n" + CommandLine(ID_FILE_SAVE_AS)), 0)
            << err.str();
        ASSERT_EQ(Ws()->FileRequests().size(), 2u);
        const FileDialogRequest& req = Ws()->FileRequests()[1];
        EXPECT_FALSE(req.open);
        EXPECT_EQ(req.title, "Save As");
        EXPECT_EQ(req.fileName, path);
        EXPECT_EQ(req.filterIndex, c.filter);
        EXPECT_EQ(req.defaultExt, c.defaultExt);
        EXPECT_EQ(Doc()->GetPathName(), path);
        EXPECT_EQ(Doc()->GetTitle(), c.name);
        EXPECT_FALSE(Doc()->IsModified());
    }
    EXPECT_EQ(files.Entries(), (std::vector<std::string>{"a.jpg", "c.Bmp", "x.png", "Фото.JpG"}));
}

TEST_F(Files, SaveAsWithANewNameSavesThereWithoutASecondDialog)
{
    const std::string source = File("a.jpg");
    std::filesystem::copy_file(TestData("jpeg/testorig.jpg"), source);
    const auto before = ReadBytes(source);
    const std::string target = File("b.png");
    ASSERT_EQ(Run(OpenFile(source) + AnswerFile(target) + CommandLine(ID_FILE_SAVE_AS)), 0) << err.str();

    EXPECT_EQ(Ws()->FileRequests().size(), 2u);
    EXPECT_TRUE(StartsWith(ReadBytes(target), "\x89PNG"));
    EXPECT_EQ(ReadBytes(source), before);
    EXPECT_EQ(Doc()->GetPathName(), target);
    EXPECT_EQ(Doc()->GetTitle(), "b.png");
    EXPECT_EQ(Caption(), "b.png");
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_TRUE(Messages().empty());
}

// Long paths are proposed whole: a cut name would name another file.
TEST_F(Files, SaveAsProposesAPathLongerThanTheOldBuffer)
{
    std::string folder = File(std::string(120, 'd'));
    folder += "/" + std::string(120, 'e');
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/picture.bmp";
    ASSERT_GT(path.size(), 260u);
    WriteSolidBmp(path, 4, 4, kRed);
    ASSERT_EQ(Run(OpenFile(path) + "answer file cancel\n" + CommandLine(ID_FILE_SAVE_AS)), 0) << err.str();
    ASSERT_EQ(Ws()->FileRequests().size(), 2u);
    EXPECT_EQ(Ws()->FileRequests()[1].fileName, path);
}

TEST_F(Files, ExitAfterDrawingAsksAndFollowsTheAnswer)
{
    const std::string target = File("out.bmp");
    struct Case {
        const char* what;
        std::string answers;
        bool running;
        bool saved;
    } cases[] = {
        {"cancel", "answer message cancel\n", true, false},
        {"no", "answer message no\n", false, false},
        {"yes, then a name", "answer message yes\n" + AnswerFile(target), false, true},
        {"yes, then cancel in the dialog", "answer message yes\nanswer file cancel\n", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(target);
        ASSERT_EQ(Run(kDraw + c.answers + "quit\n"), 0) << err.str();
        EXPECT_EQ(Messages(), (std::vector<std::string>{"Save changes to Untitled?"}));
        EXPECT_EQ(Running(), c.running);
        EXPECT_EQ(std::filesystem::exists(target), c.saved);
        if (c.saved) {
            EXPECT_EQ(BmpPixel(target, 20, 20), kBlack);
        }
        EXPECT_FALSE(std::filesystem::exists(Documents()));
    }
}

TEST_F(Files, TheSaveQuestionNamesTheFile)
{
    const std::string path = File("a.bmp");
    WriteSolidBmp(path, 30, 30, kRed);
    ASSERT_EQ(Run(OpenFile(path) + kDraw + "answer message cancel\nquit\n"), 0) << err.str();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Save changes to a.bmp?"}));
    EXPECT_TRUE(Running());
    EXPECT_EQ(BmpPixel(path, 20, 20), kRed);
}

TEST_F(Files, NewAndOpenAskBeforeReplacingAChangedPicture)
{
    const std::string path = File("a.bmp");
    WriteSolidBmp(path, 30, 30, kRed);
    ASSERT_EQ(Run(kDraw + "answer message cancel\n" + CommandLine(ID_FILE_NEW) + AnswerFile(path) +
                  "answer message cancel\n" + CommandLine(ID_FILE_OPEN)),
              0)
        << err.str();
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"Save changes to Untitled?", "Save changes to Untitled?"}));
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Doc()->m_picture.ReadPixel(20, 20), kBlack);
    EXPECT_EQ(Doc()->GetPathName(), "");
}

TEST_F(Files, FileNewGivesAnUntitledWhitePicture)
{
    const std::string path = File("a.bmp");
    WriteSolidBmp(path, 30, 30, kRed);
    ASSERT_EQ(Run(OpenFile(path) + CommandLine(ID_FILE_NEW)), 0) << err.str();
    EXPECT_EQ(Doc()->GetPathName(), "");
    EXPECT_EQ(Doc()->GetTitle(), "Untitled");
    EXPECT_EQ(Caption(), "Daubery WM 5.0");
    EXPECT_EQ(Doc()->m_picture.BitCount(), 24);
    EXPECT_EQ(Doc()->m_picture.ReadPixel(20, 20), RGB(255, 255, 255));
    EXPECT_FALSE(Doc()->m_bCanUndo);
}

TEST_F(Files, AFileOnTheCommandLineIsOpenedAtStart)
{
    const std::string path = File("start.bmp");
    WriteSolidBmp(path, 30, 20, kRed);
    ASSERT_EQ(Run("", "start \"" + path + "\""), 0) << err.str();
    EXPECT_EQ(Doc()->GetPathName(), path);
    EXPECT_EQ(Doc()->GetTitle(), "start.bmp");
    EXPECT_EQ(Doc()->m_picture.Width(), 30);
    EXPECT_EQ(Caption(), "DauberyWM5");

    // One that cannot be opened ends the start.
    EXPECT_EQ(Run("", "start \"" + File("gone.bmp") + "\""), 2);
    EXPECT_FALSE(Running());
}

// With no command after the change, the window manager's close saves without asking:
// a picture without a path goes to the first free Untitled name of the documents
// folder, which is made when missing.
TEST_F(Files, CloseSavesSilentlyToAFreeNameInTheDocumentsFolder)
{
    ASSERT_EQ(Run(kDraw), 0) << err.str();
    CloseWindow();
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(Running());
    EXPECT_EQ(BmpPixel(Documents() + "/Untitled.BMP", 20, 20), kBlack);

    // Taken names are skipped and left alone.
    std::filesystem::rename(Documents() + "/Untitled.BMP", Documents() + "/Untitled1.BMP");
    WriteSolidBmp(Documents() + "/Untitled.BMP", 2, 2, kRed);
    const auto taken = ReadBytes(Documents() + "/Untitled.BMP");
    ASSERT_EQ(Run(kDraw), 0) << err.str();
    CloseWindow();
    EXPECT_FALSE(Running());
    EXPECT_EQ(BmpPixel(Documents() + "/Untitled2.BMP", 20, 20), kBlack);
    EXPECT_EQ(ReadBytes(Documents() + "/Untitled.BMP"), taken);
}

// Before any change the silent saving is still on, so even Save As names a new
// picture itself.
TEST_F(Files, SaveAsOfAnUntouchedNewPictureNeedsNoDialog)
{
    ASSERT_EQ(Run(CommandLine(ID_FILE_SAVE_AS)), 0) << err.str();
    EXPECT_TRUE(Ws()->FileRequests().empty());
    EXPECT_EQ(Doc()->GetPathName(), Documents() + "/Untitled.BMP");
    EXPECT_EQ(Doc()->GetTitle(), "Untitled.BMP");
    EXPECT_TRUE(std::filesystem::exists(Documents() + "/Untitled.BMP"));
}

TEST_F(Files, CloseSavesAnOpenedPictureOverItsFile)
{
    const std::string path = File("a.bmp");
    WriteSolidBmp(path, 30, 30, kRed);
    ASSERT_EQ(Run(OpenFile(path) + kDraw), 0) << err.str();
    CloseWindow();
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(Running());
    EXPECT_EQ(BmpPixel(path, 20, 20), kBlack);
    EXPECT_EQ(BmpPixel(path, 0, 0), kRed);
    EXPECT_FALSE(std::filesystem::exists(Documents()));
}

TEST_F(Files, CloseUsesTheDocumentsFolderOfTheUserDirs)
{
    std::filesystem::create_directories(Home() + "/.config");
    std::ofstream(Home() + "/.config/user-dirs.dirs") << "# written by a test\n"
                                                         "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                         "XDG_DOCUMENTS_DIR=\"$HOME/My Papers\"\n";
    ASSERT_EQ(Run(kDraw), 0) << err.str();
    CloseWindow();
    EXPECT_EQ(BmpPixel(Home() + "/My Papers/Untitled.BMP", 20, 20), kBlack);
    EXPECT_FALSE(std::filesystem::exists(Documents()));
}

TEST_F(Files, DocumentsFolderFromTheUserDirs)
{
    struct Case {
        const char* line;
        std::string folder;
    } cases[] = {
        {"", Home() + "/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Papers/\"", Home() + "/Papers"},
        {"XDG_DOCUMENTS_DIR=\"/srv/shared docs\"", "/srv/shared docs"},
        {"XDG_DOCUMENTS_DIR=\"relative/docs\"", Home() + "/Documents"},
    };
    std::filesystem::create_directories(Home() + "/.config");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::ofstream(Home() + "/.config/user-dirs.dirs") << c.line << "\n";
        EXPECT_EQ(GetDocumentsFolder(), c.folder);
    }

    // Without HOME the user's own home is used, never a shared folder.
    unsetenv("HOME");
    setenv("XDG_CONFIG_HOME", (Home() + "/no-config").c_str(), 1);
    const passwd* pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(GetDocumentsFolder(), std::string(pw->pw_dir) + "/Documents");
}

TEST_F(Files, ACommandAfterTheChangeTurnsTheSilentSaveOff)
{
    ASSERT_EQ(Run(kDraw + kCommandAfterChange + "answer message cancel\n"), 0) << err.str();
    CloseWindow();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Save changes to Untitled?"}));
    EXPECT_TRUE(Running());

    // It stays off for that document, also once it is unmodified again.
    ASSERT_EQ(Run(kDraw + kCommandAfterChange + AnswerFile(File("a.bmp")) + CommandLine(ID_FILE_SAVE) +
                  "view tap 30 30\n"),
              0)
        << err.str();
    Ws()->QueueMessageAnswer(IDNO);
    CloseWindow();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Save changes to a.bmp?"}));
    EXPECT_FALSE(Running());
    EXPECT_EQ(BmpPixel(File("a.bmp"), 30, 30), RGB(255, 255, 255));
}

// A silent save that cannot be written would either drop the picture or refuse to
// close; the program asks instead.
TEST_F(Files, AFailedSilentSaveAsks)
{
    WriteText(Documents(), "a file where the documents folder should be");
    ASSERT_EQ(Run(kDraw + "answer message cancel\n"), 0) << err.str();
    CloseWindow();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Failed to save Untitled.BMP: Not a directory.",
                                                    "Save changes to Untitled.BMP?"}));
    EXPECT_TRUE(Running());
    EXPECT_TRUE(Doc()->IsModified());

    Ws()->QueueMessageAnswer(IDNO);
    CloseWindow();
    EXPECT_FALSE(Running());
}

// Every open is chosen by the file name's extension alone. A refused or failed open
// leaves an empty picture without undo and the modified flag as it was.
TEST_F(Files, OpenEdgeCases)
{
    struct Case {
        std::string name, source, text;
        bool opened;
        std::vector<std::string> messages;
        std::string caption;
    } cases[] = {
        {"A.JpG", TestData("jpeg/testorig.jpg"), "", true, {}, "A.JpG"},
        {"x.jpeg", TestData("jpeg/testorig.jpg"), "", false, {}, "DauberyWM5"},
        {"t.PNG", "", "not a picture", false, {"Read Error"}, "t.PNG"},
        {"t.JPG", "", "not a picture", false, {"Load Error"}, "t.JPG"},
        {"c.bmp", "", "BM not a picture", false, {}, "c.bmp"},
        {"photo.gif", TestData("pngsuite/basn2c08.png"), "", false, {}, "DauberyWM5"},
        {"zoë.jpé", TestData("jpeg/testorig.jpg"), "", false, {}, "DauberyWM5"},
        {"Фото.jPg", TestData("jpeg/testorig.jpg"), "", true, {}, "Фото.jPg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = File(c.name);
        if (c.source.empty())
            WriteText(path, c.text);
        else
            std::filesystem::copy_file(c.source, path, std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(Run(kDraw + "answer message no\n" + OpenFile(path)), 0) << err.str();
        std::vector<std::string> messages = {"Save changes to Untitled?"};
        messages.insert(messages.end(), c.messages.begin(), c.messages.end());
        EXPECT_EQ(Messages(), messages);
        EXPECT_EQ(Caption(), c.caption);
        CCmdUI undo;
        undo.m_nID = ID_EDIT_UNDO;
        Frame()->RouteCommand(ID_EDIT_UNDO, CmdMode::Update, &undo);
        EXPECT_FALSE(undo.m_bEnabled);
        if (c.opened) {
            EXPECT_EQ(Doc()->m_picture.Width(), 227);
            EXPECT_EQ(Doc()->m_picture.Height(), 149);
            EXPECT_EQ(Doc()->GetPathName(), path);
            EXPECT_EQ(Doc()->GetTitle(), c.name);
            EXPECT_FALSE(Doc()->IsModified());
        } else {
            EXPECT_TRUE(Doc()->m_picture.IsEmpty());
            EXPECT_EQ(Doc()->GetPathName(), "");
            EXPECT_EQ(Doc()->GetTitle(), "Untitled");
            EXPECT_TRUE(Doc()->IsModified());
        }
    }
}

TEST_F(Files, OpeningAMissingFileLeavesTheDocumentAlone)
{
    ASSERT_EQ(Run(kDraw + "answer message no\n" + OpenFile(File("gone.bmp"))), 0) << err.str();
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"Save changes to Untitled?", "Failed to open document."}));
    EXPECT_EQ(Doc()->m_picture.ReadPixel(20, 20), kBlack);
    EXPECT_TRUE(Doc()->m_bCanUndo);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Caption(), "DauberyWM5");
}

// An unknown extension writes nothing and says nothing; the name shows all the same
// and the picture counts as modified. A name without a folder is its own caption.
TEST_F(Files, SavingToAnUnknownExtension)
{
    for (const std::string& answer : {File("pic.gif"), std::string("pic.gif")}) {
        SCOPED_TRACE(answer);
        ASSERT_EQ(Run(kDraw + kCommandAfterChange + AnswerFile(answer) + CommandLine(ID_FILE_SAVE)), 0)
            << err.str();
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(Caption(), "pic.gif");
        EXPECT_EQ(Doc()->GetTitle(), answer);
        EXPECT_EQ(Doc()->GetPathName(), "");
        EXPECT_TRUE(Doc()->IsModified());
        EXPECT_FALSE(std::filesystem::exists(answer));
    }
    EXPECT_TRUE(files.Entries().empty());
}

TEST_F(Files, AFailedSaveMarksAnUnmodifiedPictureModified)
{
    const std::string path = File("a.bmp");
    WriteSolidBmp(path, 10, 10, kRed);
    const std::string target = File("missing/x.jpg");
    ASSERT_EQ(Run(OpenFile(path) + AnswerFile(target) + CommandLine(ID_FILE_SAVE_AS)), 0) << err.str();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Write Error"}));
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Caption(), "x.jpg");
    EXPECT_EQ(Doc()->GetTitle(), target);
    EXPECT_EQ(Doc()->GetPathName(), target);
    EXPECT_FALSE(std::filesystem::exists(File("missing")));
}

// After a failed open the document keeps its old path but has no picture. Saving that
// must not damage the file on disk, nor any file a Save As names.
TEST_F(Files, FailedSavesLeaveExistingFilesIntact)
{
    const std::string good = File("good.bmp");
    WriteSolidBmp(good, 10, 10, kRed);
    WriteText(File("corrupt.bmp"), "BM broken");
    std::filesystem::copy_file(TestData("pngsuite/basn2c08.png"), File("other.png"));
    std::filesystem::copy_file(TestData("jpeg/testorig.jpg"), File("other.jpg"));
    const auto names = files.Entries();
    std::vector<std::vector<unsigned char>> before;
    for (const std::string& n : names)
        before.push_back(ReadBytes(File(n)));

    ASSERT_EQ(Run(OpenFile(good) + OpenFile(File("corrupt.bmp")) + CommandLine(ID_FILE_SAVE) +
                  AnswerFile(File("other.png")) + CommandLine(ID_FILE_SAVE_AS) +
                  AnswerFile(File("other.jpg")) + CommandLine(ID_FILE_SAVE_AS)),
              0)
        << err.str();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Failed to save good.bmp: Invalid argument.",
                                                    "Write Error", "Write Error"}));
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(files.Entries(), names);
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(ReadBytes(File(names[i])), before[i]) << names[i];
}

// A read-only file is not replaced behind its permission: each format says the save
// failed, the file stays byte for byte and the picture stays modified.
TEST_F(Files, SavingOverAReadOnlyFileIsRefused)
{
    const std::string source = File("a.bmp");
    WriteSolidBmp(source, 10, 10, kRed);
    const struct {
        const char* name;
        const char* message;
    } cases[] = {{"ro.jpg", "Write Error"},
                 {"ro.png", "Write Error"},
                 {"ro.bmp", "Failed to save ro.bmp: Permission denied."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = File(c.name);
        WriteText(target, "old");
        chmod(target.c_str(), 0444);
        ASSERT_EQ(Run(OpenFile(source) + AnswerFile(target) + CommandLine(ID_FILE_SAVE_AS)), 0) << err.str();
        EXPECT_EQ(Messages(), (std::vector<std::string>{c.message}));
        EXPECT_TRUE(Doc()->IsModified());
        std::ifstream in(target);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    }
    EXPECT_EQ(files.Entries().size(), 4u) << "no temporary file is left";
}
