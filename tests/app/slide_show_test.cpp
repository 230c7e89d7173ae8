// The slide show through the whole program: which files of the folder it lists for
// each filter, the two-second ticks with wrap-around, captions, the hidden palettes,
// and the ways it ends or pauses.
#include "app/files_fixture.h"
#include "document/image_formats.h"
#include "ids/daubery_ids.h"

#include <regex>

namespace {
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kBlue = RGB(0, 0, 255);
// The file dialogs' all-files filter, after one per format, and all pictures after it.
const int kAllFiles = AllFilesFilterIndex();
const int kAllPictures = AllPicturesFilterIndex();

// The values of one key in every state line printed, in order.
std::vector<std::string> StateValues(const std::string& output, const std::string& key)
{
    std::regex pattern("\"" + key + "\": (\"[^\"]*\"|[^,}]+)");
    std::vector<std::string> values;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch m;
        if (!line.empty() && line[0] == '{' && std::regex_search(line, m, pattern))
            values.push_back(m[1]);
    }
    return values;
}

std::string Quoted(const std::string& s)
{
    return "\"" + s + "\"";
}
} // namespace

class SlideShow : public FilesFixture {
protected:
    void SetUp() override
    {
        FilesFixture::SetUp();
        WriteSolidBmp(File("b1.bmp"), 10, 10, kRed);
        WriteSolidBmp(File("b2.BMP"), 12, 12, kGreen);
        WriteSolidBmp(File("xBMP"), 14, 14, kBlue);
        std::filesystem::copy_file(TestData("pngsuite/basn2c08.png"), File("p.png"));
        std::filesystem::copy_file(TestData("jpeg/testorig.jpg"), File("j.jpg"));
        std::filesystem::copy_file(TestData("jpeg/testorig.jpg"), File("j2.jpeg"));
        WriteText(File("notes.txt"), "not a picture");
    }

    // Answers the command's dialog with `chosen` and filter `index`, then runs it.
    std::string Start(const std::string& chosen, int index) const
    {
        return "answer file \"" + File(chosen) + "\" " + std::to_string(index) + "\n" +
               CommandLine(ID_FILE_SLIDESHOW);
    }

    std::vector<std::string> Paths(const std::vector<std::string>& names) const
    {
        std::vector<std::string> paths;
        for (const std::string& n : names)
            paths.push_back(File(n));
        return paths;
    }

    void ExpectPalettesShown(bool shown) const
    {
        EXPECT_EQ(Frame()->m_bToolBoxVisible != 0, shown);
        EXPECT_EQ(Frame()->m_bPaletteBoxVisible != 0, shown);
        EXPECT_EQ(Frame()->m_wndToolsBar.IsWindowVisible(), shown);
        EXPECT_EQ(Frame()->m_wndColorBar.IsWindowVisible(), shown);
    }
};

// The folder is listed whatever file was chosen. The three formats' filters and all
// files keep a name by its last three letters, so "xBMP" is a BMP slide, and by the
// format's extensions; all pictures keeps what the registry reads.
TEST_F(SlideShow, ListingFollowsTheFilterNotTheChosenFile)
{
    struct Case {
        std::string chosen;
        int index;
        std::vector<std::string> slides;
    } cases[] = {
        {"p.png", 1, {"b1.bmp", "b2.BMP", "xBMP"}},
        {"b1.bmp", 2, {"j.jpg", "j2.jpeg"}},
        {"b1.bmp", 3, {"p.png"}},
        {"j.jpg", kAllFiles, {"b1.bmp", "b2.BMP", "j.jpg", "j2.jpeg", "p.png", "xBMP"}},
        {"j.jpg", kAllPictures, {"b1.bmp", "b2.BMP", "j.jpg", "j2.jpeg", "p.png"}},
        {"b1.bmp", kAllPictures + 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen + " with filter " + std::to_string(c.index));
        ASSERT_EQ(Run(Start(c.chosen, c.index)), 0) << err.str();
        EXPECT_EQ(Frame()->m_slideFiles, Paths(c.slides));
        EXPECT_EQ(Frame()->m_bSlideShow != 0, !c.slides.empty());
        ExpectPalettesShown(c.slides.empty());
        if (c.slides.empty()) {
            EXPECT_EQ(Caption(), "Untitled");
            EXPECT_EQ(Messages(),
                      (std::vector<std::string>{"No pictures of that type in " +
                                                File("b1.bmp").substr(0, File("b1.bmp").rfind('/')) + "."}));
            continue;
        }
        EXPECT_TRUE(Messages().empty());
        // The first slide shows at once.
        EXPECT_EQ(Caption(), c.slides[0]);
        EXPECT_EQ(Doc()->GetPathName(), File(c.slides[0]));
        EXPECT_EQ(Frame()->m_nSlideIndex, c.slides.size() > 1 ? 1 : 0);
    }

    const FileDialogRequest& req = Ws()->FileRequests().back();
    EXPECT_TRUE(req.open);
    EXPECT_EQ(req.defaultExt, "*.BMP");
    EXPECT_EQ(req.fileName, "");
    EXPECT_EQ(req.filters, ImageFileFilters());
    EXPECT_EQ(req.filterIndex, kAllPictures);
}

