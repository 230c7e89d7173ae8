// Edit fields as desktop edit fields: Ctrl+A selects all and typing replaces the
// selection, Shift extends it, and the clipboard keys copy, cut and paste text, each as
// the field's style allows.
#include "platform/framework/dialog_fixture.h"

namespace {
std::string ClipboardText(HeadlessWindowSystem& ws)
{
    std::string text;
    return ws.ClipboardGetText(text) ? text : "<none>";
}
} // namespace

TEST_F(DialogFixture, ClipboardKeysCopyCutAndPasteAndTypingReplacesTheSelection)
{
    struct Step {
        UINT vk;
        UINT mods;
        const char* typed;
        const char* text;
        int selStart;
        int selEnd;
        const char* clipboard;
    };
    // The plain field starts as "abc", all selected.
    const Step table[] = {
        {'C', MOD_CONTROL, nullptr, "abc", 0, 3, "abc"},
        {VK_END, 0, nullptr, "abc", 3, 3, "abc"},
        {'A', MOD_CONTROL, nullptr, "abc", 0, 3, "abc"},
        {0, 0, "444", "444", 3, 3, "abc"},
        {'A', MOD_CONTROL, nullptr, "444", 0, 3, "abc"},
        {0, 0, "300", "300", 3, 3, "abc"},
        {VK_LEFT, MOD_SHIFT, nullptr, "300", 3, 2, "abc"},
        {VK_LEFT, MOD_SHIFT, nullptr, "300", 3, 1, "abc"},
        {'X', MOD_CONTROL, nullptr, "3", 1, 1, "00"},
        {VK_HOME, 0, nullptr, "3", 0, 0, "00"},
        {'V', MOD_CONTROL, nullptr, "003", 2, 2, "00"},
        {'C', MOD_CONTROL, nullptr, "003", 2, 2, "00"}, // nothing selected: the clipboard stays
        {VK_END, MOD_SHIFT, nullptr, "003", 2, 3, "00"},
        {VK_INSERT, MOD_CONTROL, nullptr, "003", 2, 3, "3"},
        {VK_HOME, MOD_SHIFT, nullptr, "003", 2, 0, "3"},
        {VK_DELETE, MOD_SHIFT, nullptr, "3", 0, 0, "00"},
        {VK_INSERT, MOD_SHIFT, nullptr, "003", 2, 2, "00"},
    };
    std::vector<std::string> failures;
    Run({[&] {
        CEdit* e = dlg.Edit(102);
        dlg.GotoDlgCtrl(e);
        int n = 0;
        for (const Step& s : table) {
            ++n;
            if (s.typed)
                Type(s.typed);
            else
                Key(s.vk, s.mods);
            const auto sel = std::make_pair(std::min(s.selStart, s.selEnd), std::max(s.selStart, s.selEnd));
            if (e->GetWindowText() != s.text || Sel(e) != sel || e->GetCaret() != s.selEnd ||
                ClipboardText(ws) != s.clipboard)
                failures.push_back("step " + std::to_string(n) + ": \"" + e->GetWindowText() + "\" " +
                                   std::to_string(Sel(e).first) + "-" + std::to_string(Sel(e).second) +
                                   " caret " + std::to_string(e->GetCaret()) + " clipboard " +
                                   ClipboardText(ws));
        }
        dlg.OnCommand(IDCANCEL, 0);
    }});
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
    EXPECT_TRUE(ws.TakeBeeps().empty());
}

TEST_F(DialogFixture, PastedTextFollowsTheFieldsStyle)
{
    Run({[&] {
        // Digits only: the other characters are refused with a beep, as typed ones are;
        // a single-line field takes the first line.
        CEdit* number = dlg.Edit(101);
        dlg.GotoDlgCtrl(number);
        ws.ClipboardSetText("12a3\r\n45");
        Key('V', MOD_CONTROL);
        EXPECT_EQ(number->GetWindowText(), "123");
        EXPECT_EQ(ws.TakeBeeps().size(), 1u);

        // Read-only: copied from, never cut or pasted into.
        CEdit* fixed = dlg.Edit(103);
        dlg.GotoDlgCtrl(fixed);
        Key('C', MOD_CONTROL);
        EXPECT_EQ(ClipboardText(ws), "fixed");
        ws.ClipboardSetText("other");
        Key('X', MOD_CONTROL);
        Key('V', MOD_CONTROL);
        EXPECT_EQ(fixed->GetWindowText(), "fixed");
        EXPECT_EQ(ClipboardText(ws), "other");
        EXPECT_EQ(ws.TakeBeeps().size(), 2u);

        // A clipboard another program holds gives nothing and takes nothing.
        CEdit* plain = dlg.Edit(102);
        dlg.GotoDlgCtrl(plain);
        ws.HoldClipboard(true);
        Key('V', MOD_CONTROL);
        Key('X', MOD_CONTROL);
        ws.HoldClipboard(false);
        EXPECT_EQ(ClipboardText(ws), "other");
        EXPECT_EQ(plain->GetWindowText(), "abc") << "a cut the clipboard refused keeps its text";
        dlg.OnCommand(IDCANCEL, 0);
    }});
}
