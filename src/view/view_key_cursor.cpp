// The view's keyboard cursor: a picture pixel the arrow keys move and Space presses the
// stylus at, for drawing without a pointer. The press, the moves and the lift go through
// the same stylus handlers a pointer's do.
#include <algorithm>

#include "document/daubery_doc.h"
#include "platform/framework/edit_ctrl.h"
#include "platform/framework/rect_tracker.h"
#include "platform/framework/window_system.h"
#include "tools/tool_settings.h"
#include "view/daubery_view.h"
#include "view/tool_table.h"

namespace {
// The selection and the text box drag out a frame in a loop of their own, which keys
// cannot drive: for them Space marks one corner and Space again the other.
bool FramesByCorners(const CToolSettings& st)
{
    return st.m_nCurrentTool == static_cast<int>(ID_TOOL_SELECT) ||
           st.m_nCurrentTool == static_cast<int>(ID_TOOL_TEXT);
}
} // namespace

CRect CDauberyView::KeyCursorPixel() const
{
    const CPoint s = GetDeviceScrollPosition();
    if (m_nShrink > 1)
        return CRect(m_ptKeyCursor.x / m_nShrink - s.x, m_ptKeyCursor.y / m_nShrink - s.y,
                     m_ptKeyCursor.x / m_nShrink - s.x + 1, m_ptKeyCursor.y / m_nShrink - s.y + 1);
    const int z = m_nZoom;
    return CRect(m_ptKeyCursor.x * z - s.x, m_ptKeyCursor.y * z - s.y, (m_ptKeyCursor.x + 1) * z - s.x,
                 (m_ptKeyCursor.y + 1) * z - s.y);
}

void CDauberyView::InvertKeyCursor(CDC* dc) const
{
    // Inverting lets the cursor show on any colour and leaves exactly what lay under it
    // when drawn twice. It stays on the picture, which every repaint draws afresh: the
    // surround is not always repainted, and a second inversion there would stay.
    CRect client;
    GetClientRect(&client);
    CRect area;
    area.IntersectRect(client, PictureWindowRect());
    const CRect p = KeyCursorPixel();
    const LONG cx = (p.left + p.right) / 2, cy = (p.top + p.bottom) / 2;
    const CRect parts[] = {
        {p.left - 1, p.top - 1, p.right + 1, p.top}, {p.left - 1, p.bottom, p.right + 1, p.bottom + 1},
        {p.left - 1, p.top, p.left, p.bottom},       {p.right, p.top, p.right + 1, p.bottom},
        {p.left - 5, cy, p.left - 1, cy + 1},        {p.right + 1, cy, p.right + 5, cy + 1},
        {cx, p.top - 5, cx + 1, p.top - 1},          {cx, p.bottom + 1, cx + 1, p.bottom + 5},
    };
    for (const CRect& part : parts) {
        CRect r;
        if (r.IntersectRect(part, area))
            dc->PatBlt(r.left, r.top, r.Width(), r.Height(), DSTINVERT);
    }
}

void CDauberyView::ShowKeyCursor(bool show)
{
    if (show == m_bKeyCursor)
        return;
    m_bKeyCursor = show;
    CClientDC dc(this);
    InvertKeyCursor(&dc);
}

void CDauberyView::PlaceKeyCursor(CPoint canvas)
{
    const CDIBSectionLiteEx& pic = GetDocument()->m_picture;
    canvas.x = std::clamp<LONG>(canvas.x, 0, std::max(0, pic.Width() - 1));
    canvas.y = std::clamp<LONG>(canvas.y, 0, std::max(0, pic.Height() - 1));
    const bool shown = m_bKeyCursor;
    ShowKeyCursor(false);
    m_ptKeyCursor = canvas;
    ShowKeyCursor(shown);
    // The view follows the cursor; the shown cursor scrolls with the picture's pixels.
    CRect client;
    GetClientRect(&client);
    const CRect p = KeyCursorPixel();
    CPoint target = GetDeviceScrollPosition();
    if (p.left < client.left)
        target.x += p.left - client.left;
    else if (p.right > client.right)
        target.x += std::min(p.right - client.right, p.left - client.left);
    if (p.top < client.top)
        target.y += p.top - client.top;
    else if (p.bottom > client.bottom)
        target.y += std::min(p.bottom - client.bottom, p.top - client.top);
    if (target != GetDeviceScrollPosition()) {
        ScrollToPosition(target);
        UpdateWindow();
    }
}

