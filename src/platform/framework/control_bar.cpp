/*
 * Lays out, paints and drives a strip of command buttons. Changes to the buttons' places set a
 * dirty flag, and steps such as painting and hit-testing rebuild the rectangles from the button
 * list before they use them. A mouse press, a key or a screen reader's action ends in the frame's
 * OnCommand. In the other direction UpdateButtons asks the frame's handlers and keeps the answers
 * as style bits, which the drawing reads. Sizes, invalidated areas and mouse points are converted
 * between device pixels and the bar's own units where they enter or leave.
 */
#include "platform/framework/control_bar.h"

#include <algorithm>
#include <cstdlib>

#include "platform/framework/bevel.h"
#include "platform/framework/dialog.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/resources.h"
#include "platform/framework/system_colors.h"
#include "platform/framework/window_system.h"

namespace {
// The face the button artwork is drawn on, and its lines: both take the system colours.
const COLORREF kArtFace = RGB(0xC0, 0xC0, 0xC0);
const COLORREF kArtBlack = RGB(0, 0, 0);
} // namespace

int CToolBar::UiScale()
{
    return DialogScale();
}

CPoint CToolBar::Unscaled(CPoint p)
{
    const int s = UiScale();
    // Rounds towards minus infinity, since plain division would pull points just outside the bar
    // onto its first pixel: at scale 2, -1 becomes -1 and not 0, while 3 becomes 1.
    auto down = [s](LONG v) { return static_cast<LONG>(v >= 0 ? v / s : -((-v + s - 1) / s)); };
    return CPoint(down(p.x), down(p.y));
}

void CToolBar::InvalidateItem(int index)
{
    // Callers may pass -1 for "no button", as SetFocusedButton does before the bar first had the
    // focus. The check is against the rectangles, which can lag behind the button list until
    // Layout runs.
    if (index < 0 || index >= static_cast<int>(m_itemRects.size()))
        return;
    const int s = UiScale();
    const CRect& r = m_itemRects[index];
    CRect shown(r.left * s, r.top * s, r.right * s, r.bottom * s);
    InvalidateRect(&shown, true);
}

CToolBar::~CToolBar()
{
    if (m_strip)
        DeleteObject(m_strip);
}

bool CToolBar::CreateBar(CFrameWnd* frame, UINT dock, UINT id)
{
    m_pFrame = frame;
    m_dwDock = dock;
    m_crBackground = SysColors().face;
    if (!CreateChild(frame, CRect(0, 0, 0, 0), id, true))
        return false;
    // The frame learns of the bar only once its window exists, so a failed creation leaves nothing
    // registered.
    frame->AddBar(this);
    return true;
}

void CToolBar::SetSizes(CSize button, CSize image)
{
    m_sizeButton = button;
    m_sizeImage = image;
    m_bLayoutDirty = true;
}

bool CToolBar::SetBitmap(HBITMAP strip)
{
    // A null strip is refused before the old one is deleted, so a failed resource load leaves the
    // present artwork in use.
    if (!strip)
        return false;
    if (m_strip)
        DeleteObject(m_strip);
    m_strip = strip;
    Invalidate(true);
    return true;
}

bool CToolBar::LoadBitmap(UINT resourceId)
{
    return SetBitmap(LoadBitmapResource(resourceId));
}

bool CToolBar::SetButtons(const UINT* ids, int count)
{
    m_buttons.clear();
    int image = 0;
    for (int i = 0; i < count; ++i) {
        Button b;
        b.id = ids[i];
        if (b.id == ID_SEPARATOR) {
            b.style = TBBS_SEPARATOR;
            b.width = m_cxDefaultGap;
        } else {
            // Separators use up no image, so the strip holds pictures for the buttons alone: ids
            // {A, ID_SEPARATOR, B} get images 0, -1 and 1.
            b.image = image++;
        }
        m_buttons.push_back(b);
    }
    m_bLayoutDirty = true;
    Invalidate(true);
    return true;
}

UINT CToolBar::GetItemID(int index) const
{
    return index >= 0 && index < GetCount() ? m_buttons[index].id : 0;
}

int CToolBar::GetItemImage(int index) const
{
    return index >= 0 && index < GetCount() ? m_buttons[index].image : -1;
}

int CToolBar::CommandToIndex(UINT id) const
{
    // The first match wins. ID_SEPARATOR finds the first separator, which is why callers that
    // change a state test the style of what they get.
    for (int i = 0; i < GetCount(); ++i)
        if (m_buttons[i].id == id)
            return i;
    return -1;
}

