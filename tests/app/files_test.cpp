// Opening and saving through the whole program: the file dialogs and what they
// propose, the save question (close, exit, New, Open), the unattended save at a session end,
// the open and save edge cases, and files left intact by failed saves.
#include "app/files_fixture.h"

#include <fcntl.h>
#include <fstream>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "document/image_formats.h"
#include "platform/framework/file_dialog.h"
#include "platform/framework/staged_copy.h"

namespace {
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kRed = RGB(255, 0, 0);

// Pen chosen, then a dot at (20, 20).
const std::string kDraw = CommandLine(ID_TOOL_PEN) + "view tap 20 20\n";
// The types the messages list; the registry's test pins the text itself.
const std::string kTypes = ImageTypesText();
const std::string kSavedTypes = SavedTypesText();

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

// Save of a picture without a file always asks, proposing the name a silent save would
// take: the first free Untitled name of the documents folder, which is not made for it.
TEST_F(Files, SavingANewPictureAsksProposingTheGeneratedName)
{
    const std::string target = File("a.bmp");
    ASSERT_EQ(Run(kDraw + AnswerFile(target) + CommandLine(ID_FILE_SAVE)), 0) << err.str();

    ASSERT_EQ(Ws()->FileRequests().size(), 1u);
    const FileDialogRequest& req = Ws()->FileRequests()[0];
    EXPECT_FALSE(req.open);
    EXPECT_EQ(req.title, "Save As");
    EXPECT_EQ(req.fileName, Documents() + "/Untitled.BMP");
    EXPECT_EQ(req.filterIndex, 1);
    EXPECT_EQ(req.defaultExt, "BMP");
    EXPECT_TRUE(req.overwritePrompt);
    EXPECT_EQ(req.filters, ImageFileFilters(FileDialogUse::Save));
    EXPECT_FALSE(std::filesystem::exists(Documents()));

    EXPECT_EQ(BmpPixel(target, 20, 20), kBlack);
    EXPECT_EQ(Doc()->GetPathName(), target);
    EXPECT_EQ(Doc()->GetTitle(), "a.bmp");
    EXPECT_EQ(Caption(), "a.bmp");
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_TRUE(Messages().empty());

    // Save As of an untouched new picture asks too; a taken name is skipped.
    std::filesystem::create_directories(Documents());
    WriteSolidBmp(Documents() + "/Untitled.BMP", 2, 2, kRed);
    ASSERT_EQ(Run("answer file cancel\n" + CommandLine(ID_FILE_SAVE_AS)), 0) << err.str();
    ASSERT_EQ(Ws()->FileRequests().size(), 1u);
    EXPECT_EQ(Ws()->FileRequests()[0].fileName, Documents() + "/Untitled1.BMP");
    EXPECT_EQ(Doc()->GetPathName(), "");
    EXPECT_EQ(files.Entries(), (std::vector<std::string>{"a.bmp"}));
}

// Open starts on every picture the program reads, also beside an opened picture.
TEST_F(Files, OpenDialogStartsEmptyOnAllPictures)
{
    ASSERT_EQ(Run("answer file cancel\n" + CommandLine(ID_FILE_OPEN)), 0) << err.str();
    ASSERT_EQ(Ws()->FileRequests().size(), 1u);
    const FileDialogRequest& req = Ws()->FileRequests()[0];
    EXPECT_TRUE(req.open);
    EXPECT_EQ(req.title, "Open");
    EXPECT_EQ(req.fileName, "");
    EXPECT_EQ(req.defaultExt, "");
    EXPECT_EQ(req.filterIndex, AllPicturesFilterIndex());
    EXPECT_EQ(req.filters, ImageFileFilters(FileDialogUse::Open));
    EXPECT_EQ(req.filters[static_cast<std::size_t>(req.filterIndex - 1)].first, "All pictures");
    EXPECT_TRUE(req.fileMustExist);
    EXPECT_FALSE(Doc()->m_picture.IsEmpty());
    const std::string path = File("a.png");
    std::filesystem::copy_file(TestData("pngsuite/basn2c08.png"), path);
    ASSERT_EQ(Run(OpenFile(path) + "answer file cancel\n" + CommandLine(ID_FILE_OPEN)), 0) << err.str();
    EXPECT_EQ(Ws()->FileRequests().back().filterIndex, AllPicturesFilterIndex());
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
    EXPECT_EQ(Caption(), "Untitled");
    EXPECT_EQ(Doc()->m_picture.BitCount(), 24);
    EXPECT_EQ(Doc()->m_picture.ReadPixel(20, 20), RGB(255, 255, 255));
    EXPECT_FALSE(Doc()->CanUndo());
}

TEST_F(Files, AFileOnTheCommandLineIsOpenedAtStart)
{
    const std::string path = File("start.bmp");
    WriteSolidBmp(path, 30, 20, kRed);
    std::filesystem::copy_file(TestData("jpeg/testorig.jpg"), File("photo.jpeg"));
    for (const char* name : {"start.bmp", "photo.jpeg"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Run("", "start \"" + File(name) + "\""), 0) << err.str();
        EXPECT_EQ(Doc()->GetPathName(), File(name));
        EXPECT_EQ(Doc()->GetTitle(), name);
        EXPECT_EQ(Caption(), name) << "the window names the picture, not the start-up caption";
        EXPECT_TRUE(Messages().empty());
    }
    EXPECT_EQ(Doc()->m_picture.Width(), 227);
}

// The caption always names the picture shown: what fails to open or to save leaves the
// name of the picture that stays; a picture that gets a name shows it.
TEST_F(Files, TheCaptionNamesThePictureShown)
{
    WriteSolidBmp(File("a.bmp"), 40, 40, kRed);
    WriteText(File("broken.png"), "not a picture");
    const std::string start = "start \"" + File("a.bmp") + "\"";
    const std::string saveAs = CommandLine(ID_FILE_SAVE_AS);
    // The title bar: the caption and the mark of unsaved changes.
    struct Case {
        const char* what;
        std::string script;
        std::string title;
    } cases[] = {
        {"named at start", "", "a.bmp"},
        {"a file that cannot be read", OpenFile(File("gone.bmp")), "a.bmp"},
        {"a file that is not a picture", OpenFile(File("broken.png")), "a.bmp"},
        {"Save As to a type it cannot save", AnswerFile(File("b.ico")) + saveAs, "a.bmp"},
        {"Save As into a missing folder", AnswerFile(File("none/b.bmp")) + saveAs, "a.bmp*"},
        {"Save As", AnswerFile(File("b.png")) + saveAs, "b.png"},
        {"drawn", kDraw, "a.bmp*"},
        {"drawn and saved", kDraw + CommandLine(ID_FILE_SAVE), "a.bmp"},
        {"drawn then a failed open", kDraw + "answer message no\n" + OpenFile(File("gone.bmp")), "a.bmp*"},
        {"Save As then New", AnswerFile(File("b.png")) + saveAs + CommandLine(ID_FILE_NEW), "Untitled"},
        {"New then a failed open", CommandLine(ID_FILE_NEW) + OpenFile(File("gone.bmp")), "Untitled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Run(c.script + "state\n", start), 0) << err.str();
        EXPECT_NE(LastState().find("\"windowTitle\": \"" + c.title + "\""), std::string::npos) << LastState();
        EXPECT_EQ(Caption() + (Doc()->IsModified() ? "*" : ""), c.title);
    }
}

// One that cannot be opened leaves the window open with a new picture, and says why.
TEST_F(Files, AFileThatCannotBeOpenedAtStartGivesANewPictureAndTheMessage)
{
    WriteText(File("broken.png"), "not a picture");
    struct Case {
        const char* name;
        std::string message;
    } cases[] = {
        {"gone.bmp", "Cannot open gone.bmp: the file cannot be read"},
        {"broken.png", "Cannot open broken.png: Read Error"},
        {"pic.xcf", "Cannot open pic.xcf: Daubery opens " + kTypes + " files."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Run("", "start \"" + File(c.name) + "\""), 0) << err.str();
        EXPECT_TRUE(Running());
        EXPECT_EQ(Messages(), (std::vector<std::string>{c.message}));
        EXPECT_EQ(Doc()->GetPathName(), "");
        EXPECT_EQ(Doc()->GetTitle(), "Untitled");
        EXPECT_EQ(Doc()->m_picture.Width(), 344);
        EXPECT_EQ(Doc()->m_picture.ReadPixel(20, 20), RGB(255, 255, 255));
        EXPECT_FALSE(Doc()->IsModified());
        EXPECT_EQ(Caption(), "Untitled");
    }
}

// The window manager's close (the `close` line) is the user closing the program: it
// asks as File Exit does, and nothing is written without a Yes.
TEST_F(Files, CloseAsksLikeExit)
{
    const std::string opened = File("a.bmp");
    struct Case {
        const char* what;
        bool openFirst;
        std::string answers;
        bool running;
        std::string question;
    } cases[] = {
        {"new, cancel", false, "answer message cancel\n", true, "Save changes to Untitled?"},
        {"new, no", false, "answer message no\n", false, "Save changes to Untitled?"},
        {"new, yes and a name", false, "answer message yes\n" + AnswerFile(File("n.bmp")), false,
         "Save changes to Untitled?"},
        {"opened, cancel", true, "answer message cancel\n", true, "Save changes to a.bmp?"},
        {"opened, no", true, "answer message no\n", false, "Save changes to a.bmp?"},
        {"opened, yes", true, "answer message yes\n", false, "Save changes to a.bmp?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSolidBmp(opened, 30, 30, kRed);
        std::filesystem::remove(File("n.bmp"));
        ASSERT_EQ(Run((c.openFirst ? OpenFile(opened) : "") + kDraw + c.answers + "close\n"), 0) << err.str();
        EXPECT_EQ(Messages(), (std::vector<std::string>{c.question}));
        EXPECT_EQ(Running(), c.running);
        const bool yes = c.answers.find("yes") != std::string::npos;
        EXPECT_EQ(BmpPixel(opened, 20, 20), c.openFirst && yes ? kBlack : kRed);
        EXPECT_EQ(std::filesystem::exists(File("n.bmp")), !c.openFirst && yes);
        EXPECT_FALSE(std::filesystem::exists(Documents()));
    }

    // Unchanged, it closes without a question.
    ASSERT_EQ(Run("close\n"), 0) << err.str();
    EXPECT_FALSE(Running());
    EXPECT_TRUE(Messages().empty());
}

// At a session end nobody can be asked: only a changed picture that was never saved is
// saved, silently, to the first free Untitled name of the documents folder (made when
// missing); an opened file is never written, and the program ends.
TEST_F(Files, SessionEndSavesOnlyANeverSavedPictureSilently)
{
    ASSERT_EQ(Run(kDraw + "session-end\n"), 0) << err.str();
    EXPECT_FALSE(Running());
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(BmpPixel(Documents() + "/Untitled.BMP", 20, 20), kBlack);

    // Taken names are skipped and left alone.
    const auto taken = ReadBytes(Documents() + "/Untitled.BMP");
    ASSERT_EQ(Run(kDraw + "session-end\n"), 0) << err.str();
    EXPECT_EQ(BmpPixel(Documents() + "/Untitled1.BMP", 20, 20), kBlack);
    EXPECT_EQ(ReadBytes(Documents() + "/Untitled.BMP"), taken);

    const std::string path = File("a.bmp");
    WriteSolidBmp(path, 30, 30, kRed);
    const auto before = ReadBytes(path);
    ASSERT_EQ(Run(OpenFile(path) + kDraw + "session-end\n"), 0) << err.str();
    EXPECT_FALSE(Running());
    EXPECT_EQ(ReadBytes(path), before);

    // Nothing changed: nothing written.
    std::filesystem::remove_all(Documents());
    ASSERT_EQ(Run("session-end\n"), 0) << err.str();
    EXPECT_FALSE(Running());
    EXPECT_FALSE(std::filesystem::exists(Documents()));
}

// A No holds for the changes it was given to, also when the Open that asked then fails:
// neither the next question nor the session end saves them. A new change asks again.
TEST_F(Files, ADeclinedQuestionStaysDeclinedAfterAFailedOpen)
{
    const std::string missing = OpenFile(File("gone.bmp"));
    ASSERT_EQ(Run(kDraw + "answer message no\n" + missing + missing + "session-end\n"), 0) << err.str();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Save changes to Untitled?",
                                                    "Cannot open gone.bmp: the file cannot be read",
                                                    "Cannot open gone.bmp: the file cannot be read"}));
    EXPECT_FALSE(Running());
    EXPECT_FALSE(std::filesystem::exists(Documents()));

