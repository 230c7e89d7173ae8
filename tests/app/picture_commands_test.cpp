// Rotate Left/Right/180, Invert Colours, Greyscale, Crop to Selection and Autocrop
// through their commands, against ImageMagick's results for the same files
// (tests/data/commands, made once with ImageMagick 6.9.11) and small references here,
// with the history step each one makes.
#include <cmath>
#include <cstring>

#include "app/files_fixture.h"
#include "canvas/picture_tones.h"
#include "ids/daubery_ids.h"
#include "support/script_lines.h"

namespace {

// One row of the comparison table. `name` is the stem of the expected file, so "crop" at depth 8
// is read from commands/crop-8.bmp, and a new row needs a file for each of the four depths.
struct Reference {
    const char* name;
    unsigned command;
    // A selection dragged out first (canvas points), or none.
    bool select;
    // Whether the depth and the colour table stay as they were.
    bool keepsForm;
};

// Only "crop" needs a selection. Only "negate" may change the colour table, yet the depth check in
// the test still covers it, because that check does not look at `keepsForm`.
const Reference kReferences[] = {
    {"rotate90", ID_IMAGE_ROTATE_RIGHT, false, true},
    {"rotate270", ID_IMAGE_ROTATE_LEFT, false, true},
    {"rotate180", ID_IMAGE_ROTATE_180, false, true},
    {"negate", ID_IMAGE_INVERT, false, false},
    {"crop", ID_IMAGE_CROP, true, true},
    {"trim", ID_IMAGE_AUTOCROP, false, true},
};

// The stored bytes, not the colours: in a paletted picture these are indexes into the table, so
// equal rows say nothing about the table itself.
std::vector<BYTE> Rows(const CDIBSectionLite& p)
{
    return std::vector<BYTE>(p.m_pBits, p.m_pBits + p.RowBytes());
}

} // namespace

class PictureCommands : public FilesFixture {
protected:
    // Goes straight to the frame without a script, so it acts on the picture the last Run left,
    // and the result can be read on the next line.
    void Command(unsigned id) { Frame()->OnCommand(id, 0); }
    // Pixels of the picture that differ from `expected` (the sizes must agree).
    int Mismatches(const CDIBSectionLiteEx& expected) const
    {
        const CDIBSectionLiteEx& p = Doc()->m_picture;
        // A size that differs gives -1 rather than a count, which fails the callers' comparison
        // with 0 and keeps the loop inside both pictures.
        if (p.Width() != expected.Width() || p.Height() != expected.Height())
            return -1;
        int bad = 0;
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x)
                bad += p.ReadPixel(x, y) != expected.ReadPixel(x, y);
        return bad;
    }
};

TEST_F(PictureCommands, MatchImageMagickAtEveryDepthAndUndoRedoExactly)
{
    for (int depth : {1, 4, 8, 24}) {
        for (const Reference& ref : kReferences) {
            SCOPED_TRACE(std::string(ref.name) + " at " + std::to_string(depth));
            const std::string source = TestData("commands/src-" + std::to_string(depth) + ".bmp");
            // The drag's end point lies outside the selection: 3,2 to 12,10 takes columns 3 to 11
            // and rows 2 to 9, a crop of 9 x 8.
            const std::string select =
                ref.select ? CommandLine(ID_TOOL_SELECT) + "view drag 3 2 12 10\n" : "";
            ASSERT_EQ(Run(select, "start " + source), 0) << err.str();
            CDIBSectionLiteEx expected;
            ASSERT_TRUE(expected.LoadBmp(
                TestData("commands/" + std::string(ref.name) + "-" + std::to_string(depth) + ".bmp")));
            // A copy taken before the command, since the document's own picture is what the
            // command and the undo change.
            CDIBSectionLiteEx original;
            ASSERT_TRUE(original.CopyFrom(Doc()->m_picture));

            Command(ref.command);
            EXPECT_EQ(Mismatches(expected), 0);
            EXPECT_EQ(Doc()->m_picture.BitCount(), depth);
            if (ref.keepsForm) {
                EXPECT_EQ(std::memcmp(Doc()->m_picture.m_info.bmiColors, original.m_info.bmiColors,
                                      sizeof(RGBQUAD) * original.m_nColorCount),
                          0);
            }
            EXPECT_TRUE(Doc()->IsModified());

            Command(ID_EDIT_UNDO);
            EXPECT_EQ(Doc()->m_picture.Width(), original.Width());
            EXPECT_EQ(Doc()->m_picture.BitCount(), depth);
            EXPECT_EQ(Rows(Doc()->m_picture), Rows(original));
            // The modified mark follows the place in the history: undoing the only step since
            // loading clears it again.
            EXPECT_FALSE(Doc()->IsModified());
            Command(ID_EDIT_REDO);
            EXPECT_EQ(Mismatches(expected), 0);
        }
    }
}