void CToolBar::Layout()
{
    m_itemRects.assign(m_buttons.size(), CRect());
    int x = m_cxLeftBorder;
    int y = m_cyTopBorder;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const Button& b = m_buttons[i];
        // With the default sizes the first button spans x 2 to 25 and y 1 to 23, the next one
        // starts at x 25, and a separator moves on by its own width, 6 by default.
        int w = (b.style & TBBS_SEPARATOR) ? b.width : m_sizeButton.cx;
        m_itemRects[i] = CRect(x, y, x + w, y + m_sizeButton.cy);
        x += w;
        // The wrapped item is the last of its row; the one after it starts at the left border, one
        // button height further down. Separators can carry the flag too.
        if (b.style & TBBS_WRAPPED) {
            x = m_cxLeftBorder;
            y += m_sizeButton.cy;
        }
    }
    m_bLayoutDirty = false;
}

void CToolBar::GetItemRect(int index, RECT* rect)
{
    if (m_bLayoutDirty)
        Layout();
    *rect = index >= 0 && index < static_cast<int>(m_itemRects.size()) ? m_itemRects[index] : CRect();
}

UINT CToolBar::GetButtonStyle(int index) const
{
    return index >= 0 && index < GetCount() ? m_buttons[index].style : 0;
}

void CToolBar::SetButtonStyle(int index, UINT style)
{
    if (index < 0 || index >= GetCount())
        return;
    // An unchanged style costs neither a layout nor a repaint. Any change counts as a layout
    // change here, because the style also holds the separator and wrap bits.
    if (m_buttons[index].style != style) {
        m_buttons[index].style = style;
        m_bLayoutDirty = true;
        Invalidate(true);
    }
}

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int width)
{
    if (index < 0 || index >= GetCount())
        return;
    Button& b = m_buttons[index];
    b.id = id;
    // The wrap bit belongs to the place in the row and survives the change of content. The other
    // old bits, checked and disabled among them, are replaced by the caller's.
    b.style = style | (b.style & TBBS_WRAPPED);
    if (style & TBBS_SEPARATOR) {
        b.width = width;
        b.image = -1;
    } else {
        // For a button the `width` argument carries the image index; only a separator takes it as
        // a width.
        b.image = width;
    }
    m_bLayoutDirty = true;
    Invalidate(true);
}

void CToolBar::CheckButton(UINT id, bool checked)
{
    int i = CommandToIndex(id);
    if (i < 0 || (m_buttons[i].style & TBBS_SEPARATOR))
        return;
    UINT style = checked ? (m_buttons[i].style | TBBS_CHECKED) : (m_buttons[i].style & ~TBBS_CHECKED);
    if (style != m_buttons[i].style) {
        m_buttons[i].style = style;
        // A checked state does not move anything, so the layout stays valid, but InvalidateItem
        // needs current rectangles to find the button.
        if (m_bLayoutDirty)
            Layout();
        InvalidateItem(i);
    }
}

bool CToolBar::IsButtonChecked(UINT id) const
{
    int i = CommandToIndex(id);
    // An id the bar does not have counts as not checked; IsButtonEnabled likewise answers false
    // for it.
    return i >= 0 && (m_buttons[i].style & TBBS_CHECKED);
}

void CToolBar::EnableButton(UINT id, bool enabled)
{
    int i = CommandToIndex(id);
    if (i < 0 || (m_buttons[i].style & TBBS_SEPARATOR))
        return;
    UINT style = enabled ? (m_buttons[i].style & ~TBBS_DISABLED) : (m_buttons[i].style | TBBS_DISABLED);
    if (style != m_buttons[i].style) {
        m_buttons[i].style = style;
        if (m_bLayoutDirty)
            Layout();
        InvalidateItem(i);
    }
}

bool CToolBar::IsButtonEnabled(UINT id) const
{
    int i = CommandToIndex(id);
    return i >= 0 && !(m_buttons[i].style & TBBS_DISABLED);
}