    ASSERT_EQ(Run(kDraw + "answer message no\n" + missing + "view tap 30 30\nanswer message cancel\nclose\n"),
              0)
        << err.str();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Save changes to Untitled?",
                                                    "Cannot open gone.bmp: the file cannot be read",
                                                    "Save changes to Untitled?"}));
    EXPECT_TRUE(Running());
}

TEST_F(Files, SessionEndUsesTheDocumentsFolderOfTheUserDirs)
{
    std::filesystem::create_directories(Home() + "/.config");
    std::ofstream(Home() + "/.config/user-dirs.dirs") << "# written by a test\n"
                                                         "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                         "XDG_DOCUMENTS_DIR=\"$HOME/My Papers\"\n";
    ASSERT_EQ(Run(kDraw + "session-end\n"), 0) << err.str();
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

// A session-end save that cannot be written cannot ask either: the program still ends
// and whatever stands in the way is left alone.
TEST_F(Files, AFailedSessionEndSaveStillEnds)
{
    WriteText(Documents(), "a file where the documents folder should be");
    const auto before = ReadBytes(Documents());
    ASSERT_EQ(Run(kDraw + "session-end\n"), 0) << err.str();
    EXPECT_FALSE(Running());
    EXPECT_EQ(ReadBytes(Documents()), before);
}

// An extension no format takes is refused; content no format knows is left to the
// format the name says. A refused or failed open
// names the file and leaves the picture, its history, the modified flag, the path and
// the caption exactly as they were, and the picture can still be drawn on.
TEST_F(Files, OpenEdgeCases)
{
    struct Case {
        std::string name, source, text;
        bool opened;
        std::string message;
    } cases[] = {
        {"A.JpG", TestData("jpeg/testorig.jpg"), "", true, ""},
        {"x.jpeg", TestData("jpeg/testorig.jpg"), "", true, ""},
        {"y.JFIF", TestData("jpeg/testorig.jpg"), "", true, ""},
        {"Фото.jPg", TestData("jpeg/testorig.jpg"), "", true, ""},
        {"t.PNG", "", "not a picture", false, "Cannot open t.PNG: Read Error"},
        {"t.JPG", "", "not a picture", false, "Cannot open t.JPG: Load Error"},
        {"c.bmp", "", "BM not a picture", false, "Cannot open c.bmp: Read Error"},
        {"photo.xcf", TestData("pngsuite/basn2c08.png"), "", false,
         "Cannot open photo.xcf: Daubery opens " + kTypes + " files."},
        {"zoë.jpé", TestData("jpeg/testorig.jpg"), "", false,
         "Cannot open zoë.jpé: Daubery opens " + kTypes + " files."},
        // A name without an extension opens by its content, when it is a picture.
        {"photo", TestData("jpeg/testorig.jpg"), "", true, ""},
        {"README", "", "just text", false, "Cannot open README: Daubery opens " + kTypes + " files."},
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
        if (!c.message.empty())
            messages.push_back(c.message);
        EXPECT_EQ(Messages(), messages);
        CCmdUI undo;
        undo.m_nID = ID_EDIT_UNDO;
        Frame()->RouteCommand(ID_EDIT_UNDO, CmdMode::Update, &undo);
        EXPECT_EQ(undo.m_bEnabled, !c.opened);
        if (c.opened) {
            EXPECT_EQ(Caption(), c.name);
            EXPECT_EQ(Doc()->m_picture.Width(), 227);
            EXPECT_EQ(Doc()->m_picture.Height(), 149);
            EXPECT_EQ(Doc()->GetPathName(), path);
            EXPECT_EQ(Doc()->GetTitle(), c.name);
            EXPECT_FALSE(Doc()->IsModified());
            continue;
        }
        EXPECT_EQ(Caption(), "Untitled");
        EXPECT_EQ(Doc()->m_picture.Width(), 344);
        EXPECT_EQ(Doc()->m_picture.ReadPixel(20, 20), kBlack);
        EXPECT_EQ(Doc()->GetPathName(), "");
        EXPECT_EQ(Doc()->GetTitle(), "Untitled");
        EXPECT_TRUE(Doc()->IsModified());
        ASSERT_EQ(Run(kDraw + "answer message no\n" + OpenFile(path) + "view tap 40 40\n"), 0) << err.str();
        EXPECT_EQ(Doc()->m_picture.ReadPixel(40, 40), kBlack);
    }
}

TEST_F(Files, OpeningAMissingFileLeavesTheDocumentAlone)
{
    ASSERT_EQ(Run(kDraw + "answer message no\n" + OpenFile(File("gone.bmp"))), 0) << err.str();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Save changes to Untitled?",
                                                    "Cannot open gone.bmp: the file cannot be read"}));
    EXPECT_EQ(Doc()->m_picture.ReadPixel(20, 20), kBlack);
    EXPECT_TRUE(Doc()->CanUndo());
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Caption(), "Untitled");
}

