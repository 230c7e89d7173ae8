// Push buttons at the whole UI scales: the frame, the two bevel lines and the focus dots
// are each a layout pixel thick, so `scale` device pixels, in every state; a pressed
// button's text moves by a layout pixel; and a dialog keeps the scale it opened at.
#include "platform/framework/button.h"
#include "platform/framework/dialog_fixture.h"

namespace {
const COLORREF kLight = RGB(255, 255, 255);
const COLORREF kShadow = RGB(0x80, 0x80, 0x80);
const COLORREF kDark = RGB(0, 0, 0);
// A layer whose pixels are not all one colour.
const COLORREF kMixed = 0xFFFFFFFF;

// The colours of the three layers, each `s` pixels thick, inward from each edge of
// `r`: left and top at the middle row and column, then right and bottom.
struct Edges {
    COLORREF topLeft[3];
    COLORREF bottomRight[3];
};

class ButtonLook : public DialogFixture, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override
    {
        SetDialogScale(1);
        DialogFixture::TearDown();
    }

    // Paints the dialog and notes each layer of `button`'s edges that is not as wanted.
    void Read(CWnd* button, int s, std::vector<std::string>& failures, const char* name, const Edges& want)
    {
        Framework::Idle();
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        HGDIOBJ old = dc.SelectObject(dlg.GetSurface());
        const CRect r = button->GetWindowRectInParent();
        const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
        auto layer = [&](int k, int dx, int dy) {
            // The s pixels of layer k inward from the edge at (x0, y0), moving by (dx, dy).
            const int x0 = dx > 0 ? r.left : dx < 0 ? r.right - 1 : midX;
            const int y0 = dy > 0 ? r.top : dy < 0 ? r.bottom - 1 : midY;
            const COLORREF c = dc.GetPixel(x0 + k * s * dx, y0 + k * s * dy);
            for (int i = 1; i < s; ++i)
                if (dc.GetPixel(x0 + (k * s + i) * dx, y0 + (k * s + i) * dy) != c)
                    return kMixed;
            return c;
        };
        const struct {
            const char* side;
            int dx, dy;
            const COLORREF* want;
        } sides[] = {{"left", 1, 0, want.topLeft},
                     {"top", 0, 1, want.topLeft},
                     {"right", -1, 0, want.bottomRight},
                     {"bottom", 0, -1, want.bottomRight}};
        for (const auto& side : sides)
            for (int k = 0; k < 3; ++k)
                if (layer(k, side.dx, side.dy) != side.want[k])
                    failures.push_back(std::string(name) + " " + side.side + " layer " + std::to_string(k));
        dc.SelectObject(old);
    }

    // The text's ink box: black inside the edges and the focus dots.
    CRect TextInk(CWnd* button, int s)
    {
        Framework::Idle();
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        HGDIOBJ old = dc.SelectObject(dlg.GetSurface());
        CRect room = button->GetWindowRectInParent();
        room.DeflateRect(5 * s, 5 * s);
        CRect box;
        for (int y = room.top; y < room.bottom; ++y)
            for (int x = room.left; x < room.right; ++x)
                if (dc.GetPixel(x, y) == kDark) {
                    CRect p(x, y, x + 1, y + 1);
                    if (box.IsRectEmpty())
                        box = p;
                    else
                        box.UnionRect(box, p);
                }
        dc.SelectObject(old);
        return box;
    }

    // The focus frame's left column, 4 layout pixels in: dots of s x s, s apart.
    bool FocusDots(CWnd* button, int s)
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        HGDIOBJ old = dc.SelectObject(dlg.GetSurface());
        const CRect r = button->GetWindowRectInParent();
        bool ok = true;
        for (int y = 0; y < 8 * s; ++y)
            for (int x = 0; x < s; ++x)
                ok =
                    ok && (dc.GetPixel(r.left + 4 * s + x, r.top + 4 * s + y) == kDark) == ((y / s) % 2 == 0);
        dc.SelectObject(old);
        return ok;
    }
};
} // namespace

TEST_P(ButtonLook, EdgesAndFocusDotsAreALayoutPixelThickInEveryState)
{
    const int s = GetParam();
    SetDialogScale(s);
    // A screen that holds the dialog at that scale.
    ws.SetScreenSize(CSize(480 * s, 640 * s));
    const COLORREF face = dlg.m_crBackground;
    const Edges plain{{kLight, face, face}, {kDark, kShadow, face}};
    const Edges framed{{kDark, kLight, face}, {kDark, kDark, kShadow}};
    const Edges pressed{{kDark, kShadow, face}, {kDark, kShadow, face}};
    std::vector<std::string> failures;
    bool dotsFocused = false, dotsPressed = false;
    CRect inkUp, inkDown;
    Run({[&] {
        CWnd* ok = dlg.GetDlgItem(IDOK);
        CWnd* cancel = dlg.GetDlgItem(IDCANCEL);
        EXPECT_EQ(FocusId(), 101u) << "the first field has the focus";
        // The default button is framed even without the focus.
        Read(ok, s, failures, "default", framed);
        Read(cancel, s, failures, "plain", plain);
        dlg.GotoDlgCtrl(cancel);
        Read(cancel, s, failures, "focused", framed);
        inkUp = TextInk(cancel, s);
        dotsFocused = FocusDots(cancel, s);
        Read(ok, s, failures, "default after the focus left", framed);
        const CPoint at = cancel->ClientOriginInTop() + CPoint(10 * s, 10 * s);
        Framework::DeliverMouse(&dlg, Framework::MouseKind::Down, at, {});
        Read(cancel, s, failures, "pressed", pressed);
        inkDown = TextInk(cancel, s);
        dotsPressed = FocusDots(cancel, s);
        Framework::DeliverMouse(&dlg, Framework::MouseKind::Up, at, {});
    }});
    EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
    EXPECT_TRUE(dotsFocused);
    EXPECT_TRUE(dotsPressed);
    ASSERT_FALSE(inkUp.IsRectEmpty());
    EXPECT_EQ(inkDown.left - inkUp.left, s) << "the pressed text moves a layout pixel right";
    EXPECT_EQ(inkDown.top - inkUp.top, s) << "and down";
    EXPECT_EQ(inkDown.Width(), inkUp.Width());
}

TEST_F(DialogFixture, AnOpenDialogKeepsTheScaleItOpenedAt)
{
    // The screen's scale changes while the dialog is open: its buttons' edges stay as
    // thick as its font is large.
    struct Restore {
        ~Restore() { SetDialogScale(1); }
    } restore;
    SetDialogScale(2);
    COLORREF inner = 0, outer = 0;
    Run({[&] {
        SetDialogScale(1);
        CWnd* cancel = dlg.GetDlgItem(IDCANCEL);
        cancel->Invalidate(true);
        Framework::Idle();
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        HGDIOBJ old = dc.SelectObject(dlg.GetSurface());
        const CRect r = cancel->GetWindowRectInParent();
        outer = dc.GetPixel(r.left, (r.top + r.bottom) / 2);
        inner = dc.GetPixel(r.left + 1, (r.top + r.bottom) / 2);
        dc.SelectObject(old);
        dlg.OnCommand(IDCANCEL, 0);
    }});
    EXPECT_EQ(outer, kLight);
    EXPECT_EQ(inner, kLight) << "the light edge is still two pixels";
}

INSTANTIATE_TEST_SUITE_P(Scales, ButtonLook, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "At" + std::to_string(info.param); });