CSize CToolBar::CalcFixedSize(int available)
{
    if (m_bLayoutDirty)
        Layout();
    int right = 0, bottom = 0;
    for (std::size_t i = 0; i < m_itemRects.size(); ++i) {
        // A row of nothing but separators adds no height to a bar along the top.
        if ((m_dwDock & CBRS_TOP) && (m_buttons[i].style & TBBS_SEPARATOR))
            continue;
        right = std::max<int>(right, m_itemRects[i].right);
        bottom = std::max<int>(bottom, m_itemRects[i].bottom);
    }
    const int s = UiScale();
    // Only the extent across the docked edge is computed; the length along it is what the frame
    // offers. A single column of default buttons ends at x 25, and with the border of 2 comes to
    // 27 units, or 54 pixels at scale 2.
    if (m_dwDock & CBRS_LEFT)
        return CSize((right + m_cxLeftBorder) * s, available);
    // One row of default buttons ends at y 23; the border and one more unit make 25, or 50 pixels
    // at scale 2.
    return CSize(available, (bottom + m_cyTopBorder + 1) * s);
}

void CToolBar::OnPaint(CDC* dc)
{
    if (m_bLayoutDirty)
        Layout();
    CRect client;
    GetClientRect(&client);
    const int s = UiScale();
    if (s == 1) {
        PaintBar(dc, client);
        return;
    }
    // Drawn unscaled, then shown enlarged pixel for pixel, so that every line and
    // every pixel of the artwork keeps its look at the screen's density.
    const int w = (client.Width() + s - 1) / s;
    const int h = (client.Height() + s - 1) / s;
    if (w <= 0 || h <= 0)
        return;
    BITMAPINFOHEADER header = PlainBitmapHeader(w, h, 32);
    void* bits = nullptr;
    HBITMAP plain = CreateDIBSection(&header, nullptr, &bits);
    if (!plain)
        return;
    {
        CDC mem;
        mem.CreateCompatibleDC(nullptr);
        HGDIOBJ old = mem.SelectObject(plain);
        CRect unscaled(0, 0, w, h);
        // PaintBar fills only the top line and the buttons, so the gaps between them need the
        // background laid down first.
        mem.FillSolidRect(&unscaled, m_crBackground);
        PaintBar(&mem, unscaled);
        dc->StretchBlt(0, 0, w * s, h * s, &mem, 0, 0, w, h, SRCCOPY);
        // The bitmap must be out of the DC before DeleteObject below can free it; the block also
        // ends the DC's life ahead of that call.
        mem.SelectObject(old);
    }
    DeleteObject(plain);
}

void CToolBar::PaintBar(CDC* dc, const CRect& client)
{
    CRect line(client.left, client.top, client.right, client.top + 1);
    dc->FillSolidRect(&line, SysColors().light);
    for (int i = 0; i < GetCount(); ++i)
        if (!(m_buttons[i].style & TBBS_SEPARATOR))
            DrawButton(dc, i);
}

void CToolBar::DrawButton(CDC* dc, int index)
{
    const SystemColors& sys = SysColors();
    const Button& b = m_buttons[index];
    CRect r = m_itemRects[index];
    // A button held by the mouse springs up while the pointer is off it, unless it is checked,
    // which keeps it down.
    bool down = (b.style & TBBS_CHECKED) || (index == m_nPressed && m_bPressedInside);
    bool disabled = (b.style & TBBS_DISABLED) != 0;
    // On a checked button the artwork's background takes the checked face instead, so
    // the image has no box around it.
    const COLORREF face = (b.style & TBBS_CHECKED) && index != m_nPressed ? sys.checkedFace : sys.face;
    dc->FillSolidRect(&r, face);
    if (down) {
        DrawBevel(dc, r, sys.shadow, sys.light);
    } else {
        CRect outer = r;
        DrawBevel(dc, outer, sys.light, sys.dark);
        // The raised look has a second, softer edge: one shadow line just inside the dark one,
        // along the bottom and the right.
        outer.DeflateRect(1, 1);
        CRect inner(outer.left, outer.bottom - 1, outer.right, outer.bottom);
        dc->FillSolidRect(&inner, sys.shadow);
        inner = CRect(outer.right - 1, outer.top, outer.right, outer.bottom);
        dc->FillSolidRect(&inner, sys.shadow);
    }
    if (m_strip && b.image >= 0) {
        // Centred, and moved one unit right and down with a pressed button. A 16 by 15 image on a
        // 23 by 22 button starts 3 units in from the left and the top.
        int ix = r.left + (r.Width() - m_sizeImage.cx) / 2 + (down ? 1 : 0);
        int iy = r.top + (r.Height() - m_sizeImage.cy) / 2 + (down ? 1 : 0);
        CDC src;
        src.CreateCompatibleDC(nullptr);
        HGDIOBJ old = src.SelectObject(m_strip);
        for (int y = 0; y < m_sizeImage.cy; ++y)
            for (int x = 0; x < m_sizeImage.cx; ++x) {
                COLORREF c = src.GetPixel(b.image * m_sizeImage.cx + x, y);
                // Pixels that cannot be read, such as those beyond the end of the strip, leave the
                // face showing.
                if (c == CLR_INVALID)
                    continue;
                if (!disabled)
                    dc->SetPixel(ix + x, iy + y, c == kArtFace ? face : c == kArtBlack ? sys.text : c);
                // Greyed: dark pixels of the image become shadow grey, the rest stays face.
                else if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128)
                    dc->SetPixel(ix + x, iy + y, sys.shadow);
            }
        src.SelectObject(old);
    }
    if (index == m_nFocus && GetFocus() == this && m_bRingOnButtons)
        DrawFocusRing(dc, r);
}