// An extension no format takes writes nothing, says which types can be saved and
// changes no name.
TEST_F(Files, SavingToAnUnknownExtension)
{
    for (const std::string& answer : {File("pic.xcf"), std::string("pic.xcf")}) {
        SCOPED_TRACE(answer);
        ASSERT_EQ(Run(kDraw + AnswerFile(answer) + CommandLine(ID_FILE_SAVE)), 0) << err.str();
        EXPECT_EQ(Messages(), (std::vector<std::string>{"Cannot save pic.xcf: Daubery saves " + kSavedTypes +
                                                        " files."}));
        EXPECT_EQ(Caption(), "Untitled");
        EXPECT_EQ(Doc()->GetTitle(), "Untitled");
        EXPECT_EQ(Doc()->GetPathName(), "");
        EXPECT_TRUE(Doc()->IsModified());
        EXPECT_FALSE(std::filesystem::exists(answer));
    }
    const std::string path = File("a.bmp");
    WriteSolidBmp(path, 10, 10, kRed);
    ASSERT_EQ(Run(OpenFile(path) + AnswerFile(File("b.xcf")) + CommandLine(ID_FILE_SAVE_AS)), 0) << err.str();
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"Cannot save b.xcf: Daubery saves " + kSavedTypes + " files."}));
    EXPECT_EQ(Doc()->GetPathName(), path);
    EXPECT_EQ(Caption(), "a.bmp");
    EXPECT_EQ(files.Entries(), (std::vector<std::string>{"a.bmp"}));
}