// All pictures matches names in other scripts by their extension, and each listed slide
// opens.
TEST_F(SlideShow, NonAsciiNamesAreListedByTheirExtension)
{
    std::filesystem::create_directory(File("album"));
    std::filesystem::copy_file(TestData("jpeg/testorig.jpg"), File("album/Фото.JPG"));
    std::filesystem::copy_file(TestData("pngsuite/basn2c08.png"), File("album/café.Png"));
    WriteSolidBmp(File("album/zoëBMP"), 4, 4, kRed);
    WriteSolidBmp(File("album/ü.bmṕ"), 4, 4, kRed);
    ASSERT_EQ(Run("answer file \"" + File("album/Фото.JPG") + "\" " + std::to_string(kAllPictures) + "\n" +
                  CommandLine(ID_FILE_SLIDESHOW) + "state\nwait 2000\nstate\n"),
              0)
        << err.str();
    EXPECT_EQ(Frame()->m_slideFiles, Paths({"album/café.Png", "album/Фото.JPG"}));
    EXPECT_EQ(StateValues(out.str(), "caption"),
              (std::vector<std::string>{Quoted("café.Png"), Quoted("Фото.JPG")}));
    EXPECT_EQ(Doc()->GetPathName(), File("album/Фото.JPG"));
    EXPECT_EQ(Doc()->m_picture.Width(), 227);
    EXPECT_TRUE(Messages().empty());
}

