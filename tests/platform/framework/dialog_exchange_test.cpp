// Data exchange and validation of a modal dialog: values into the controls at start,
// back out on OK, the standard messages and the focus on the refused field.
#include "platform/framework/dialog_fixture.h"

#include "platform/framework/button.h"

// Checks how text becomes an integer, then how a modal dialog loads its controls, stores or
// refuses their values, and moves the focus. Steps given to Run are played one at a time while the
// dialog is open, and the results are checked after DoModal returns. The fixture's one dialog
// object is reopened within a test, so values stored by one run are the starting values of the
// next.
TEST(ParseDialogInt, AcceptsWholeNumbersOnly)
{
    // `value` is compared for accepted texts alone. Blanks around the number are allowed but not
    // inside it, and 2147483648, one past the largest 32-bit int, is refused rather than wrapped.
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"42", true, 42},         {"  7 ", true, 7},
        {"-3", true, -3},         {"+8", true, 8},
        {"0", true, 0},           {"2147483647", true, 2147483647},
        {"", false, 0},           {"   ", false, 0},
        {"-", false, 0},          {"12a", false, 0},
        {"1 2", false, 0},        {"3.5", false, 0},
        {"2147483648", false, 0}, {"99999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        // No row expects -1, so a parser that accepts a text without writing the value is caught.
        int v = -1;
        EXPECT_EQ(ParseDialogInt(c.text, v), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST_F(DialogFixture, InitPutsFieldsInControlsAndFocusesFirstFieldSelected)
{
    std::string number, text, fixed;
    UINT focus = 0;
    std::pair<int, int> sel;
    int result = Run({[&] {
        number = dlg.Edit(101)->GetWindowText();
        text = dlg.Edit(102)->GetWindowText();
        fixed = dlg.Edit(103)->GetWindowText();
        focus = FocusId();
        sel = Sel(dlg.Edit(101));
        dlg.OnCommand(IDCANCEL, 0);
    }});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(number, "5");
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(fixed, "fixed");
    EXPECT_EQ(focus, 101u);
    // The selection covers the single character of "5".
    EXPECT_EQ(sel, std::make_pair(0, 1));
}

TEST_F(DialogFixture, OkStoresTheValuesAndCancelKeepsTheOldOnes)
{
    int ok = Run({[&] {
        dlg.Edit(101)->SetWindowText("9");
        dlg.Edit(102)->SetWindowText("new text");
        dlg.OnCommand(IDOK, 0);
    }});
    EXPECT_EQ(ok, IDOK);
    EXPECT_EQ(dlg.m_nNumber, 9);
    EXPECT_EQ(dlg.m_strText, "new text");

    // The dialog reopens with the stored 9; the 2 put in the control is dropped by Cancel, so the
    // member still holds 9.
    int cancel = Run({[&] {
        dlg.Edit(101)->SetWindowText("2");
        dlg.OnCommand(IDCANCEL, 0);
    }});
    EXPECT_EQ(cancel, IDCANCEL);
    EXPECT_EQ(dlg.m_nNumber, 9);
    EXPECT_TRUE(ws.TakeMessages().empty());
}

TEST_F(DialogFixture, RefusedValuesKeepTheDialogOpenWithTheFieldFocusedAndSelected)
{
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "Please enter an integer."},
        {"x1", "Please enter an integer."},
        {"0", "Please enter an integer between 1 and 10."},
        {"11", "Please enter an integer between 1 and 10."},
        {"-4", "Please enter an integer between 1 and 10."},
    };
    for (const Case& c : cases) {
        // Turns true only if the second step runs and finds the dialog still open, so a dialog
        // that wrongly accepted the value fails the check.
        bool open = false;
        UINT focus = 0;
        std::pair<int, int> sel;
        std::vector<std::string> messages;
        int result = Run({[&] {
                              // A different text in the later field makes it visible below whether
                              // the exchange went on past the number.
                              dlg.Edit(102)->SetWindowText("changed");
                              dlg.Edit(101)->SetWindowText(c.text);
                              // The tap on OK moves the focus to the button first.
                              dlg.GetDlgItem(IDOK)->SetFocus();
                              dlg.OnCommand(IDOK, 0);
                          },
                          [&] {
                              open = !dlg.IsEnded();
                              focus = FocusId();
                              sel = Sel(dlg.Edit(101));
                              // Taking the messages also clears them, so each case sees just its
                              // own.
                              messages = ws.TakeMessages();
                              dlg.OnCommand(IDCANCEL, 0);
                          }});
        EXPECT_EQ(result, IDCANCEL) << c.text;
        EXPECT_TRUE(open) << c.text;
        EXPECT_EQ(focus, 101u) << c.text;
        // The refused text is selected whole, ready to be typed over: "11" gives 0 to 2, and the
        // empty text 0 to 0.
        EXPECT_EQ(sel, std::make_pair(0, static_cast<int>(std::string(c.text).size()))) << c.text;
        EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.text;
        // The exchange stopped at the refused field: later fields were not read.
        EXPECT_EQ(dlg.m_strText, "abc") << c.text;
    }
}