// A file whose name says one format and whose content is another opens as what it is,
// keeps its name, and a save writes the format the name says.
TEST_F(Files, AFileWhoseNameLiesOpensAsWhatItIs)
{
    struct Case {
        const char* name;
        std::string source;
        int width;
        const char* saved; // the signature a save under the same name writes
    } cases[] = {
        {"renamed.jpg", TestData("pngsuite/basn2c08.png"), 32, "\xFF\xD8\xFF"},
        {"photo.PNG", TestData("jpeg/testorig.jpg"), 227, "\x89PNG"},
        {"pic.bmp", TestData("jpeg/testorig.jpg"), 227, "BM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = File(c.name);
        std::filesystem::copy_file(c.source, path, std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(Run(OpenFile(path) + CommandLine(ID_FILE_SAVE)), 0) << err.str();
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(Doc()->m_picture.Width(), c.width);
        EXPECT_EQ(Doc()->GetPathName(), path);
        EXPECT_EQ(Caption(), c.name);
        EXPECT_TRUE(StartsWith(ReadBytes(path), c.saved));
    }
}

// `state` shows the quality an opened JPEG's tables give, which its save keeps; other
// pictures have none.
TEST_F(Files, StateShowsTheQualityOfAnOpenedJpeg)
{
    const std::string jpeg = File("photo.jpg"), bmp = File("a.bmp");
    std::filesystem::copy_file(TestData("jpeg/testorig.jpg"), jpeg);
    WriteSolidBmp(bmp, 4, 4, kRed);
    ASSERT_EQ(Run(OpenFile(jpeg) + "state\n"), 0) << err.str();
    EXPECT_NE(LastState().find("\"bitCount\": 24, \"alpha\": false, \"quality\": 75}"), std::string::npos)
        << LastState();
    ASSERT_EQ(Run(OpenFile(bmp) + "state\n"), 0) << err.str();
    EXPECT_EQ(LastState().find("quality"), std::string::npos) << LastState();
}

// A format read only (an icon, its largest image; a phone's HEIC, turned as it says,
// handed over by the desktop; an AVIF) opens but is never written: Save says which types can be saved and
// leaves the file alone; Save As proposes the same name as a PNG and lists no filter of
// the format.
TEST_F(Files, AFormatReadOnlyOpensAndSaveAsProposesAPng)
{
    struct Case {
        const char* data;
        const char* name;
        int width, height;
        bool alpha;
        bool dropped; // handed over by the desktop (a drop, a second start), else File Open
    } cases[] = {
        {"ico/basn6a08.ico", "fav.ico", 32, 32, true, false},
        {"heif/rotated.heic", "phone.heic", 24, 32, false, true},
        {"heif/rgba-lossless.avif", "photo.avif", 32, 24, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = File(c.name);
        std::filesystem::copy_file(TestData(c.data), path);
        const auto before = ReadBytes(path);
        const std::string open = c.dropped ? "drop \"" + path + "\"\n" : OpenFile(path);
        ASSERT_EQ(
            Run(open + CommandLine(ID_FILE_SAVE) + "answer file cancel\n" + CommandLine(ID_FILE_SAVE_AS)), 0)
            << err.str();
        EXPECT_EQ(Doc()->m_picture.Width(), c.width);
        EXPECT_EQ(Doc()->m_picture.Height(), c.height);
        EXPECT_EQ(Doc()->m_picture.HasAlpha(), c.alpha);
        EXPECT_EQ(Messages(), (std::vector<std::string>{"Cannot save " + std::string(c.name) +
                                                        ": Daubery saves " + kSavedTypes + " files."}));
        EXPECT_EQ(ReadBytes(path), before);
        const FileDialogRequest& req = Ws()->FileRequests().back();
        EXPECT_EQ(req.fileName, File(std::filesystem::path(c.name).stem().string() + ".png"));
        EXPECT_EQ(req.filterIndex, 3);
        EXPECT_EQ(req.filters, ImageFileFilters(FileDialogUse::Save));
        const std::string own = "*." + std::string(FormatOfPath(c.name)->DefaultExtension());
        for (const auto& [text, pattern] : req.filters)
            EXPECT_EQ(pattern.find(own), std::string::npos) << text;
    }
}

TEST_F(Files, EveryJpegExtensionSavesAsJpeg)
{
    for (const char* name : {"a.jpeg", "b.JPE", "c.jfif", "d.Jpg"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Run(kDraw + AnswerFile(File(name)) + CommandLine(ID_FILE_SAVE)), 0) << err.str();
        EXPECT_TRUE(StartsWith(ReadBytes(File(name)), "\xFF\xD8\xFF")) << name;
        EXPECT_EQ(Doc()->GetPathName(), File(name));
        EXPECT_TRUE(Messages().empty());
    }
}

// A failed save adopts no name; the picture counts as changed, since no file holds it.
TEST_F(Files, AFailedSaveMarksAnUnmodifiedPictureModified)
{
    const std::string path = File("a.bmp");
    WriteSolidBmp(path, 10, 10, kRed);
    const std::string target = File("missing/x.jpg");
    ASSERT_EQ(Run(OpenFile(path) + AnswerFile(target) + CommandLine(ID_FILE_SAVE_AS)), 0) << err.str();
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"Write Error\nCannot save x.jpg: no such file or directory."}));
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Caption(), "a.bmp");
    EXPECT_EQ(Doc()->GetTitle(), "a.bmp");
    EXPECT_EQ(Doc()->GetPathName(), path);
    EXPECT_FALSE(std::filesystem::exists(File("missing")));
}