CPoint CDauberyView::KeyCursorWindowPoint() const
{
    return KeyCursorPixel().TopLeft();
}

void CDauberyView::KeyStylus(UINT message)
{
    m_bKeyStep = true;
    const CPoint p = KeyCursorWindowPoint();
    if (message == 0)
        OnLButtonDown(MK_LBUTTON, p);
    else if (message == 1)
        MoveStep(p);
    else
        OnLButtonUp(0, p);
    m_bKeyStep = false;
}

void CDauberyView::KeyFrameCorner()
{
    CToolSettings* st = Settings();
    if (!m_bKeyAnchor) {
        EndSelection(true);
        m_bKeyAnchor = true;
        m_ptKeyAnchor = m_ptKeyCursor;
        return;
    }
    m_bKeyAnchor = false;
    // Both corner pixels lie inside the frame.
    CRect r(std::min(m_ptKeyAnchor.x, m_ptKeyCursor.x), std::min(m_ptKeyAnchor.y, m_ptKeyCursor.y),
            std::max(m_ptKeyAnchor.x, m_ptKeyCursor.x) + 1, std::max(m_ptKeyAnchor.y, m_ptKeyCursor.y) + 1);
    // The frame draws over the cursor; the cursor comes back on top of it.
    ShowKeyCursor(false);
    if (st->m_nCurrentTool == static_cast<int>(ID_TOOL_SELECT))
        SelectCanvasRect(r, CanvasToWindow(r));
    else
        OpenTextBox(CanvasToWindow(r));
    ShowKeyCursor(true);
}

void CDauberyView::RevealKeyCursor()
{
    // The first key only shows the cursor: where it was, while that is in sight, else
    // amid the part of the picture shown.
    CRect client, shown;
    GetClientRect(&client);
    shown.IntersectRect(client, PictureWindowRect());
    if (!shown.PtInRect(KeyCursorPixel().TopLeft()))
        m_ptKeyCursor =
            WindowToCanvas(CPoint((shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2));
    PlaceKeyCursor(m_ptKeyCursor);
    ShowKeyCursor(true);
}

bool CDauberyView::OnCursorKey(UINT vk, UINT modifiers)
{
    if (m_bKeyPressed && !m_bPressed)
        m_bKeyPressed = false;
    // A pointer's press owns the stylus until it lifts.
    if (m_bPressed && !m_bKeyPressed)
        return false;
    CToolSettings* st = Settings();
    CDauberyDoc* doc = GetDocument();
    if (!st || !doc || doc->m_picture.IsEmpty() || st->m_bSlideShow)
        return false;
    if (m_pTextEdit && GetFocus() == m_pTextEdit)
        return false;
    const bool arrow = vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN;
    if (arrow && (modifiers == 0 || modifiers == MOD_SHIFT)) {
        if (!m_bKeyCursor) {
            RevealKeyCursor();
            return true;
        }
        // One shown pixel: below actual size a block of the picture's.
        const int step = (modifiers == MOD_SHIFT ? 10 : 1) * std::max(1, m_nShrink);
        CPoint next = m_ptKeyCursor;
        next.x += vk == VK_LEFT ? -step : vk == VK_RIGHT ? step : 0;
        next.y += vk == VK_UP ? -step : vk == VK_DOWN ? step : 0;
        PlaceKeyCursor(next);
        if (m_bKeyPressed)
            KeyStylus(1);
        return true;
    }
    if (vk == VK_SPACE && modifiers == 0) {
        if (!m_bKeyCursor) {
            RevealKeyCursor();
            return true;
        }
        if (FramesByCorners(*st)) {
            KeyFrameCorner();
            return true;
        }
        if (m_bKeyPressed) {
            KeyStylus(2);
            m_bKeyPressed = false;
            return true;
        }
        KeyStylus(0);
        m_bKeyPressed = m_bPressed;
        return true;
    }
    if (vk == VK_ESCAPE && modifiers == 0 && (m_bKeyPressed || m_bKeyAnchor)) {
        m_bKeyAnchor = false;
        if (m_bKeyPressed) {
            if (m_pPressedRow && m_pPressedRow->cancellable)
                CancelPress();
            else
                KeyStylus(2);
            m_bKeyPressed = false;
        }
        return true;
    }
    // While the keys hold the stylus, nothing else may change the view or the tool.
    return m_bKeyPressed;
}
