// The whole-picture commands: Attributes, Stretch and the flips, with their dialogs
// answered, and the undo, modified and size steps around them.
#include "app/files_fixture.h"
#include "ids/daubery_ids.h"

namespace {

// Red and green hold the low bytes of x and y; blue holds the bits above them, x in the upper half
// and y in the lower. So x = 300, y = 5 gives (44, 5, 16). Colours are distinct while both
// coordinates stay below 4096; the far wider pictures further down are checked by size alone.
COLORREF PatternAt(int x, int y)
{
    return RGB(x & 0xFF, y & 0xFF, ((x >> 8) << 4) | (y >> 8));
}

// Texts are keyed by control id. A field left out keeps what the dialog opened with, which is how
// a test changes the width and leaves the height alone.
DialogAnswer Ok(std::vector<std::pair<UINT, std::string>> texts = {})
{
    DialogAnswer a;
    a.texts = std::move(texts);
    return a;
}

DialogAnswer Cancel()
{
    DialogAnswer a;
    a.ok = false;
    return a;
}
} // namespace

class ImageCommands : public FilesFixture {
protected:
    // The empty run starts the program, so the document and frame exist before a test body touches
    // them. A failed ASSERT here keeps the body from running.
    void SetUp() override
    {
        FilesFixture::SetUp();
        ASSERT_EQ(Run(""), 0);
    }
    // Replaces the picture with a 24-bit one whose every pixel tells its position.
    void MakePicture(int width, int height)
    {
        ASSERT_TRUE(MakePicture24(Doc()->m_picture, width, height, PatternAt));
        // With the flag and history cleared, the new picture is the starting point: a later
        // modified mark or undo step comes from the command under test, even when a loop calls
        // this again.
        Doc()->SetModifiedFlag(false);
        Doc()->m_history.Clear();
    }
    // The answer has to be queued first, because the dialog opens and is answered inside
    // OnCommand.
    void Issue(UINT id, DialogAnswer answer)
    {
        Ws()->QueueDialogAnswer(std::move(answer));
        Frame()->OnCommand(id, 0);
    }
    // Mismatches walks whatever size the picture has now, so a wrong size has to be caught by this
    // check beside it.
    CSize Size() const { return CSize(Doc()->m_picture.Width(), Doc()->m_picture.Height()); }
    // Pixels of the picture that differ from `expected(x, y)`.
    template <class F> int Mismatches(F expected) const
    {
        int bad = 0;
        for (int y = 0; y < Doc()->m_picture.Height(); ++y)
            for (int x = 0; x < Doc()->m_picture.Width(); ++x)
                bad += Doc()->m_picture.ReadPixel(x, y) != expected(x, y);
        return bad;
    }
    void Undo() { Frame()->OnCommand(ID_EDIT_UNDO, 0); }
};

TEST_F(ImageCommands, AttributesCropsToTheTopLeftAndUndoRestores)
{
    MakePicture(192, 214);
    Issue(ID_IMAGE_ATTRIBUTES, Ok({{IDC_ATTR_WIDTH, "100"}, {IDC_ATTR_HEIGHT, "100"}}));
    EXPECT_EQ(Size(), CSize(100, 100));
    // The same coordinates give the same colours after the crop, so the kept part starts at the
    // top left corner.
    EXPECT_EQ(Mismatches(PatternAt), 0);
    EXPECT_TRUE(Doc()->IsModified());
    Undo();
    EXPECT_EQ(Size(), CSize(192, 214));
    EXPECT_EQ(Mismatches(PatternAt), 0);
}

TEST_F(ImageCommands, AttributesWiderAddsAWhiteBandOnTheRight)
{
    MakePicture(192, 214);
    Issue(ID_IMAGE_ATTRIBUTES, Ok({{IDC_ATTR_WIDTH, "300"}}));
    EXPECT_EQ(Size(), CSize(300, 214));
    EXPECT_EQ(Mismatches([](int x, int y) { return x < 192 ? PatternAt(x, y) : RGB(255, 255, 255); }), 0);
}

TEST_F(ImageCommands, AttributesUnchangedStillMarksModifiedAndReplacesTheUndoCopy)
{
    MakePicture(40, 30);
    Frame()->OnCommand(ID_IMAGE_FLIP_H, 0);
    // The flip has already set the flag; clearing it shows that Attributes sets it again though
    // the size is the same.
    Doc()->SetModifiedFlag(false);
    Issue(ID_IMAGE_ATTRIBUTES, Ok());
    EXPECT_EQ(Size(), CSize(40, 30));
    EXPECT_TRUE(Doc()->IsModified());
    // The step keeps the flipped picture itself: Undo changes nothing.
    Undo();
    EXPECT_EQ(Mismatches([](int x, int y) { return PatternAt(39 - x, y); }), 0);
}

