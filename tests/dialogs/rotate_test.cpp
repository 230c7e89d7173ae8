// The Rotate dialog: its fresh 90 at every opening, the angles it takes and the
// refused ones, and the turn it asks for.
#include <cmath>

#include "dialogs/dialog_test_fixture.h"
#include "dialogs/rotate_dlg.h"
#include "ids/daubery_ids.h"

// Checks the angle parser alone, then the dialog that takes the angle, then the turned picture.
// The parser hands back whole tenths of a degree, so one decimal is held exactly in an int. The
// dialog test feeds bad angles and expects a message with the dialog left open, and the last test
// compares the new size with the geometry and undoes it.
TEST(RotateAngle, TakesWholeDegreesAndOneDecimalWithinAFullTurn)
{
    const std::pair<const char*, int> taken[] = {{"90", 900},     {"-7.5", -75}, {" +360.0 ", 3600},
                                                 {"-360", -3600}, {"0", 0},      {"12.", 120}};
    for (const auto& [text, tenths] : taken) {
        // Starts at a value no row expects, so the row for 0 proves that the parser wrote its
        // result.
        int got = 1;
        EXPECT_TRUE(ParseRotateAngle(text, got)) << text;
        EXPECT_EQ(got, tenths) << text;
    }
    // Among these, 360.1 is just past the range, 1.25 has a second decimal and .5 has no digit
    // before the point.
    for (const char* text : {"", "-", "360.1", "-400", "1.25", "4 5", "1e2", ".5", "12x", "9999999"}) {
        int got = 0;
        EXPECT_FALSE(ParseRotateAngle(text, got)) << text;
    }
}

TEST_F(DialogsFixture, RotateOpensWithNinetyAndRefusesBadAnglesWhereTheyAre)
{
    ASSERT_EQ(Run(""), 0);
    for (const char* bad : {"", "361", "2.55", "abc"}) {
        Command(ID_IMAGE_ROTATE,
                {[&] {
                     EXPECT_EQ(Dialog()->GetWindowText(), "Rotate");
                     // Later passes also show that the bad angle of the pass before was not kept.
                     EXPECT_EQ(Text(IDC_ROTATE_ANGLE), "90");
                     EXPECT_EQ(FocusId(), IDC_ROTATE_ANGLE);
                     SetText(IDC_ROTATE_ANGLE, bad);
                     Press(IDOK);
                 },
                 [&] {
                     ASSERT_NE(Dialog(), nullptr);
                     EXPECT_EQ(Messages(),
                               std::vector<std::string>{"Please enter a number of degrees between -360 "
                                                        "and 360, with at most one decimal."});
                     EXPECT_EQ(FocusId(), IDC_ROTATE_ANGLE) << bad;
                     EXPECT_TRUE(AllSelected(IDC_ROTATE_ANGLE));
                     Press(IDCANCEL);
                 }});
    }
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(DialogsFixture, RotateByAnAngleGrowsThePictureInOneStep)
{
    ASSERT_EQ(Run(""), 0);
    const int width = Doc()->m_picture.Width(), height = Doc()->m_picture.Height();
    Command(ID_IMAGE_ROTATE, {[&] {
                SetText(IDC_ROTATE_ANGLE, "-90");
                Press(IDOK);
            }});
    // A quarter turn swaps the sides.
    EXPECT_EQ(Doc()->m_picture.Width(), height);
    EXPECT_EQ(Doc()->m_picture.BitCount(), 24);
    // Back to the first size, which the sums below start from.
    Command(ID_EDIT_UNDO, {});
    Command(ID_IMAGE_ROTATE, {[&] {
                SetText(IDC_ROTATE_ANGLE, "30");
                Press(IDOK);
            }});
    // A w x h picture turned by 30 degrees needs a box of w * cos + h * sin by w * sin + h * cos,
    // rounded up. For example, 100 x 50 gives 111.6 by 93.3, so 112 x 94. Taking off 1e-6 keeps a
    // rounding error from pushing a whole number up by one.
    const double c = std::cos(3.14159265358979 / 6), s = 0.5;
    EXPECT_EQ(Doc()->m_picture.Width(), static_cast<int>(std::ceil(width * c + height * s - 1e-6)));
    EXPECT_EQ(Doc()->m_picture.Height(), static_cast<int>(std::ceil(width * s + height * c - 1e-6)));
    EXPECT_EQ(Doc()->m_picture.ReadPixel(0, 0), RGB(255, 255, 255)) << "a corner in the background colour";
    EXPECT_TRUE(Doc()->IsModified());
    Command(ID_EDIT_UNDO, {});
    EXPECT_EQ(Doc()->m_picture.Width(), width);
    // One undo for each turn empties the history, so a turn is a single step.
    EXPECT_FALSE(Doc()->CanUndo());
}