TEST_F(PictureCommands, QuarterTurnsComeBackAndEachIsOneStep)
{
    ASSERT_EQ(Run("", "start " + TestData("commands/src-4.bmp")), 0) << err.str();
    const std::vector<BYTE> before = Rows(Doc()->m_picture);
    // 90 + 180 + 90 degrees make a full turn, so every byte must be back in its place although the
    // width and height were swapped on the way.
    for (unsigned id : {ID_IMAGE_ROTATE_RIGHT, ID_IMAGE_ROTATE_180, ID_IMAGE_ROTATE_RIGHT})
        Command(id);
    EXPECT_EQ(Rows(Doc()->m_picture), before) << "a whole turn";
    Command(ID_IMAGE_ROTATE_LEFT);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(Rows(Doc()->m_picture), before);
    // The left turn is already undone, so three undos remain for three turns. The rows are the
    // same before and after the whole turn and cannot show how many steps were taken back; the
    // empty history below does.
    for (int i = 0; i < 3; ++i)
        Command(ID_EDIT_UNDO);
    EXPECT_EQ(Rows(Doc()->m_picture), before) << "back at the start";
    EXPECT_FALSE(Doc()->CanUndo());
}

// Greyscale's integer luma, and both tones on the selection only: a paletted picture
// gets entries for the new colours (or widens), the rest of the picture stays.
TEST_F(PictureCommands, TonesOnTheSelectionOnlyAtEveryDepth)
{
    for (int depth : {1, 4, 8, 24}) {
        for (Tone tone : {Tone::Invert, Tone::Grey}) {
            SCOPED_TRACE(std::to_string(depth) + (tone == Tone::Grey ? " grey" : " invert"));
            const std::string source = TestData("commands/src-" + std::to_string(depth) + ".bmp");
            ASSERT_EQ(Run(CommandLine(ID_TOOL_SELECT) + "view drag 2 3 12 11\n", "start " + source), 0)
                << err.str();
            // The expected colours are worked out from this copy, because the command overwrites
            // the pixels they come from.
            CDIBSectionLiteEx original;
            ASSERT_TRUE(original.CopyFrom(Doc()->m_picture));
            Command(tone == Tone::Grey ? ID_IMAGE_GREYSCALE : ID_IMAGE_INVERT);
            int bad = 0;
            for (int y = 0; y < original.Height(); ++y)
                for (int x = 0; x < original.Width(); ++x) {
                    const COLORREF c = original.ReadPixel(x, y);
                    // The same half-open rectangle as the drag 2,3 to 12,11 selects: column 12 and
                    // row 11 must keep their colours.
                    const bool inside = x >= 2 && x < 12 && y >= 3 && y < 11;
                    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
                    // The weights add up to 1000 and the 500 rounds to the nearest value: pure red
                    // gives (76245 + 500) / 1000 = 76, and white stays exactly 255.
                    const int luma = (299 * r + 587 * g + 114 * b + 500) / 1000;
                    const COLORREF want = !inside              ? c
                                          : tone == Tone::Grey ? RGB(luma, luma, luma)
                                                               : RGB(255 - r, 255 - g, 255 - b);
                    bad += Pixel(x, y) != want;
                }
            EXPECT_EQ(bad, 0);
            Command(ID_EDIT_UNDO);
            // Undo must bring back the old depth as well, even where the new colours made the
            // picture widen.
            EXPECT_EQ(Doc()->m_picture.BitCount(), depth);
            EXPECT_EQ(Rows(Doc()->m_picture), Rows(original));
        }
    }
}

TEST_F(PictureCommands, GreyscaleOfAPalettedPictureGreysItsTable)
{
    ASSERT_EQ(Run("", "start " + TestData("commands/src-8.bmp")), 0) << err.str();
    CDIBSectionLiteEx original;
    ASSERT_TRUE(original.CopyFrom(Doc()->m_picture));
    Command(ID_IMAGE_GREYSCALE);
    EXPECT_EQ(Doc()->m_picture.BitCount(), 8);
    // With no selection the whole picture turns grey through its table alone, so the pixel bytes
    // must not move; the loop below then checks the table entry by entry.
    EXPECT_EQ(Rows(Doc()->m_picture), Rows(original)) << "the indexes stay";
    for (int i = 0; i < original.m_nColorCount; ++i) {
        const RGBQUAD q = original.m_info.bmiColors[i], g = Doc()->m_picture.m_info.bmiColors[i];
        const int luma = (299 * q.rgbRed + 587 * q.rgbGreen + 114 * q.rgbBlue + 500) / 1000;
        ASSERT_TRUE(g.rgbRed == luma && g.rgbGreen == luma && g.rgbBlue == luma) << i;
    }
}

