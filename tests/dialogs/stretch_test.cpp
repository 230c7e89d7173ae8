// The Stretch dialog: its template, the fresh 100 % at every opening, and the
// refused values.
#include "dialogs/dialog_test_fixture.h"
#include "ids/daubery_ids.h"

namespace {
}

TEST_F(DialogsFixture, StretchLaysOutItsTemplateAndFocusesTheHorizontalField)
{
    ASSERT_EQ(Run(""), 0);
    struct Control {
        UINT id;
        int x, y, cx, cy;
    };
    // Places in dialog units as x, y, width and height. They are mapped to pixels by the open
    // dialog before they are compared.
    const Control expected[] = {{IDC_STRETCH_HORIZONTAL, 76, 15, 32, 12},
                                {IDC_STRETCH_VERTICAL, 76, 34, 32, 12},
                                {IDOK, 19, 63, 40, 14},
                                {IDCANCEL, 84, 63, 40, 14}};
    Command(ID_IMAGE_STRETCH, {[&] {
                CDialog* d = Dialog();
                ASSERT_NE(d, nullptr);
                EXPECT_EQ(d->GetWindowText(), "Stretch");
                // The client area is 141 by 84 dialog units. `size` starts at the origin, so once
                // mapped it holds the expected pixel size.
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
                // The whole text is selected at opening, so typing a number replaces the 100.
                EXPECT_TRUE(AllSelected(IDC_STRETCH_HORIZONTAL));
                Press(IDCANCEL);
            }});
}

TEST_F(DialogsFixture, StretchOpensWithOneHundredEveryTime)
{
    ASSERT_EQ(Run(""), 0);
    // Each opening follows a different ending: the second comes after OK with 50 and 20, the third
    // after Cancel with the same values typed. Neither way of closing may carry the numbers over
    // to the next opening.
    for (UINT button : {IDOK, IDCANCEL, IDCANCEL}) {
        Command(ID_IMAGE_STRETCH, {[&] {
                    EXPECT_EQ(Text(IDC_STRETCH_HORIZONTAL), "100");
                    EXPECT_EQ(Text(IDC_STRETCH_VERTICAL), "100");
                    SetText(IDC_STRETCH_HORIZONTAL, "50");
                    SetText(IDC_STRETCH_VERTICAL, "20");
                    Press(button);
                }});
    }
}

TEST_F(DialogsFixture, StretchRefusesEmptyAndOutOfRangeFieldsWhereTheyAre)
{
    ASSERT_EQ(Run(""), 0);
    // Each case has one bad field and a valid 100 in the other, so the message and the focus can
    // be traced to that field. The numbers lie just outside the limits: 0 is one below 1, and
    // 100001 is one above 100000.
    struct Case {
        const char* horizontal;
        const char* vertical;
        const char* message;
        UINT focus;
    } cases[] = {
        {"", "100", "Please enter an integer.", IDC_STRETCH_HORIZONTAL},
        {"0", "100", "Please enter an integer between 1 and 100000.", IDC_STRETCH_HORIZONTAL},
        {"100", "", "Please enter an integer.", IDC_STRETCH_VERTICAL},
        {"100", "100001", "Please enter an integer between 1 and 100000.", IDC_STRETCH_VERTICAL},
    };
    for (const Case& c : cases) {
        // Two steps are needed because the refusal shows only after OK has been handled. The
        // second step can run only if the dialog stayed open; had OK closed it, Command would
        // report a step left in the queue.
        Command(ID_IMAGE_STRETCH, {[&] {
                                       SetText(IDC_STRETCH_HORIZONTAL, c.horizontal);
                                       SetText(IDC_STRETCH_VERTICAL, c.vertical);
                                       Press(IDOK);
                                   },
                                   [&] {
                                       ASSERT_NE(Dialog(), nullptr);
                                       // Exactly one message is expected, so a second complaint
                                       // about the valid field would fail here too.
                                       EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
                                       EXPECT_EQ(FocusId(), c.focus) << c.horizontal << "/" << c.vertical;
                                       // The refused text is selected in full, so the user can
                                       // type over it at once. For an empty field this means a
                                       // selection from 0 to 0.
                                       EXPECT_TRUE(AllSelected(c.focus));
                                       Press(IDCANCEL);
                                   }});
    }
    // Checked after all the refusals, so none of them may have touched the picture.
    EXPECT_FALSE(Doc()->IsModified());
}
