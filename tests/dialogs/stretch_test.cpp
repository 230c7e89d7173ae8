// The Stretch dialog: its template, the fresh 100 % at every opening, and the
// refused values.
#include "dialogs/dialog_test_fixture.h"

namespace {
constexpr UINT kStretch = 32777;
}

TEST_F(DialogsFixture, StretchLaysOutItsTemplateAndFocusesTheHorizontalField)
{
    ASSERT_EQ(Run(""), 0);
    struct Control {
        UINT id;
        int x, y, cx, cy;
    };
    const Control expected[] = {
        {1036, 76, 15, 32, 12}, {1037, 76, 34, 32, 12}, {1, 19, 63, 40, 14}, {2, 84, 63, 40, 14}};
    Command(kStretch, {[&] {
                CDialog* d = Dialog();
                ASSERT_NE(d, nullptr);
                EXPECT_EQ(d->GetWindowText(), "Stretch");
                CRect client, size(0, 0, 141, 84);
                d->GetClientRect(&client);
                d->MapDialogRect(&size);
                EXPECT_EQ(client.Size(), size.Size());
                EXPECT_EQ(d->Children().size(), 8u);
                for (const Control& c : expected) {
                    CRect r(c.x, c.y, c.x + c.cx, c.y + c.cy);
                    d->MapDialogRect(&r);
                    EXPECT_EQ(d->GetDlgItem(c.id)->GetWindowRectInParent(), r) << c.id;
                }
                EXPECT_EQ(FocusId(), 1036u);
                EXPECT_TRUE(AllSelected(1036));
                Press(IDCANCEL);
            }});
}

TEST_F(DialogsFixture, StretchOpensWithOneHundredEveryTime)
{
    ASSERT_EQ(Run(""), 0);
    for (UINT button : {IDOK, IDCANCEL, IDCANCEL}) {
        Command(kStretch, {[&] {
                    EXPECT_EQ(Text(1036), "100");
                    EXPECT_EQ(Text(1037), "100");
                    SetText(1036, "50");
                    SetText(1037, "20");
                    Press(button);
                }});
    }
}

TEST_F(DialogsFixture, StretchRefusesEmptyAndOutOfRangeFieldsWhereTheyAre)
{
    ASSERT_EQ(Run(""), 0);
    struct Case {
        const char* horizontal;
        const char* vertical;
        const char* message;
        UINT focus;
    } cases[] = {
        {"", "100", "Please enter an integer.", 1036},
        {"0", "100", "Please enter an integer between 1 and 100000.", 1036},
        {"100", "", "Please enter an integer.", 1037},
        {"100", "100001", "Please enter an integer between 1 and 100000.", 1037},
    };
    for (const Case& c : cases) {
        Command(kStretch, {[&] {
                               SetText(1036, c.horizontal);
                               SetText(1037, c.vertical);
                               Press(IDOK);
                           },
                           [&] {
                               ASSERT_NE(Dialog(), nullptr);
                               EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
                               EXPECT_EQ(FocusId(), c.focus) << c.horizontal << "/" << c.vertical;
                               EXPECT_TRUE(AllSelected(c.focus));
                               Press(IDCANCEL);
                           }});
    }
    EXPECT_FALSE(Doc()->IsModified());
}
