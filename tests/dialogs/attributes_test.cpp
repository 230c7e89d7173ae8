// The Attributes dialog: its template as laid out, what it shows at start, and which
// field a refused value sends the focus to.
#include <filesystem>

#include "dialogs/attributes.h"
#include "dialogs/dialog_test_fixture.h"
#include "ids/daubery_ids.h"

namespace {
}

TEST(AttributesPictureInfo, SaysTheDepthColoursAndTransparency)
{
    struct Case {
        int bits;
        DWORD clrUsed;
        bool alpha;
        const char* shown;
    };
    // With clrUsed at 0 the number of colours follows from the depth, so 1 bit gives 2; a count in
    // the header wins, so 8 bits with 17 says 17 and not 256. The last two cases differ only in
    // the alpha flag.
    for (const Case c :
         {Case{1, 0, false, "1-bit palette, 2 colours"}, Case{8, 17, false, "8-bit palette, 17 colours"},
          Case{24, 0, false, "24-bit colour"}, Case{32, 0, false, "32-bit colour"},
          Case{32, 0, true, "32-bit with transparency"}}) {
        BITMAPINFOHEADER h{};
        h.biSize = sizeof h;
        h.biWidth = h.biHeight = 2;
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(c.bits);
        h.biClrUsed = c.clrUsed;
        CDIBSectionLite picture;
        ASSERT_TRUE(picture.CreateFromInfo(&h, nullptr, nullptr));
        // The header set up above says nothing of transparency, so the flag is set on the picture
        // once it exists.
        picture.m_bAlpha = c.alpha;
        EXPECT_EQ(AttributesPictureInfo(picture), c.shown);
    }
    // A picture that was never created has nothing to describe and gives an empty text.
    EXPECT_EQ(AttributesPictureInfo(CDIBSectionLite()), "");
}