TEST_F(ImageCommands, StretchScalesByPercentagesRoundedDown)
{
    // Each side is size * percent / 100 in whole numbers: 240 at 33 is 79.2, giving 79, and 240 at
    // 1 is 2.4, giving 2.
    struct Case {
        int width, height;
        const char* horizontal;
        const char* vertical;
        CSize expected;
    } cases[] = {
        {240, 10, "33", "100", CSize(79, 10)},
        {240, 10, "1", "100", CSize(2, 10)},
        {240, 10, "100", "250", CSize(240, 25)},
        {100, 100, "50", "50", CSize(50, 50)},
    };
    for (const Case& c : cases) {
        MakePicture(c.width, c.height);
        Issue(ID_IMAGE_STRETCH,
              Ok({{IDC_STRETCH_HORIZONTAL, c.horizontal}, {IDC_STRETCH_VERTICAL, c.vertical}}));
        EXPECT_EQ(Size(), c.expected) << c.horizontal << "/" << c.vertical;
        EXPECT_TRUE(Doc()->IsModified());
        EXPECT_TRUE(Doc()->CanUndo());
    }
    // Halving keeps one pixel of every 2 x 2 square, the same one in each.
    COLORREF first = Doc()->m_picture.ReadPixel(0, 0);
    // The last case, 100 x 100 halved, is still in the picture. Its coordinates fit in one byte,
    // so red and green of the first pixel say which source pixel was kept. With dx = 1, result
    // column 3 must come from source column 7.
    int dx = GetRValue(first), dy = GetGValue(first);
    ASSERT_TRUE(dx < 2 && dy < 2);
    EXPECT_EQ(Mismatches([&](int x, int y) { return PatternAt(2 * x + dx, 2 * y + dy); }), 0);
}