// A failed open keeps the picture it could not replace, so a save afterwards writes
// that picture, and a failed save leaves every file as it was.
TEST_F(Files, FailedOpensAndSavesLeaveFilesIntact)
{
    const std::string good = File("good.bmp");
    WriteSolidBmp(good, 10, 10, kRed);
    WriteText(File("corrupt.bmp"), "BM broken");
    std::filesystem::copy_file(TestData("pngsuite/basn2c08.png"), File("other.png"));
    const auto names = files.Entries();
    std::vector<std::vector<unsigned char>> before;
    for (const std::string& n : names)
        before.push_back(ReadBytes(File(n)));

    ASSERT_EQ(Run(OpenFile(good) + OpenFile(File("corrupt.bmp")) + CommandLine(ID_FILE_SAVE) +
                  AnswerFile(File("nowhere/other.png")) + CommandLine(ID_FILE_SAVE_AS)),
              0)
        << err.str();
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"Cannot open corrupt.bmp: Read Error",
                                        "Write Error\nCannot save other.png: no such file or directory."}));
    EXPECT_EQ(Doc()->GetPathName(), good);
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
    } cases[] = {{"ro.jpg", "Write Error\nCannot save ro.jpg: permission denied."},
                 {"ro.png", "Write Error\nCannot save ro.png: permission denied."},
                 {"ro.bmp", "Cannot save ro.bmp: permission denied."}};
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