// The number field opens with its text selected, so "7" replaces the 5 and Return stores it. In
// the second run Escape discards the 3.
TEST_F(DialogFixture, ReturnAnswersWithTheDefaultButtonEscapeCancels)
{
    int viaReturn = Run({[&] {
        Type("7");
        Key(VK_RETURN);
    }});
    EXPECT_EQ(viaReturn, IDOK);
    EXPECT_EQ(dlg.m_nNumber, 7);

    int viaEscape = Run({[&] {
        Type("3");
        Key(VK_ESCAPE);
    }});
    EXPECT_EQ(viaEscape, IDCANCEL);
    EXPECT_EQ(dlg.m_nNumber, 7);

    // Return on the focused Cancel button presses that button.
    int onCancel = Run({[&] {
        // With the focus here, Return must not fall through to the default OK button.
        dlg.GetDlgItem(IDCANCEL)->SetFocus();
        Key(VK_RETURN);
    }});
    EXPECT_EQ(onCancel, IDCANCEL);
}

TEST_F(DialogFixture, TappingAButtonPressesItOnlyWhenReleasedOverIt)
{
    // Call this from a step: the buttons have a rectangle only while the dialog is open.
    // Subtracting the dialog's screen origin gives the coordinates that DeliverMouse takes.
    auto centreOf = [&](UINT id) {
        CRect r;
        dlg.GetDlgItem(id)->GetWindowRect(&r);
        return POINT{(r.left + r.right) / 2 - dlg.m_ptScreenOrigin.x,
                     (r.top + r.bottom) / 2 - dlg.m_ptScreenOrigin.y};
    };
    bool openAfterSlideOff = false;
    int result = Run({[&] {
                          POINT ok = centreOf(IDOK);
                          Framework::DeliverMouse(&dlg, Framework::MouseKind::Down, ok, {});
                          // The point (1, 1) is in the dialog's corner, well away from OK, so the
                          // release there must cancel the press.
                          Framework::DeliverMouse(&dlg, Framework::MouseKind::Up, POINT{1, 1}, {});
                      },
                      [&] {
                          openAfterSlideOff = !dlg.IsEnded();
                          POINT ok = centreOf(IDOK);
                          Framework::DeliverMouse(&dlg, Framework::MouseKind::Down, ok, {});
                          Framework::DeliverMouse(&dlg, Framework::MouseKind::Up, ok, {});
                      }});
    EXPECT_TRUE(openAfterSlideOff);
    EXPECT_EQ(result, IDOK);
}

// Tab follows the template's order and skips the static label: from 101 six presses pass 102, 103,
// OK, Cancel and 104 and come back to 101. Shift+Tab then wraps backwards to 104.
TEST_F(DialogFixture, TabCyclesThroughFieldsAndButtonsSelectingFieldText)
{
    std::vector<UINT> order;
    std::pair<int, int> sel;
    Run({[&] {
        for (int i = 0; i < 6; ++i) {
            Key(VK_TAB);
            order.push_back(FocusId());
        }
        Key(VK_TAB, MOD_SHIFT);
        order.push_back(FocusId());
        sel = Sel(dlg.Edit(102));
        dlg.OnCommand(IDCANCEL, 0);
    }});
    EXPECT_EQ(order, (std::vector<UINT>{102, 103, IDOK, IDCANCEL, 104, 101, 104}));
    // A fresh run makes one Tab from 101 to 102, which selects all three characters of "abc".
    Run({[&] {
        Key(VK_TAB);
        sel = Sel(dlg.Edit(102));
        dlg.OnCommand(IDCANCEL, 0);
    }});
    EXPECT_EQ(sel, std::make_pair(0, 3));
}

TEST_F(DialogFixture, KeepsTemplateSizeUnlessFullScreenThenFillsTheOwner)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateTopLevel("owner", 400, 500));
    for (bool fullScreen : {false, true}) {
        TestDialog d(&owner);
        d.m_bFullScreen = fullScreen;
        CRect client, expected(0, 0, 120, 80);
        // The step goes straight into the queue because Run would open the fixture's own dialog,
        // not `d`. The template size is in dialog units, so it is mapped to pixels while `d` is
        // open and has its font.
        steps.push_back([&] {
            d.GetClientRect(&client);
            d.MapDialogRect(&expected);
            d.OnCommand(IDCANCEL, 0);
        });
        EXPECT_EQ(d.DoModal(), IDCANCEL);
        if (fullScreen)
            expected = CRect(0, 0, 400, 500);
        EXPECT_EQ(client.Width(), expected.Width()) << fullScreen;
        EXPECT_EQ(client.Height(), expected.Height()) << fullScreen;
        // DoModal has destroyed the window by the time it returns, though the object lives on.
        EXPECT_FALSE(d.IsCreated());
    }
}

TEST_F(DialogFixture, UnknownTemplateFailsAndFocusReturnsAfterTheDialog)
{
    // No template is registered under this number, so DoModal returns -1 without needing a step to
    // close it.
    CDialog missing(12345);
    EXPECT_EQ(missing.DoModal(), -1);

    CWnd owner, field;
    ASSERT_TRUE(owner.CreateTopLevel("owner", 200, 200));
    ASSERT_TRUE(field.CreateChild(&owner, CRect(0, 0, 10, 10), 7));
    // The focus must be on the field before the dialog opens, as that is where it has to return.
    field.SetFocus();
    TestDialog d(&owner);
    steps.push_back([&] { d.OnCommand(IDCANCEL, 0); });
    d.DoModal();
    EXPECT_EQ(CWnd::GetFocus(), &field);
}