// A resize that would leave no picture, or one the memory cap refuses, says so and
// changes neither the picture nor its history (here the flip before it).
TEST_F(ImageCommands, RefusedResizesChangeNeitherThePictureNorTheUndoCopy)
{
    // On the 50 x 20 picture, 1 percent gives 50 * 1 / 100 = 0 columns. 100000 percent on both
    // sides asks for 50000 x 20000, which is refused for memory instead and makes no beep.
    struct Case {
        const char* what;
        UINT command;
        DialogAnswer answer;
        std::vector<std::string> messages;
        std::vector<std::string> beeps;
    } cases[] = {
        {"stretch to nothing",
         ID_IMAGE_STRETCH,
         Ok({{IDC_STRETCH_HORIZONTAL, "1"}}),
         {"The new size would leave no picture; nothing was changed."},
         {"ok"}},
        {"stretch past the cap",
         ID_IMAGE_STRETCH,
         Ok({{IDC_STRETCH_HORIZONTAL, "100000"}, {IDC_STRETCH_VERTICAL, "100000"}}),
         {"Out of memory."},
         {}},
        {"attributes past the cap",
         ID_IMAGE_ATTRIBUTES,
         Ok({{IDC_ATTR_WIDTH, "100000"}, {IDC_ATTR_HEIGHT, "100000"}}),
         {"Out of memory."},
         {}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakePicture(50, 20);
        Frame()->OnCommand(ID_IMAGE_FLIP_H, 0);
        Doc()->SetModifiedFlag(false);
        // Drops beeps left from earlier steps, so the comparison below sees those of the refused
        // command.
        Ws()->TakeBeeps();
        Issue(c.command, std::move(c.answer));
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(Ws()->TakeBeeps(), c.beeps);
        EXPECT_EQ(Size(), CSize(50, 20));
        EXPECT_EQ(Mismatches([](int x, int y) { return PatternAt(49 - x, y); }), 0);
        EXPECT_FALSE(Doc()->IsModified());
        // One Undo must take back the flip; a step recorded by the refused resize would leave the
        // picture flipped here.
        Undo();
        EXPECT_EQ(Mismatches(PatternAt), 0);
    }
}

TEST_F(ImageCommands, StretchByOneHundredKeepsThePictureAndMarksIt)
{
    MakePicture(37, 23);
    Issue(ID_IMAGE_STRETCH, Ok());
    EXPECT_EQ(Size(), CSize(37, 23));
    EXPECT_EQ(Mismatches(PatternAt), 0);
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(ImageCommands, StretchProductsBeyondThirtyTwoBitsDoNotWrap)
{
    // 42950 x 100000 is past 2^32; wrapped, the width would come out as 327.
    MakePicture(42950, 1);
    Issue(ID_IMAGE_STRETCH, Ok({{IDC_STRETCH_HORIZONTAL, "100000"}}));
    EXPECT_EQ(Size(), CSize(42950000, 1));
}

TEST_F(ImageCommands, StretchBeyondTheLargestWidthIsRefused)
{
    // 2200000 x 1000 is past the int range: too large a picture, never a negative width.
    MakePicture(2200000, 1);
    // 2200000 * 100000 / 100 is 2200000000, above the int limit of 2147483647.
    Issue(ID_IMAGE_STRETCH, Ok({{IDC_STRETCH_HORIZONTAL, "100000"}}));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Out of memory."});
    EXPECT_EQ(Size(), CSize(2200000, 1));
    EXPECT_FALSE(Doc()->CanUndo());
}

TEST_F(ImageCommands, CancelInEitherDialogChangesNothing)
{
    MakePicture(30, 20);
    Frame()->OnCommand(ID_IMAGE_FLIP_V, 0);
    // The flip stays in the history while its modified mark is removed, so a cancelled dialog that
    // touched either one would show.
    Doc()->SetModifiedFlag(false);
    Issue(ID_IMAGE_ATTRIBUTES, Cancel());
    Issue(ID_IMAGE_STRETCH, Cancel());
    EXPECT_EQ(Size(), CSize(30, 20));
    EXPECT_FALSE(Doc()->IsModified());
    // Undo still holds the picture from before the flip.
    Undo();
    EXPECT_EQ(Mismatches(PatternAt), 0);
}

TEST_F(ImageCommands, FlipsTwiceGiveThePictureBackAndUndoRedoWalkThem)
{
    MakePicture(31, 17);
    Frame()->OnCommand(ID_IMAGE_FLIP_H, 0);
    EXPECT_EQ(Mismatches([](int x, int y) { return PatternAt(30 - x, y); }), 0);
    Frame()->OnCommand(ID_IMAGE_FLIP_H, 0);
    EXPECT_EQ(Mismatches(PatternAt), 0);
    EXPECT_TRUE(Doc()->IsModified());

    Frame()->OnCommand(ID_IMAGE_FLIP_V, 0);
    auto flipped = [](int x, int y) { return PatternAt(x, 16 - y); };
    EXPECT_EQ(Mismatches(flipped), 0);
    Undo();
    EXPECT_EQ(Mismatches(PatternAt), 0);
    Frame()->OnCommand(ID_EDIT_REDO, 0);
    EXPECT_EQ(Mismatches(flipped), 0);
    // Three flips are in the history. The first Undo takes back the vertical one, the second the
    // later horizontal one, leaving the picture mirrored once; a third reaches the start.
    Undo();
    Undo();
    EXPECT_EQ(Mismatches([](int x, int y) { return PatternAt(30 - x, y); }), 0);
    Undo();
    EXPECT_EQ(Mismatches(PatternAt), 0);
    // Nothing in the test resets the flag after the flips, so undoing to the starting point must
    // clear it.
    EXPECT_FALSE(Doc()->IsModified()) << "back to the picture as it was";
}

TEST_F(ImageCommands, CtrlWOpensStretchWithoutChangingTheTool)
{
    const int tool = Frame()->m_nCurrentTool;
    // Here the cancel follows the key, so each of the first two state lines is written while its
    // dialog is open. The third comes after both have closed.
    ASSERT_EQ(
        Run("key Ctrl+W\nstate\nanswer dialog cancel\nkey Ctrl+E\nstate\nanswer dialog cancel\nstate\n"), 0)
        << err.str();
    std::istringstream lines(out.str());
    std::string inStretch, inAttributes, after;
    std::getline(lines, inStretch);
    std::getline(lines, inAttributes);
    std::getline(lines, after);
    EXPECT_NE(inStretch.find("\"dialog\": \"Stretch\""), std::string::npos) << inStretch;
    EXPECT_NE(inAttributes.find("\"dialog\": \"Attributes\""), std::string::npos) << inAttributes;
    EXPECT_NE(after.find("\"dialog\": null"), std::string::npos) << after;
    EXPECT_NE(after.find("\"tool\": " + std::to_string(tool)), std::string::npos) << after;
}

TEST_F(ImageCommands, ScriptAnswersTypingAndTheMissingAnswer)
{
    // A refused OK keeps the dialog open for the next answer; typed keys reach its field.
    const int width = Size().cx;
    // Both answers are queued before the first Ctrl+W: 0 is refused with a message, then 50 is
    // accepted. The second Ctrl+W finds no answer left, so the typed 25 and Return complete it.
    ASSERT_EQ(Run("answer dialog " + DialogField(IDC_STRETCH_HORIZONTAL, "0") + " ok\nanswer dialog " +
                  DialogField(IDC_STRETCH_HORIZONTAL, "50") +
                  " ok\nkey Ctrl+W\n"
                  "key Ctrl+W\ntype 25\nkey Return\nstate\n"),
              0)
        << err.str();
    EXPECT_NE(out.str().find("\"messages\": [\"Please enter an integer between 1 and 100000.\"]"),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("\"dialog\": null"), std::string::npos);
    // Evaluated left to right, this rounds down after each stretch as the two commands do: a width
    // of 101 becomes 50, then 12.
    EXPECT_EQ(Size().cx, width * 50 / 100 * 25 / 100);

    // A script that ends with a dialog still waiting for an answer fails with code 2, as does an
    // answer naming a control the dialog lacks.
    EXPECT_EQ(Run("key Ctrl+E\n"), 2);
    EXPECT_NE(err.str().find("no answer queued for the dialog \"Attributes\""), std::string::npos)
        << err.str();
    EXPECT_EQ(Run("answer dialog 999=1 ok\nkey Ctrl+E\n"), 2);
    EXPECT_NE(err.str().find("has no control 999"), std::string::npos) << err.str();
}