// A name that is a loop of symbolic links is not replaced by a plain file: the save says
// why and writes nothing, in the format's words first where it has them.
TEST_F(Files, SaveAsOntoALoopOfLinksWritesNothing)
{
    const std::string source = File("a.bmp");
    WriteSolidBmp(source, 10, 10, kRed);
    std::filesystem::create_symlink("self.bmp", File("self.bmp"));
    std::filesystem::create_symlink("there.png", File("here.png"));
    std::filesystem::create_symlink("here.png", File("there.png"));
    const auto names = files.Entries();
    const struct {
        const char* name;
        const char* message;
    } cases[] = {{"self.bmp", "Cannot save self.bmp: too many levels of symbolic links."},
                 {"here.png", "Write Error\nCannot save here.png: too many levels of symbolic links."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Run(OpenFile(source) + AnswerFile(File(c.name)) + CommandLine(ID_FILE_SAVE_AS)), 0)
            << err.str();
        EXPECT_EQ(Messages(), (std::vector<std::string>{c.message}));
        EXPECT_TRUE(Doc()->IsModified());
        EXPECT_EQ(Doc()->GetPathName(), source);
        EXPECT_TRUE(std::filesystem::is_symlink(File(c.name)));
    }
    EXPECT_EQ(files.Entries(), names) << "nothing written beside them";
}