void CToolBar::DrawFocusRing(CDC* dc, const CRect& button)
{
    // Inside the bevel where the button leaves room for it.
    CRect ring = button;
    // A default button of 23 by 22 gets a ring inset by 3, thus 17 by 16; a side of 18 or less is
    // inset by only 1.
    ring.DeflateRect(button.Width() > 18 ? 3 : 1, button.Height() > 18 ? 3 : 1);
    DrawRing(dc, ring);
}

void CToolBar::DrawRing(CDC* dc, const CRect& ring)
{
    // Dotted: every other pixel keeps what lies under it, so a pressed or checked button
    // still shows as such.
    const COLORREF c = SysColors().focus;
    for (LONG x = ring.left; x < ring.right; ++x)
        if ((x - ring.left) % 2 == 0) {
            dc->SetPixel(x, ring.top, c);
            dc->SetPixel(x, ring.bottom - 1, c);
        }
    for (LONG y = ring.top; y < ring.bottom; ++y)
        if ((y - ring.top) % 2 == 0) {
            dc->SetPixel(ring.left, y, c);
            dc->SetPixel(ring.right - 1, y, c);
        }
}

bool CToolBar::IsButton(int index) const
{
    return index >= 0 && index < GetCount() && !(m_buttons[index].style & TBBS_SEPARATOR);
}

int CToolBar::FirstFocus() const
{
    // A disabled button can take the ring as well; only pressing it is refused.
    for (int i = 0; i < GetCount(); ++i)
        if (IsButton(i) && (m_buttons[i].style & TBBS_CHECKED))
            return i;
    for (int i = 0; i < GetCount(); ++i)
        if (IsButton(i))
            return i;
    return -1;
}

void CToolBar::TakeKeyFocus()
{
    if (m_bLayoutDirty)
        Layout();
    // The button is chosen before the focus moves, so that OnSetFocus has one to repaint. A
    // remembered index that no longer names a button, or now names a separator, is replaced.
    if (!IsButton(m_nFocus))
        m_nFocus = FirstFocus();
    SetFocus();
}

void CToolBar::SetFocusedButton(int index)
{
    // A search that found nothing passes -1, so an arrow key at the edge of the bar leaves the
    // ring where it is.
    if (!IsButton(index) || index == m_nFocus)
        return;
    InvalidateItem(m_nFocus);
    m_nFocus = index;
    InvalidateItem(m_nFocus);
}

void CToolBar::OnSetFocus()
{
    InvalidateItem(m_nFocus);
}

void CToolBar::OnKillFocus()
{
    InvalidateItem(m_nFocus);
}

