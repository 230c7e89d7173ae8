// The single-line edit control: typing over the selection, the editing keys, the
// digits-only and read-only styles.
#include "platform/framework/dialog_fixture.h"

// Drives the single-line edit fields with keys, text and taps, then compares the text, selection
// and beeps with what is expected. A test queues one step, Run opens the dialog and plays the step
// inside the modal loop, and the step copies what it reads into locals that are checked once the
// dialog has closed. The step itself ends the dialog with IDCANCEL. Offsets count bytes, so the
// two-byte "é" moves the caret by two.
TEST_F(DialogFixture, EditingKeysMoveTheCaretAndChangeTheText)
{
    // A null `typed` means the key `vk` with `mods` is sent instead of text. Rows build on each
    // other, so one wrong row can upset those after it.
    struct Step {
        UINT vk;
        UINT mods;
        const char* typed;
        const char* text;
        int selStart;
        int selEnd;
    };
    // The plain field starts as "abc", all selected.
    const Step steps_[] = {
        {0, 0, "xy", "xy", 2, 2},           {VK_HOME, 0, nullptr, "xy", 0, 0},
        {VK_RIGHT, 0, nullptr, "xy", 1, 1}, {0, 0, "Q", "xQy", 2, 2},
        {VK_BACK, 0, nullptr, "xy", 1, 1},  {VK_DELETE, 0, nullptr, "x", 1, 1},
        {VK_DELETE, 0, nullptr, "x", 1, 1}, {VK_LEFT, 0, nullptr, "x", 0, 0},
        {VK_BACK, 0, nullptr, "x", 0, 0},   {VK_END, MOD_SHIFT, nullptr, "x", 0, 1},
        {0, 0, "é!", "é!", 3, 3},           {VK_LEFT, 0, nullptr, "é!", 2, 2},
        {VK_LEFT, 0, nullptr, "é!", 0, 0},  {VK_RIGHT, MOD_SHIFT, nullptr, "é!", 0, 2},
        {VK_RIGHT, 0, nullptr, "é!", 2, 2}, {VK_HOME, MOD_SHIFT, nullptr, "é!", 0, 2},
        {VK_BACK, 0, nullptr, "!", 0, 0},
    };
    std::vector<std::string> failures;
    Run({[&] {
        CEdit* e = dlg.Edit(102);
        dlg.GotoDlgCtrl(e);
        int n = 0;
        for (const Step& s : steps_) {
            ++n;
            if (s.typed)
                Type(s.typed);
            else
                Key(s.vk, s.mods);
            // The lower offset comes first wherever the caret is: Shift+Home from 2 reads as 0 and
            // 2.
            auto sel = Sel(e);
            if (e->GetWindowText() != s.text || sel != std::make_pair(s.selStart, s.selEnd))
                failures.push_back("step " + std::to_string(n) + ": \"" + e->GetWindowText() + "\" " +
                                   std::to_string(sel.first) + "-" + std::to_string(sel.second));
        }
        dlg.OnCommand(IDCANCEL, 0);
    }});
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
}

// The number field opens focused with its "5" selected, so typing replaces it. Both "a" and "-"
// are refused, yet there is one beep because the string arrives in one delivery.
TEST_F(DialogFixture, DigitsOnlyFieldRefusesOtherCharactersWithABeep)
{
    std::string text;
    std::vector<std::string> beeps;
    Run({[&] {
        Type("1a2-");
        text = dlg.Edit(101)->GetWindowText();
        beeps = ws.TakeBeeps();
        dlg.OnCommand(IDCANCEL, 0);
    }});
    EXPECT_EQ(text, "12");
    EXPECT_EQ(beeps.size(), 1u);
}

// The text "zz", Backspace and Delete beep once each; Home and Shift+Right are allowed and leave
// the first character selected.
TEST_F(DialogFixture, ReadOnlyFieldKeepsItsTextButMovesItsCaret)
{
    std::string text;
    std::pair<int, int> sel;
    std::vector<std::string> beeps;
    Run({[&] {
        CEdit* e = dlg.Edit(103);
        dlg.GotoDlgCtrl(e);
        Type("zz");
        Key(VK_BACK);
        Key(VK_DELETE);
        Key(VK_HOME);
        Key(VK_RIGHT, MOD_SHIFT);
        text = e->GetWindowText();
        sel = Sel(e);
        beeps = ws.TakeBeeps();
        dlg.OnCommand(IDCANCEL, 0);
    }});
    EXPECT_EQ(text, "fixed");
    EXPECT_EQ(sel, std::make_pair(0, 1));
    EXPECT_EQ(beeps.size(), 3u);
}

TEST_F(DialogFixture, TapInAFieldFocusesItAndPutsTheCaretAtTheNearestBoundary)
{
    std::pair<int, int> sel;
    UINT focus = 0;
    Run({[&] {
        CWnd* e = dlg.Edit(102);
        CRect r;
        // This rectangle is in screen coordinates, while the mouse takes points relative to the
        // dialog, hence the subtraction below.
        e->GetWindowRect(&r);
        // Far right of the field: after the last character.
        POINT p{r.right - 3 - dlg.m_ptScreenOrigin.x, (r.top + r.bottom) / 2 - dlg.m_ptScreenOrigin.y};
        Framework::DeliverMouse(&dlg, Framework::MouseKind::Down, p, {});
        Framework::DeliverMouse(&dlg, Framework::MouseKind::Up, p, {});
        focus = FocusId();
        sel = Sel(dlg.Edit(102));
        dlg.OnCommand(IDCANCEL, 0);
    }});
    EXPECT_EQ(focus, 102u);
    EXPECT_EQ(sel, std::make_pair(3, 3));
}

TEST_F(DialogFixture, OnlyAScrollingFieldTakesMoreTextThanItsWidthHolds)
{
    std::string scrolling, fixed;
    std::size_t beeps = 0;
    Run({[&] {
        for (UINT id : {102u, 104u}) {
            dlg.GotoDlgCtrl(dlg.Edit(id));
            // One character per delivery makes each refusal beep by itself, so beeps and accepted
            // characters add up to 60.
            for (int i = 0; i < 60; ++i)
                Type("w");
        }
        scrolling = dlg.Edit(102)->GetWindowText();
        fixed = dlg.Edit(104)->GetWindowText();
        beeps = ws.TakeBeeps().size();
        dlg.OnCommand(IDCANCEL, 0);
    }});
    EXPECT_EQ(scrolling, std::string(60, 'w'));
    // An empty field would satisfy all the checks below, with 60 beeps for 60 refusals.
    ASSERT_FALSE(fixed.empty());
    EXPECT_LT(fixed.size(), 60u);
    EXPECT_EQ(fixed, std::string(fixed.size(), 'w'));
    EXPECT_EQ(beeps, 60u - fixed.size());
}