// A save over a hard-linked file killed while it copied in place: the next start copies
// the sealed new picture over it before anything else, so both names show the new one.
TEST_F(Files, TheNextStartFinishesASaveInPlaceThatAKillCutOff)
{
    const std::string target = File("pic.bmp"), link = File("link.bmp");
    WriteSolidBmp(target, 10, 10, kRed);
    std::filesystem::create_hard_link(target, link);
    WriteSolidBmp(File("new.bmp"), 10, 10, RGB(0, 0, 255));
    const std::vector<unsigned char> newBytes = ReadBytes(File("new.bmp"));
    std::string staged = File(".pic.bmp.daubery-Zz9Yy8");
    const int fd = open(staged.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, newBytes.data(), newBytes.size()), ssize_t(newBytes.size()));
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    ASSERT_EQ(SealStagedCopy(fd, off_t(newBytes.size()), target, st, staged), 0);
    close(fd);
    // The kill came half way through the copy.
    const int half = open(target.c_str(), O_WRONLY);
    ASSERT_EQ(pwrite(half, newBytes.data(), newBytes.size() / 2, 0), ssize_t(newBytes.size() / 2));
    close(half);

    ASSERT_EQ(Run("", "start \"" + link + "\""), 0) << err.str();
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(ReadBytes(target), newBytes);
    EXPECT_EQ(Pixel(5, 5), RGB(0, 0, 255)) << "the picture opened is the finished one";
    EXPECT_FALSE(std::filesystem::exists(staged));
}

// On a file system mounted read-only the reason said is the system's, not a permission.
TEST_F(Files, ASaveOnAReadOnlyMountGivesTheSystemsReason)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting needs a privileged user";
    const std::string folder = File("mounted");
    std::filesystem::create_directory(folder);
    WriteSolidBmp(folder + "/a.bmp", 10, 10, kRed);
    std::filesystem::copy_file(TestData("pngsuite/basn2c08.png"), folder + "/b.png");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A mount table of the child's own, so nothing outside sees the mount.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            _exit(77);
        const bool said =
            Run(OpenFile(folder + "/a.bmp") + kDraw + CommandLine(ID_FILE_SAVE)) == 0 &&
            Messages() == std::vector<std::string>{"Cannot save a.bmp: read-only file system."} &&
            Run(OpenFile(folder + "/b.png") + kDraw + CommandLine(ID_FILE_SAVE)) == 0 &&
            Messages() == std::vector<std::string>{"Write Error\nCannot save b.png: read-only file system."};
        _exit(said ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no read-only mount can be made here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the messages did not name the read-only file system";
}
