/*
 * Paints the palette's colours over the toolbar's buttons and turns presses on them, or on the
 * swatch, into colour commands for the owner. A short press goes through CToolBar, and a second
 * one on the same spot soon after also asks to edit the colour. A press held for kHoldMs acts as
 * the secondary button instead, and m_bHeld then keeps the rest of that press from the base class.
 * The press state in m_nPressed and m_bPressedInside is shared with CToolBar, so the order of the
 * calls to it matters.
 */
#include "palettes/color_dlg_bar.h"

#include <algorithm>

#include "ids/daubery_ids.h"
#include "palettes/palette_colors.h"
#include "platform/framework/system_colors.h"
#include "platform/framework/window_system.h"

COLORREF g_crCustom = RGB(0, 0, 0);

namespace {
// A press held this long on a colour is taken for the secondary button: the long
// press a touch screen gives for it.
constexpr UINT kHoldMs = 600;

std::uint64_t Now()
{
    IWindowSystem* ws = Framework::WindowSystem();
    return ws ? ws->NowMs() : 0;
}
} // namespace

// Any id outside the palette range gives the custom colour, so callers need not test for it first.
COLORREF CColorDlgBar::ColorOf(UINT id)
{
    if (id >= ID_COLOR_FIRST && id < ID_COLOR_FIRST + kPaletteColorCount)
        return g_crPalette[id - ID_COLOR_FIRST];
    return g_crCustom;
}

void CColorDlgBar::ShowColor(UINT id, COLORREF back)
{
    if (m_pSwatch && m_pSwatch->IsCreated())
        m_pSwatch->Show(ColorOf(id), back);
}

namespace {
// A one-pixel frame just outside `inner`.
void FrameAround(CDC* dc, const CRect& inner)
{
    // The top and bottom strips take in the corners and the side strips stop short of them. For an
    // inner area from 10 to 20 both ways, the frame covers 9 to 21 and leaves the inside
    // untouched.
    const CRect edges[] = {{inner.left - 1, inner.top - 1, inner.right + 1, inner.top},
                           {inner.left - 1, inner.bottom, inner.right + 1, inner.bottom + 1},
                           {inner.left - 1, inner.top, inner.left, inner.bottom},
                           {inner.right, inner.top, inner.right + 1, inner.bottom}};
    for (const CRect& e : edges)
        dc->FillSolidRect(&e, SysColors().dark);
}
} // namespace

CColorSwatch::Part CColorDlgBar::SwatchPartAt(CPoint p) const
{
    // The swatch lets the pointer through to the bar.
    if (!m_pSwatch || !m_pSwatch->IsCreated() || !m_pSwatch->IsVisibleFlag())
        return CColorSwatch::Part::None;
    const CRect r = m_pSwatch->GetWindowRectInParent();
    // The part is looked up in the swatch's own coordinates: a point at x 50 with the swatch's
    // left at 40 becomes x 10.
    return r.PtInRect(p) ? m_pSwatch->PartAt(CPoint(p.x - r.left, p.y - r.top)) : CColorSwatch::Part::None;
}

std::string CColorDlgBar::GetToolTip(CPoint p)
{
    if (m_pSwatch && m_pSwatch->IsCreated() && m_pSwatch->IsVisibleFlag() &&
        m_pSwatch->GetWindowRectInParent().PtInRect(p)) {
        const CRect r = m_pSwatch->GetWindowRectInParent();
        return m_pSwatch->TipAt(CPoint(p.x - r.left, p.y - r.top));
    }
    const int i = HitButton(p);
    return i < 0 ? std::string() : ColorHex(ColorOf(m_buttons[i].id));
}

std::string CColorDlgBar::GetItemName(int index)
{
    return index >= 0 && index < GetCount() ? ColorName(ColorOf(m_buttons[index].id)) : std::string();
}

std::string CColorDlgBar::GetItemDescription(int index)
{
    return index >= 0 && index < GetCount() ? ColorHex(ColorOf(m_buttons[index].id)) : std::string();
}

std::vector<AccessiblePart> CColorDlgBar::GetAccessibleParts()
{
    std::vector<AccessiblePart> parts = CToolBar::GetAccessibleParts();
    // Parts are the buttons in order: the separator comes last.
    for (std::size_t i = 0; i < parts.size(); ++i)
        parts[i].state.checked = static_cast<int>(i) == m_nColorIndex;
    return parts;
}

int CColorDlgBar::FirstFocus() const
{
    // Indexes 0 to 27 give the palette ids 1000 to 1027, and 29 gives 1029, which is
    // ID_COLOR_CUSTOM. If no button has the id, the base class chooses.
    const int i = CommandToIndex(ID_COLOR_FIRST + static_cast<UINT>(m_nColorIndex));
    return i >= 0 ? i : CToolBar::FirstFocus();
}

