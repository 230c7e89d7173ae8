// Dialogs and their controls in the colours the window system hands over (the desktop's
// high-contrast ones), made after they were set.
#include "platform/framework/dialog_fixture.h"
#include "platform/framework/system_colors.h"
#include "support/yellow_on_black.h"

namespace {
// Set before the fixture's dialog is made, as the window system sets them at start.
struct ColoursFirst {
    ColoursFirst() { SetSystemColors(YellowOnBlack()); }
    ~ColoursFirst() { SetSystemColors(SystemColors{}); }
};

class SystemColorsTest : public ColoursFirst, public DialogFixture {};
} // namespace

TEST_F(SystemColorsTest, ADialogsFaceFieldsTextAndButtonsTakeThem)
{
    const SystemColors c = YellowOnBlack();
    Run({[&] {
        Framework::Idle();
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        HGDIOBJ old = dc.SelectObject(dlg.GetSurface());
        EXPECT_EQ(dc.GetPixel(1, 1), c.face);
        // A field's ground; the focused one's text selected in the highlight.
        const CRect field = dlg.GetDlgItem(102)->GetWindowRectInParent();
        EXPECT_EQ(dc.GetPixel(field.right - 3, field.bottom - 3), c.window);
        // The label's text and a button's frame in the text colour, nothing left grey.
        auto holds = [&](const CRect& r, COLORREF want) {
            for (LONG y = r.top; y < r.bottom; ++y)
                for (LONG x = r.left; x < r.right; ++x)
                    if (dc.GetPixel(x, y) == want)
                        return true;
            return false;
        };
        CRect label;
        for (CWnd* w : dlg.Children())
            if (w->GetDlgCtrlID() == IDC_STATIC)
                label = w->GetWindowRectInParent();
        EXPECT_TRUE(holds(label, c.text));
        const CRect ok = dlg.GetDlgItem(IDOK)->GetWindowRectInParent();
        EXPECT_EQ(dc.GetPixel(ok.left, (ok.top + ok.bottom) / 2), c.text);
        EXPECT_FALSE(holds(ok, RGB(0xC0, 0xC0, 0xC0)));
        EXPECT_FALSE(holds(ok, RGB(0x80, 0x80, 0x80)));
        dc.SelectObject(old);
        dlg.EndDialog(IDCANCEL);
    }});
}
