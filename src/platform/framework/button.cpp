/*
 * Turns a press, Space or an accessible action into one command, and paints the button to match. A
 * press starts tracking and captures the mouse, so moves and the release still arrive from outside
 * the button. m_bTracking says that a press began here; m_bPressed says whether the pointer is
 * over the button during it, and is what painting reads, so a change to it invalidates.
 */
#include "platform/framework/button.h"

#include <algorithm>

#include "platform/framework/bevel.h"
#include "platform/framework/system_colors.h"
#include "platform/framework/window_system.h"

bool CButton::Create(const std::string& text, bool isDefault, const RECT& rect, CWnd* parent, UINT id)
{
    m_bDefault = isDefault;
    m_strText = text;
    if (parent)
        m_crBackground = parent->m_crBackground;
    return CreateChild(parent, rect, id, true);
}

void CButton::Click()
{
    if (CWnd* top = GetTopLevel())
        top->OnCommand(GetDlgCtrlID(), 0);
}

AccessibleState CButton::GetAccessibleState() const
{
    AccessibleState st = CDialogControl::GetAccessibleState();
    st.focusable = true;
    return st;
}

// A part of 0 or more would name something inside the control; a button has no parts, so only a
// negative one clicks it.
bool CButton::DoAccessibleAction(int part)
{
    if (part >= 0)
        return false;
    Click();
    return true;
}

bool CButton::Inside(CPoint p) const
{
    CRect client;
    GetClientRect(&client);
    return client.PtInRect(p) != 0;
}

void CButton::OnLButtonDown(UINT, CPoint)
{
    SetFocus();
    SetCapture();
    m_bTracking = true;
    m_bPressed = true;
    Invalidate(true);
}

void CButton::OnMouseMove(UINT, CPoint p)
{
    // Repaints only when the pointer crosses the edge; dragging back in sinks the button again.
    if (!m_bTracking || m_bPressed == Inside(p))
        return;
    m_bPressed = Inside(p);
    Invalidate(true);
}

void CButton::OnLButtonUp(UINT, CPoint p)
{
    if (!m_bTracking)
        return;
    // The press ends and the capture goes before Click, so the command's handler finds the button
    // at rest. A release outside sends nothing.
    m_bTracking = false;
    m_bPressed = false;
    if (GetCapture() == this)
        ReleaseCapture();
    Invalidate(true);
    if (Inside(p))
        Click();
}

void CButton::OnKeyDown(UINT vk, UINT modifiers)
{
    if (vk == VK_SPACE && modifiers == 0)
        Click();
}

void CButton::OnPaint(CDC* dc)
{
    FontScope font(dc, m_pFont);
    // Edges, the pressed text's shift and the focus dots grow with the dialog's font.
    const int s = Scale();
    CRect r;
    GetClientRect(&r);
    const bool focused = GetFocus() == this;
    // The extra frame takes s pixels from r, so the edges, text and dots below all move inward
    // with it.
    if (m_bDefault || focused) {
        DrawBevel(dc, r, SysColors().text, SysColors().text, s);
        r.DeflateRect(s, s);
    }
    if (m_bPressed) {
        DrawBevel(dc, r, SysColors().shadow, SysColors().shadow, s);
    } else {
        DrawBevel(dc, r, SysColors().light, SysColors().text, s);
        CRect inner = r;
        inner.DeflateRect(s, s);
        DrawBevel(dc, inner, m_crBackground, SysColors().shadow, s);
    }
    CRect text = r;
    if (m_bPressed)
        text.OffsetRect(s, s);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(SysColors().text);
    dc->DrawText(m_strText, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (focused) {
        // A dotted focus frame inside the edges: dots of s x s pixels, a dot's room apart.
        CRect f = r;
        f.DeflateRect(3 * s, 3 * s);
        // The last dot is cut at the frame's edge: with s = 2 and f from 8 to 93, the dot at 92 is
        // one pixel wide.
        auto dot = [&](int x, int y) {
            CRect d(x, y, std::min<LONG>(x + s, f.right), std::min<LONG>(y + s, f.bottom));
            dc->FillSolidRect(&d, SysColors().text);
        };
        for (int x = f.left; x < f.right; x += 2 * s) {
            dot(x, f.top);
            dot(x, f.bottom - s);
        }
        for (int y = f.top; y < f.bottom; y += 2 * s) {
            dot(f.left, y);
            dot(f.right - s, y);
        }
    }
}