int NeighbourRect(const std::vector<CRect>& rects, int from, UINT vk)
{
    if (from < 0 || from >= static_cast<int>(rects.size()) || rects[from].IsRectEmpty())
        return -1;
    const CRect& a = rects[from];
    const LONG ax = (a.left + a.right) / 2, ay = (a.top + a.bottom) / 2;
    // The nearest one that way: first along the way, then across it.
    int best = -1;
    long long bestAlong = 0, bestAcross = 0;
    for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
        const CRect& b = rects[i];
        if (i == from || b.IsRectEmpty())
            continue;
        const LONG bx = (b.left + b.right) / 2, by = (b.top + b.bottom) / 2;
        long long along = 0, across = 0;
        switch (vk) {
        case VK_LEFT:
            // A candidate must lie wholly beyond the edge of `a`, though touching it is enough; -1
            // marks it as out of the question. The distance itself runs between centres, so
            // adjacent buttons 23 wide are 23 apart.
            along = b.right <= a.left ? ax - bx : -1;
            across = std::abs(by - ay);
            break;
        case VK_RIGHT:
            along = b.left >= a.right ? bx - ax : -1;
            across = std::abs(by - ay);
            break;
        case VK_UP:
            along = b.bottom <= a.top ? ay - by : -1;
            across = std::abs(bx - ax);
            break;
        case VK_DOWN:
            along = b.top >= a.bottom ? by - ay : -1;
            across = std::abs(bx - ax);
            break;
        default:
            return -1;
        }
        if (along < 0)
            continue;
        // Left and right stay in the row; up and down take the nearest row first.
        const bool sideways = vk == VK_LEFT || vk == VK_RIGHT;
        // The centre may be off by at most half the height: 11 for a button 22 high, so the next
        // row, 22 away, does not count.
        if (sideways && across > a.Height() / 2)
            continue;
        // On a full tie the earlier rectangle stays. Going down from the default layout, every
        // button of the next row is 22 along, so the smallest sideways offset decides.
        const bool better =
            best < 0 || (sideways ? along < bestAlong
                                  : (along < bestAlong || (along == bestAlong && across < bestAcross)));
        if (better) {
            best = i;
            bestAlong = along;
            bestAcross = across;
        }
    }
    return best;
}

int CToolBar::NeighbourButton(int from, UINT vk) const
{
    // Separators stay as empty rectangles, which the search skips; the list keeps its length, so
    // the index found is also the button's index.
    std::vector<CRect> buttons(m_itemRects.size());
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
        if (IsButton(i))
            buttons[i] = m_itemRects[i];
    return NeighbourRect(buttons, from, vk);
}

void CToolBar::OnKeyDown(UINT vk, UINT modifiers)
{
    if (m_bLayoutDirty)
        Layout();
    // With a modifier held even the arrows and Enter go to the frame, so its key combinations work
    // while the bar has the focus.
    if (modifiers == 0) {
        switch (vk) {
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            SetFocusedButton(NeighbourButton(m_nFocus, vk));
            return;
        case VK_HOME:
        case VK_END:
            for (int n = 0; n < GetCount(); ++n) {
                // End walks the same loop backwards: of 5 items it looks at index 4 first.
                // Separators at either end are passed over.
                const int i = vk == VK_HOME ? n : GetCount() - 1 - n;
                if (IsButton(i)) {
                    SetFocusedButton(i);
                    break;
                }
            }
            return;
        case VK_SPACE:
        case VK_RETURN:
            if (IsButton(m_nFocus) && !(m_buttons[m_nFocus].style & TBBS_DISABLED) && m_pFrame)
                m_pFrame->OnCommand(m_buttons[m_nFocus].id, 0);
            // The key counts as used even on a disabled button, so the frame does not get it.
            return;
        case VK_ESCAPE:
            if (m_pFrame)
                m_pFrame->FocusView();
            return;
        default:
            break;
        }
    }
    // Whatever the bar does not take is the window's, as with no control focused.
    if (m_pFrame)
        m_pFrame->OnKeyDown(vk, modifiers);
}

int CToolBar::HitButton(CPoint p)
{
    p = Unscaled(p);
    if (m_bLayoutDirty)
        Layout();
    // Disabled buttons are hits too, so they still show a tip; OnLButtonDown turns them away
    // itself.
    for (int i = 0; i < GetCount(); ++i)
        if (!(m_buttons[i].style & TBBS_SEPARATOR) && m_itemRects[i].PtInRect(p))
            return i;
    return -1;
}

void CToolBar::OnLButtonDown(UINT, CPoint p)
{
    int i = HitButton(p);
    if (i < 0 || (m_buttons[i].style & TBBS_DISABLED))
        return;
    m_nPressed = i;
    m_bPressedInside = true;
    // With the capture the moves and the release arrive here even when the pointer has left the
    // bar, so a press that has begun is also ended.
    SetCapture();
    InvalidateItem(i);
    UpdateWindow();
}

void CToolBar::OnMouseMove(UINT, CPoint p)
{
    if (m_nPressed < 0)
        return;
    bool inside = m_itemRects[m_nPressed].PtInRect(Unscaled(p));
    // Repaints only when the pointer crosses the button's edge, not on every move.
    if (inside != m_bPressedInside) {
        m_bPressedInside = inside;
        InvalidateItem(m_nPressed);
        UpdateWindow();
    }
}