TEST_F(PictureCommands, AutocropOfOneColourBeepsAndCropNeedsASelection)
{
    ASSERT_EQ(Run("state\n"), 0) << err.str();
    EXPECT_NE(LastState().find("\"" + std::to_string(ID_IMAGE_CROP) + "\": false"), std::string::npos);
    EXPECT_NE(LastState().find("\"" + std::to_string(ID_IMAGE_AUTOCROP) + "\": true"), std::string::npos);
    const CSize size(Doc()->m_picture.Width(), Doc()->m_picture.Height());
    // Empties the list first, so that only beeps from the two commands below are counted.
    Ws()->TakeBeeps();
    Command(ID_IMAGE_AUTOCROP);
    Command(ID_IMAGE_CROP);
    // Two commands but one beep. Neither may change the size, add a history step or mark the
    // picture as modified.
    EXPECT_EQ(Ws()->TakeBeeps().size(), 1u);
    EXPECT_EQ(CSize(Doc()->m_picture.Width(), Doc()->m_picture.Height()), size);
    EXPECT_FALSE(Doc()->CanUndo());
    EXPECT_FALSE(Doc()->IsModified());
    ASSERT_EQ(Run(CommandLine(ID_TOOL_SELECT) + "view drag 10 10 30 20\nstate\n"), 0) << err.str();
    EXPECT_NE(LastState().find("\"" + std::to_string(ID_IMAGE_CROP) + "\": true"), std::string::npos);
}

TEST_F(PictureCommands, KeysReachTheCommands)
{
    ASSERT_EQ(Run("", "start " + TestData("commands/src-24.bmp")), 0) << err.str();
    CDIBSectionLiteEx turned;
    ASSERT_TRUE(turned.LoadBmp(TestData("commands/rotate90-24.bmp")));
    ASSERT_EQ(Run("key Ctrl+R\n", "start " + TestData("commands/src-24.bmp")), 0) << err.str();
    EXPECT_EQ(Mismatches(turned), 0);
    // Right, left, left, right add up to no turn, and two inversions cancel. If Ctrl+L did
    // nothing, the two right turns would leave the picture upside down.
    ASSERT_EQ(Run("key Ctrl+R\nkey Ctrl+L\nkey Ctrl+L\nkey Ctrl+R\nkey Ctrl+I\nkey Ctrl+I\n",
                  "start " + TestData("commands/src-24.bmp")),
              0)
        << err.str();
    CDIBSectionLiteEx original;
    ASSERT_TRUE(original.LoadBmp(TestData("commands/src-24.bmp")));
    EXPECT_EQ(Mismatches(original), 0);
    // Shows that the picture matches because the steps cancelled out, not because no key arrived.
    EXPECT_TRUE(Doc()->CanUndo());
    // The state is written while the Resize dialog is still open, and the cancel after it leaves
    // the cropped size alone: 50 - 10 = 40 wide and 40 - 10 = 30 high.
    ASSERT_EQ(Run(CommandLine(ID_TOOL_SELECT) +
                  "view drag 10 10 50 40\nkey Ctrl+Shift+X\nkey Ctrl+Shift+W\nstate\n"
                  "answer dialog cancel\n"),
              0)
        << err.str();
    EXPECT_EQ(Doc()->m_picture.Width(), 40);
    EXPECT_EQ(Doc()->m_picture.Height(), 30);
    EXPECT_NE(LastState().find("\"dialog\": \"Resize\""), std::string::npos);
}