// "xBMP", kept by its last three letters, opens by its content.
TEST_F(SlideShow, SlidesAdvanceEveryTwoSecondsAndWrap)
{
    ASSERT_EQ(Run(Start("b1.bmp", 1) + "state\nwait 1999\nstate\nwait 1\nstate\nwait 2000\nstate\nwait "
                                       "2000\nstate\nwait 2000\nstate\n"),
              0)
        << err.str();
    EXPECT_EQ(StateValues(out.str(), "caption"),
              (std::vector<std::string>{Quoted("b1.bmp"), Quoted("b1.bmp"), Quoted("b2.BMP"), Quoted("xBMP"),
                                        Quoted("b1.bmp"), Quoted("b2.BMP")}));
    EXPECT_EQ(StateValues(out.str(), "slideIndex"), (std::vector<std::string>{"1", "1", "2", "0", "1", "2"}));
    EXPECT_EQ(
        StateValues(out.str(), "path"),
        (std::vector<std::string>{Quoted(File("b1.bmp")), Quoted(File("b1.bmp")), Quoted(File("b2.BMP")),
                                  Quoted(File("xBMP")), Quoted(File("b1.bmp")), Quoted(File("b2.BMP"))}));
    EXPECT_EQ(StateValues(out.str(), "picture"),
              (std::vector<std::string>{"{\"width\": 10", "{\"width\": 10", "{\"width\": 12",
                                        "{\"width\": 14", "{\"width\": 10", "{\"width\": 12"}));
    const std::string slides = std::string("[") + Quoted(File("b1.bmp")) + ", " + Quoted(File("b2.BMP")) +
                               ", " + Quoted(File("xBMP")) + "]";
    EXPECT_NE(out.str().find("\"slides\": " + slides), std::string::npos) << out.str();
    EXPECT_EQ(StateValues(out.str(), "slideShow"), std::vector<std::string>(6, "true"));
    EXPECT_EQ(Doc()->m_picture.Width(), 12);
    EXPECT_EQ(Doc()->m_picture.ReadPixel(3, 3), kGreen);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SlideShow, ASingleSlideStaysAtEveryTick)
{
    ASSERT_EQ(Run(Start("b1.bmp", 3) + "wait 2000\nstate\nwait 2000\nstate\n"), 0) << err.str();
    EXPECT_EQ(StateValues(out.str(), "caption"),
              (std::vector<std::string>{Quoted("p.png"), Quoted("p.png")}));
    EXPECT_EQ(StateValues(out.str(), "slideIndex"), (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(Doc()->m_picture.Width(), 32);
    EXPECT_TRUE(Messages().empty());
}

// A tap ends the show: the palettes come back and the last slide stays the picture,
// untouched by the tap.
TEST_F(SlideShow, ATapOnThePictureEndsTheShow)
{
    ASSERT_EQ(Run(Start("b1.bmp", 1) + "wait 2000\nview tap 5 5\nwait 6000\n"), 0) << err.str();
    EXPECT_FALSE(Frame()->m_bSlideShow);
    ExpectPalettesShown(true);
    EXPECT_EQ(Doc()->GetPathName(), File("b2.BMP"));
    EXPECT_EQ(Caption(), "b2.BMP");
    EXPECT_EQ(Doc()->m_picture.ReadPixel(5, 5), kGreen);
    EXPECT_FALSE(Doc()->IsModified());
}

// A palette toggle kills the timer: no further slides, but the show still counts as
// running, so the next tap ends it and brings both palettes back.
TEST_F(SlideShow, APaletteToggleStopsTheSlidesUntilATap)
{
    for (UINT toggle : {ID_TOGGLE_PALETTE, ID_TOGGLE_TOOLBOX}) {
        SCOPED_TRACE(toggle);
        ASSERT_EQ(Run(Start("b1.bmp", 1) + CommandLine(toggle) + "wait 6000\n"), 0) << err.str();
        EXPECT_TRUE(Frame()->m_bSlideShow);
        EXPECT_EQ(Caption(), "b1.bmp");
        ASSERT_EQ(Run(Start("b1.bmp", 1) + CommandLine(toggle) + "wait 6000\nview tap 5 5\nwait 2000\n"), 0)
            << err.str();
        EXPECT_FALSE(Frame()->m_bSlideShow);
        ExpectPalettesShown(true);
        EXPECT_EQ(Caption(), "b1.bmp");
    }
}

TEST_F(SlideShow, CancellingTheDialogWhileAShowRunsStopsIt)
{
    ASSERT_EQ(
        Run(Start("b1.bmp", 1) + "answer file cancel\n" + CommandLine(ID_FILE_SLIDESHOW) + "wait 4000\n"), 0)
        << err.str();
    EXPECT_FALSE(Frame()->m_bSlideShow);
    EXPECT_TRUE(Frame()->m_slideFiles.empty());
    ExpectPalettesShown(true);
    EXPECT_EQ(Caption(), "b1.bmp");
}

// A slide that cannot be read is reported once, in the caption beside the name of the
// picture still shown, with no box, and left out of the rest of the show.
TEST_F(SlideShow, ASlideThatCannotBeReadIsReportedOnceAndSkipped)
{
    WriteText(File("a.png"), "not a picture");
    ASSERT_EQ(Run(Start("b1.bmp", 3) + "state\nwait 2000\nstate\nwait 2000\nstate\n"), 0) << err.str();
    EXPECT_EQ(StateValues(out.str(), "caption"),
              (std::vector<std::string>{Quoted("Untitled - Cannot open a.png: Read Error"), Quoted("p.png"),
                                        Quoted("p.png")}));
    EXPECT_EQ(StateValues(out.str(), "messages"), (std::vector<std::string>{"[]", "[]", "[]"}));
    EXPECT_EQ(Frame()->m_slideFiles, Paths({"p.png"}));
    EXPECT_TRUE(Frame()->m_bSlideShow);
    EXPECT_EQ(Doc()->m_picture.Width(), 32);
    EXPECT_EQ(Doc()->GetPathName(), File("p.png"));
}

// When no slide can be opened the show ends after saying why in the caption, with the
// picture that was there.
TEST_F(SlideShow, AShowOfSlidesThatCannotBeOpenedEnds)
{
    std::filesystem::create_directory(File("bad"));
    WriteText(File("bad/a.png"), "not a picture");
    WriteText(File("bad/b.PNG"), "not one either");
    ASSERT_EQ(Run("answer file \"" + File("bad/a.png") + "\" 3\n" + CommandLine(ID_FILE_SLIDESHOW) +
                  "state\nwait 2000\nstate\nwait 2000\n"),
              0)
        << err.str();
    EXPECT_EQ(StateValues(out.str(), "caption"),
              (std::vector<std::string>{Quoted("Untitled - Cannot open a.png: Read Error"),
                                        Quoted("Untitled - Cannot open b.PNG: Read Error")}));
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(Frame()->m_bSlideShow);
    ExpectPalettesShown(true);
    EXPECT_EQ(Doc()->GetPathName(), "");
    EXPECT_FALSE(Doc()->m_picture.IsEmpty());
}

// Folders are listed like files; one named like a picture cannot be opened, which
// is reported, and the picture on screen stays.
TEST_F(SlideShow, AFolderNamedLikeAPictureIsListedAndReported)
{
    std::filesystem::create_directories(File("sub/album.bmp"));
    ASSERT_EQ(Run("answer file \"" + File("sub/chosen.bmp") + "\" 1\n" + CommandLine(ID_FILE_SLIDESHOW)), 0)
        << err.str();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Caption(), "Untitled - Cannot open album.bmp: the file cannot be read");
    // It was the only slide, so the show has ended.
    EXPECT_FALSE(Frame()->m_bSlideShow);
    EXPECT_FALSE(Doc()->m_picture.IsEmpty());
    EXPECT_EQ(Doc()->GetPathName(), "");
}

TEST_F(SlideShow, AChangedPictureIsAskedAboutFirst)
{
    ASSERT_EQ(Run(CommandLine(ID_TOOL_PEN) + "view tap 20 20\nanswer message no\n" + Start("b1.bmp", 1)), 0)
        << err.str();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Save changes to Untitled?"}));
    EXPECT_EQ(Doc()->GetPathName(), File("b1.bmp"));
    EXPECT_EQ(Frame()->m_nSlideIndex, 1);
    EXPECT_FALSE(std::filesystem::exists(Documents()));
}

// A slide changed by a command is never written when the show moves on: the show holds
// and asks. Cancel keeps it held on the changed slide; No and Yes go on, and only Yes
// writes the slide's file.
TEST_F(SlideShow, AChangedSlideHoldsTheShowAndAsks)
{
    // One blue corner, so the flip changes the picture.
    CDIBSectionLiteEx slide;
    ASSERT_TRUE(slide.LoadBmp(File("b1.bmp")));
    slide.WritePixel(0, 0, kBlue);
    ASSERT_TRUE(slide.SaveBmp(File("b1.bmp")));
    const auto before = ReadBytes(File("b1.bmp"));
    struct Case {
        const char* answer;
        std::string waits;
        std::string caption;
        bool written;
    } cases[] = {{"cancel", "wait 2000\nwait 6000\n", "b1.bmp", false},
                 {"no", "wait 2000\n", "b2.BMP", false},
                 {"yes", "wait 2000\n", "b2.BMP", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        WriteBytes(File("b1.bmp"), before);
        ASSERT_EQ(Run(Start("b1.bmp", 1) + CommandLine(ID_IMAGE_FLIP_H) + "answer message " + c.answer +
                      "\n" + c.waits),
                  0)
            << err.str();
        EXPECT_EQ(Messages(), (std::vector<std::string>{"Save changes to b1.bmp?"}));
        EXPECT_TRUE(Frame()->m_bSlideShow);
        EXPECT_EQ(Caption(), c.caption);
        EXPECT_EQ(ReadBytes(File("b1.bmp")) != before, c.written);
    }
}

// After a No, a slide that then cannot be opened keeps the changed picture; the next
// tick does not ask again and the declined change is never written.
TEST_F(SlideShow, ADeclinedChangeStaysDeclinedPastAFailedSlide)
{
    WriteText(File("b1x.bmp"), "BM broken");
    const auto before = ReadBytes(File("b1.bmp"));
    ASSERT_EQ(Run(Start("b1.bmp", 1) + CommandLine(ID_IMAGE_FLIP_H) +
                  "answer message no\nwait 2000\nwait 2000\nwait 2000\nwait 2000\n"),
              0)
        << err.str();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Save changes to b1.bmp?"}));
    EXPECT_EQ(Caption(), "b1.bmp");
    EXPECT_EQ(Doc()->GetPathName(), File("b1.bmp"));
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(ReadBytes(File("b1.bmp")), before);
}

// Phone photos are slides: the HEIC filter keeps them alone, turned as the file says;
// All pictures keeps them beside the rest.
TEST_F(SlideShow, PhonePhotosAreSlidesTurnedAsTheirFilesSay)
{
    std::filesystem::copy_file(TestData("heif/rotated.heic"), File("phone.heic"));
    std::filesystem::copy_file(TestData("heif/rgba-lossless.avif"), File("photo.avif"));
    ASSERT_EQ(Run(Start("b1.bmp", FilterIndexOf("x.heic")) + "state\n"), 0) << err.str();
    EXPECT_NE(out.str().find("\"slides\": [" + Quoted(File("phone.heic")) + "]"), std::string::npos)
        << out.str();
    EXPECT_EQ(Doc()->m_picture.Width(), 24);
    EXPECT_EQ(Doc()->m_picture.Height(), 32);
    ASSERT_EQ(Run(Start("b1.bmp", kAllPictures) + "state\n"), 0) << err.str();
    const std::string all = out.str();
    const std::size_t from = all.find("\"slides\": [");
    ASSERT_NE(from, std::string::npos) << all;
    const std::string slides = all.substr(from, all.find(']', from) - from);
    EXPECT_NE(slides.find(Quoted(File("phone.heic"))), std::string::npos) << slides;
    EXPECT_NE(slides.find(Quoted(File("photo.avif"))), std::string::npos) << slides;
    EXPECT_TRUE(Messages().empty());
}