void CToolBar::OnLButtonUp(UINT, CPoint p)
{
    if (m_nPressed < 0)
        return;
    int i = m_nPressed;
    bool inside = m_itemRects[i].PtInRect(Unscaled(p));
    // The press is wholly undone and repainted before the command is sent, because a command may
    // take long or change the bar; `i` keeps the index for it.
    m_nPressed = -1;
    m_bPressedInside = false;
    ReleaseCapture();
    InvalidateItem(i);
    UpdateWindow();
    // Letting go outside the button cancels the press.
    if (inside)
        PressButton(i);
}

bool CToolBar::PressButton(int index)
{
    if (index < 0 || index >= GetCount() || (m_buttons[index].style & (TBBS_SEPARATOR | TBBS_DISABLED)) ||
        !m_pFrame)
        return false;
    m_pFrame->OnCommand(m_buttons[index].id, 0);
    return true;
}

void CToolBar::UpdateButtons()
{
    if (!m_pFrame)
        return;
    for (int i = 0; i < GetCount(); ++i) {
        // A copy, since the handlers called below get the bar through m_pOther and may change its
        // button list.
        const Button b = m_buttons[i];
        if (b.style & TBBS_SEPARATOR)
            continue;
        CCmdUI ui;
        ui.m_nID = b.id;
        ui.m_pOther = this;
        ui.m_bEnabled = !(b.style & TBBS_DISABLED);
        ui.m_bChecked = (b.style & TBBS_CHECKED) != 0;
        bool handled = m_pFrame->RouteCommand(b.id, CmdMode::Update, &ui);
        // If no update handler decided on the enabled state, the button is enabled exactly when
        // some target has a command handler for it.
        if (!handled || !ui.m_bEnableChanged)
            ui.m_bEnabled = m_pFrame->RouteCommand(b.id, CmdMode::Query, nullptr);
        EnableButton(b.id, ui.m_bEnabled);
        // Without an answer about the check mark the button keeps the one it has; the enabled
        // state, by contrast, is set on each pass.
        if (ui.m_bCheckChanged)
            CheckButton(b.id, ui.m_bChecked);
    }
}

std::string CToolBar::GetToolTip(CPoint p)
{
    int i = HitButton(p);
    return i < 0 ? std::string() : GetItemName(i);
}

std::string CToolBar::GetItemName(int index)
{
    return index >= 0 && index < GetCount() ? PromptPart(m_buttons[index].id, true) : std::string();
}

std::string CToolBar::GetItemDescription(int index)
{
    return index >= 0 && index < GetCount() ? PromptPart(m_buttons[index].id, false) : std::string();
}

std::vector<AccessiblePart> CToolBar::GetAccessibleParts()
{
    if (m_bLayoutDirty)
        Layout();
    std::vector<AccessiblePart> parts;
    const int s = UiScale();
    for (int i = 0; i < GetCount(); ++i) {
        const Button& b = m_buttons[i];
        if (b.style & TBBS_SEPARATOR)
            continue;
        AccessiblePart part;
        part.role = m_bCheckableItems ? AccessibleRole::RadioButton : AccessibleRole::PushButton;
        part.name = GetItemName(i);
        part.description = GetItemDescription(i);
        part.shortcut = GetItemShortcut(i);
        const CRect& r = m_itemRects[i];
        // Scaled to device pixels and moved by the insets, so the rectangle counts from the
        // window's corner, not the client area's: left 2 at scale 2 with an inset of 3 gives 7.
        part.rect = CRect(r.left * s + m_ncInsets.left, r.top * s + m_ncInsets.top,
                          r.right * s + m_ncInsets.left, r.bottom * s + m_ncInsets.top);
        part.state.checkable = m_bCheckableItems;
        part.state.checked = (b.style & TBBS_CHECKED) != 0;
        part.state.disabled = (b.style & TBBS_DISABLED) != 0;
        part.state.focusable = true;
        part.state.focused = i == m_nFocus && GetFocus() == this && m_bRingOnButtons;
        parts.push_back(part);
    }
    return parts;
}

bool CToolBar::DoAccessibleAction(int part)
{
    // Parts count the buttons only, separators left out.
    for (int i = 0, n = 0; i < GetCount(); ++i) {
        if (m_buttons[i].style & TBBS_SEPARATOR)
            continue;
        // Must count as GetAccessibleParts lists them: with a button, a separator and a button,
        // part 1 is index 2. A disabled button counts but is not pressed, and the result is false.
        if (n++ == part)
            return PressButton(i);
    }
    return false;
}