void CColorDlgBar::PaintBar(CDC* dc, const CRect& client)
{
    // The base class has to paint first, as the colours are laid over the images it draws.
    CToolBar::PaintBar(dc, client);
    for (int i = 0; i < GetCount(); ++i) {
        if (m_buttons[i].style & TBBS_SEPARATOR)
            continue;
        // The image lies where the base class centred it; the colour is the button's
        // own, which Edit Colours may have changed from the strip's.
        const CRect& r = m_itemRects[i];
        // A pressed or checked button shows its colour one pixel right and down: a 16 pixel image
        // in a 20 pixel button starts at 2, or at 3 when down.
        bool down = (m_buttons[i].style & TBBS_CHECKED) || (i == m_nPressed && m_bPressedInside);
        int x = r.left + (r.Width() - m_sizeImage.cx) / 2 + (down ? 1 : 0);
        int y = r.top + (r.Height() - m_sizeImage.cy) / 2 + (down ? 1 : 0);
        const CRect image(x, y, x + m_sizeImage.cx, y + m_sizeImage.cy);
        if (!(m_buttons[i].style & TBBS_DISABLED))
            dc->FillSolidRect(&image, ColorOf(m_buttons[i].id));
        FrameAround(dc, image);
    }
    // Silver, the face colour, would leave the swatch invisible without its frame.
    if (m_pSwatch && m_pSwatch->IsCreated() && m_pSwatch->IsVisibleFlag()) {
        // The swatch's rectangle is in scaled pixels while this painting is in unscaled ones: at
        // scale 2, a left edge of 80 is drawn at 40.
        const int s = UiScale();
        CRect r = m_pSwatch->GetWindowRectInParent();
        FrameAround(dc, CRect(r.left / s, r.top / s, r.right / s, r.bottom / s));
    }
}

// `what` is a button index or one of the swatch constants; -1 means no tap and is not passed in.
// With a limit of 500 ms, taps on one button at 1000, 1300 and 1600 give false, true, false.
bool CColorDlgBar::SecondTap(int what)
{
    const std::uint64_t now = Now();
    IWindowSystem* ws = Framework::WindowSystem();
    // A negative time is raised to 0 before the cast, which would otherwise make it a huge
    // unsigned limit.
    const std::uint64_t longest = static_cast<std::uint64_t>(std::max(0, ws ? ws->DoubleTapMs() : 500));
    const bool second = what == m_nLastTap && now - m_lastTapMs <= longest;
    // A third tap starts the next double tap.
    m_nLastTap = second ? -1 : what;
    m_lastTapMs = now;
    return second;
}

void CColorDlgBar::OnLButtonDown(UINT flags, CPoint p)
{
    m_bHeld = false;
    const CColorSwatch::Part part = SwatchPartAt(p);
    // A press on the swatch leaves no pressed button behind, so the part is remembered here for
    // the release.
    m_nSwatchDown = part == CColorSwatch::Part::Fore   ? kSwatchFore
                    : part == CColorSwatch::Part::Back ? kSwatchBack
                                                       : -1;
    CToolBar::OnLButtonDown(flags, p);
    if (m_nPressed >= 0)
        SetTimer(ID_COLOR_HOLD_TIMER, kHoldMs);
}

void CColorDlgBar::OnMouseMove(UINT flags, CPoint p)
{
    // After a hold has been taken, moves no longer reach the base class, so the button stays drawn
    // as released.
    if (!m_bHeld)
        CToolBar::OnMouseMove(flags, p);
}

void CColorDlgBar::OnLButtonUp(UINT flags, CPoint p)
{
    KillTimer(ID_COLOR_HOLD_TIMER);
    // The base class would run the button's command on release, so it is passed over after a hold,
    // and the pressed state and the mouse capture are cleared here instead.
    if (m_bHeld) {
        m_bHeld = false;
        const int i = m_nPressed;
        m_nPressed = -1;
        m_bPressedInside = false;
        ReleaseCapture();
        if (i >= 0)
            InvalidateItem(i);
        UpdateWindow();
        return;
    }
    // Copied before the base class handles the release, which ends the press these members
    // describe.
    const int pressed = m_nPressed;
    const bool inside = pressed >= 0 && m_bPressedInside;
    const int swatch = m_nSwatchDown;
    m_nSwatchDown = -1;
    CToolBar::OnLButtonUp(flags, p);
    // The button's command has run: a second tap then opens the dialog on its colour.
    int tapped = -1;
    // A swatch tap may end on either part and counts for the part where it began. A button tap has
    // to end inside its button.
    if (inside)
        tapped = pressed;
    else if (pressed < 0 && swatch != -1 && SwatchPartAt(p) != CColorSwatch::Part::None)
        tapped = swatch;
    if (tapped == -1 || !SecondTap(tapped) || !m_pOwner)
        return;
    // The back part sends 0 in place of a button's id.
    if (tapped == kSwatchBack)
        m_pOwner->OnEditColor(0);
    else if (tapped == kSwatchFore)
        m_pOwner->OnEditColor(m_nColorIndex == 29 ? ID_COLOR_CUSTOM
                                                  : ID_COLOR_FIRST + static_cast<UINT>(m_nColorIndex));
    else
        m_pOwner->OnEditColor(m_buttons[tapped].id);
}

void CColorDlgBar::OnTimer(UINT id)
{
    if (id != ID_COLOR_HOLD_TIMER)
        return;
    // The timer would go on firing, and one press is to give one hold.
    KillTimer(ID_COLOR_HOLD_TIMER);
    if (m_nPressed < 0 || !m_bPressedInside)
        return;
    // m_nPressed stays set until the release, which needs it for the repaint. Clearing m_nLastTap
    // keeps the hold from counting as half of a double tap.
    m_bHeld = true;
    m_bPressedInside = false;
    m_nLastTap = -1;
    InvalidateItem(m_nPressed);
    UpdateWindow();
    if (m_pOwner)
        m_pOwner->OnBackColorCommand(m_buttons[m_nPressed].id);
}

void CColorDlgBar::OnRButtonDown(UINT, CPoint p)
{
    // Acts on the press itself, without waiting for the release; points off the buttons and
    // disabled buttons do nothing.
    const int i = HitButton(p);
    if (i >= 0 && !(m_buttons[i].style & TBBS_DISABLED) && m_pOwner)
        m_pOwner->OnBackColorCommand(m_buttons[i].id);
}