TEST(AttributesFileName, StripsTheDocumentsFolderOnly)
{
    const std::string docs = "/home/u/Documents";
    // The folder is cut off only where a slash follows it, and that slash stays in the shown name.
    // Documents2 starts with the same letters but is another folder, so its path stays whole, as
    // does the path of the folder itself.
    struct Case {
        const char* path;
        const char* shown;
    } cases[] = {
        {"/home/u/Documents/pic.bmp", "/pic.bmp"},
        {"/home/u/Documents/a/b.png", "/a/b.png"},
        {"/home/u/Documents2/pic.bmp", "/home/u/Documents2/pic.bmp"},
        {"/tmp/pic.bmp", "/tmp/pic.bmp"},
        {"/home/u/Documents", "/home/u/Documents"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AttributesFileName(c.path, docs), c.shown) << c.path;
}

TEST_F(DialogsFixture, AttributesLaysOutItsTemplateAtItsOwnSize)
{
    ASSERT_EQ(Run(""), 0);
    struct Control {
        UINT id;
        int x, y, cx, cy;
    };
    // Named controls of template IDD_ATTRIBUTES, in dialog units.
    const Control expected[] = {{IDC_ATTR_INFO, 7, 27, 125, 8},
                                {IDC_ATTR_WIDTH, 27, 41, 32, 12},
                                {IDC_ATTR_HEIGHT, 87, 41, 32, 12},
                                {IDOK, 8, 63, 50, 14},
                                {IDCANCEL, 97, 63, 50, 14},
                                {IDC_ATTR_FILE_NAME, 52, 7, 99, 9},
                                {IDC_ATTR_SIZE_ON_DISK, 52, 17, 99, 9}};
    // The step runs inside the dialog's modal loop, before Command returns, so it can capture the
    // locals by reference. It closes the dialog itself at the end.
    Command(ID_IMAGE_ATTRIBUTES, {[&] {
                CDialog* d = Dialog();
                ASSERT_NE(d, nullptr);
                EXPECT_EQ(d->GetWindowText(), "Attributes");
                // 157 by 84 is the template's size in dialog units. MapDialogRect turns it into
                // pixels, so no pixel size is written down here.
                CRect client, size(0, 0, 157, 84);
                d->GetClientRect(&client);
                d->MapDialogRect(&size);
                EXPECT_EQ(client.Size(), size.Size());
                // The seven controls in the table and four more that are only counted.
                EXPECT_EQ(d->Children().size(), 11u);
                for (const Control& c : expected) {
                    CWnd* w = d->GetDlgItem(c.id);
                    ASSERT_NE(w, nullptr) << c.id;
                    // MapDialogRect works on edges, so the width and height are first added to the
                    // corner.
                    CRect r(c.x, c.y, c.x + c.cx, c.y + c.cy);
                    d->MapDialogRect(&r);
                    EXPECT_EQ(w->GetWindowRectInParent(), r) << c.id;
                }
                EXPECT_EQ(Text(1), "OK");
                EXPECT_EQ(Text(2), "Cancel");
                auto style = [&](UINT id) { return dynamic_cast<CEdit*>(d->GetDlgItem(id))->GetStyle(); };
                EXPECT_TRUE(style(IDC_ATTR_WIDTH) & ES_NUMBER);
                EXPECT_TRUE(style(IDC_ATTR_HEIGHT) & ES_NUMBER);
                EXPECT_TRUE(style(IDC_ATTR_FILE_NAME) & ES_READONLY);
                EXPECT_TRUE(style(IDC_ATTR_SIZE_ON_DISK) & ES_READONLY);
                Press(IDCANCEL);
            }});
}

TEST_F(DialogsFixture, AttributesOfANeverSavedPictureShowNoNameAndNoSize)
{
    ASSERT_EQ(Run(""), 0);
    // Taken before the dialog opens, to compare with the numbers it puts in its two fields.
    const int w = Doc()->m_picture.Width(), h = Doc()->m_picture.Height();
    Command(ID_IMAGE_ATTRIBUTES, {[&] {
                EXPECT_EQ(Text(IDC_ATTR_FILE_NAME), "");
                EXPECT_EQ(Text(IDC_ATTR_SIZE_ON_DISK), "Not avalible");
                EXPECT_EQ(Text(IDC_ATTR_INFO), "24-bit colour");
                EXPECT_EQ(Text(IDC_ATTR_WIDTH), std::to_string(w));
                EXPECT_EQ(Text(IDC_ATTR_HEIGHT), std::to_string(h));
                EXPECT_EQ(FocusId(), 182u);
                // With the whole number selected, the first key typed replaces it.
                EXPECT_TRUE(AllSelected(IDC_ATTR_WIDTH));
                Press(IDCANCEL);
            }});
}

TEST_F(DialogsFixture, AttributesOfAPictureInTheDocumentsFolderShowItsNameAndBytes)
{
    // copy_file does not create missing folders, so the documents folder has to be there first.
    std::filesystem::create_directories(Documents());
    const std::string path = Documents() + "/holiday.jpg";
    // The test works on a copy, because it deletes the file further down.
    std::filesystem::copy_file(std::string(DAUBERY_TESTDATA) + "/jpeg/testimgari.jpg", path);
    ASSERT_EQ(Run("", "start " + path), 0);
    // The name and size lines depend on the document having taken this path, so that is settled
    // before the dialog is looked at.
    ASSERT_EQ(Doc()->GetPathName(), path);
    const auto bytes = std::filesystem::file_size(path);
    Command(ID_IMAGE_ATTRIBUTES, {[&] {
                EXPECT_EQ(Text(IDC_ATTR_FILE_NAME), "/holiday.jpg");
                EXPECT_EQ(Text(IDC_ATTR_INFO), "24-bit colour");
                EXPECT_EQ(Text(IDC_ATTR_SIZE_ON_DISK), std::to_string(bytes));
                Press(IDCANCEL);
            }});
    // Gone from the disk since: the size line says so.
    std::filesystem::remove(path);
    // The document still has its path, but the size is looked up afresh at each opening, so the
    // line changes although the picture is still open.
    Command(ID_IMAGE_ATTRIBUTES, {[&] {
                EXPECT_EQ(Text(IDC_ATTR_SIZE_ON_DISK), "Not avalible");
                Press(IDCANCEL);
            }});
}

TEST_F(DialogsFixture, AttributesRangeErrorInTheHeightFocusesTheWidthField)
{
    ASSERT_EQ(Run(""), 0);
    // 0 and 100001 lie just outside the range on either side. The height is read first: when it is
    // empty, reading stops there with the focus on it, and when only the width is empty, the
    // height has already been read without complaint.
    struct Case {
        const char* width;
        const char* height;
        const char* message;
        UINT focus;
    } cases[] = {
        // Both numbers are read before either range check: the width was read last.
        {"100", "0", "Please enter an integer between 1 and 100000.", IDC_ATTR_WIDTH},
        {"0", "100", "Please enter an integer between 1 and 100000.", IDC_ATTR_WIDTH},
        {"100", "100001", "Please enter an integer between 1 and 100000.", IDC_ATTR_WIDTH},
        // A non-number stops at its own field.
        {"100", "", "Please enter an integer.", IDC_ATTR_HEIGHT},
        {"", "100", "Please enter an integer.", IDC_ATTR_WIDTH},
    };
    for (const Case& c : cases) {
        // Two steps, because the outcome of OK is looked at on the next turn of the modal loop.
        // That the second step still finds a dialog shows that the refusal kept it open.
        Command(ID_IMAGE_ATTRIBUTES, {[&] {
                                          SetText(IDC_ATTR_WIDTH, c.width);
                                          SetText(IDC_ATTR_HEIGHT, c.height);
                                          Press(IDOK);
                                      },
                                      [&] {
                                          ASSERT_NE(Dialog(), nullptr) << c.width << "x" << c.height;
                                          // The whole list is compared, so a second message for
                                          // the same OK would fail too.
                                          EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
                                          EXPECT_EQ(FocusId(), c.focus) << c.width << "x" << c.height;
                                          // For a field left empty this means a selection from 0
                                          // to 0, which equals its length.
                                          EXPECT_TRUE(AllSelected(c.focus));
                                          Press(IDCANCEL);
                                      }});
    }
    // After five refused and cancelled dialogs the picture must be untouched, with no undo step
    // left behind.
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_FALSE(Doc()->CanUndo());
}