TEST_F(PictureCommands, ResizeWithoutSmoothIsStretchAndWithItAveragesAndPastTheCapChangesNothing)
{
    auto resize = [&](std::vector<std::pair<UINT, std::string>> texts) {
        DialogAnswer a;
        a.texts = std::move(texts);
        // The answer has to be waiting before the command is sent, because the dialog opens and
        // closes within that call.
        Ws()->QueueDialogAnswer(std::move(a));
        Command(ID_IMAGE_RESIZE);
    };
    ASSERT_EQ(Run("", "start " + TestData("commands/src-4.bmp")), 0) << err.str();
    CDIBSectionLiteEx stretched;
    ASSERT_TRUE(stretched.CopyFrom(Doc()->m_picture));
    ASSERT_TRUE(stretched.Resize(31, 5, true));
    // The ratio is switched off before the sizes are given, as otherwise the height would follow
    // the width. 31 x 5 widens and flattens the 14 x 12 picture in one go.
    resize({{IDC_RESIZE_KEEP_ASPECT, "0"},
            {IDC_RESIZE_SMOOTH, "0"},
            {IDC_RESIZE_WIDTH, "31"},
            {IDC_RESIZE_HEIGHT, "5"}});
    EXPECT_EQ(Doc()->m_picture.BitCount(), 4) << "exactly Stretch, palette and all";
    EXPECT_EQ(Rows(Doc()->m_picture), Rows(stretched));
    Command(ID_EDIT_UNDO);

    // 14 x 12 to 7 x 6 with the ratio kept: each new pixel the mean of a 2 x 2 block.
    CDIBSectionLiteEx original;
    ASSERT_TRUE(original.CopyFrom(Doc()->m_picture));
    // Only the width is given, so this relies on the ratio and smoothing boxes both being on when
    // the dialog opens, although the call before switched them off.
    resize({{IDC_RESIZE_WIDTH, "7"}});
    ASSERT_EQ(Doc()->m_picture.Width(), 7);
    ASSERT_EQ(Doc()->m_picture.Height(), 6);
    int bad = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 7; ++x) {
            int sum[3] = {};
            for (int k = 0; k < 4; ++k) {
                // `k` runs over the block as (0,0), (1,0), (0,1), (1,1); new pixel 3,2 reads
                // columns 6 and 7 of rows 4 and 5.
                const COLORREF c = original.ReadPixel(2 * x + k % 2, 2 * y + k / 2);
                sum[0] += GetRValue(c), sum[1] += GetGValue(c), sum[2] += GetBValue(c);
            }
            // Halves round up: a sum of 10 is 2.5 and becomes 3.
            auto mean = [](int s) { return static_cast<int>(std::lround(s / 4.0)); };
            bad += Pixel(x, y) != RGB(mean(sum[0]), mean(sum[1]), mean(sum[2]));
        }
    EXPECT_EQ(bad, 0);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(Rows(Doc()->m_picture), Rows(original));

    Ws()->TakeMessages();
    // Ten thousand million pixels, about 5 GB even at 4 bits each.
    resize({{IDC_RESIZE_KEEP_ASPECT, "0"}, {IDC_RESIZE_WIDTH, "100000"}, {IDC_RESIZE_HEIGHT, "100000"}});
    EXPECT_EQ(Ws()->TakeMessages(), std::vector<std::string>{"Out of memory."});
    EXPECT_EQ(Rows(Doc()->m_picture), Rows(original));
    // The undo above left the smoothed resize to be redone. A refused resize must add no step,
    // since a new step would drop it.
    EXPECT_TRUE(Doc()->CanRedo()) << "the history as it was";
    EXPECT_FALSE(Doc()->IsModified());
}

// Inverting a selection leaves it selected, so its piece moves on with the new colours;
// the invert and the move are a step each.
TEST_F(PictureCommands, AnInvertedSelectionStaysSelectedAndMovesInverted)
{
    // The pen dot at 15,15 is black on white, so inside the selection the dot turns white and its
    // surroundings black, while 35,35 lies outside and stays white.
    ASSERT_EQ(Run(CommandLine(ID_TOOL_PEN) + "view tap 15 15\n" + CommandLine(ID_TOOL_SELECT) +
                  "view drag 10 10 30 30\n" + CommandLine(ID_IMAGE_INVERT) + "state\n"),
              0)
        << err.str();
    EXPECT_NE(LastState().find("\"selection\": [10, 10, 30, 30]"), std::string::npos) << LastState();
    EXPECT_EQ(Pixel(15, 15), RGB(255, 255, 255));
    EXPECT_EQ(Pixel(20, 20), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(35, 35), RGB(255, 255, 255));
    // The second drag starts inside the selection and so moves it by 40,40: the dot goes from
    // 15,15 to 55,55, and the pixel at 60,60 comes from 20,20.
    ASSERT_EQ(Run(CommandLine(ID_TOOL_PEN) + "view tap 15 15\n" + CommandLine(ID_TOOL_SELECT) +
                  "view drag 10 10 30 30\n" + CommandLine(ID_IMAGE_INVERT) + "view drag 20 20 60 60\n"),
              0)
        << err.str();
    EXPECT_EQ(Pixel(55, 55), RGB(255, 255, 255)) << "the inverted pen dot, moved";
    EXPECT_EQ(Pixel(60, 60), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(20, 20), RGB(255, 255, 255)) << "the hole in the background colour";
    // The first undo puts the piece back still inverted; the second takes back the inversion and
    // leaves the pen dot, which is a step of its own.
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(Pixel(20, 20), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(60, 60), RGB(255, 255, 255));
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(Pixel(20, 20), RGB(255, 255, 255));
    EXPECT_EQ(Pixel(15, 15), RGB(0, 0, 0));
}
