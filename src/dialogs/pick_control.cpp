/*
 * Turns stylus presses and drags into picks for derived controls and paints their frame. Press,
 * move and lift all go through Pick, which holds the point inside the frame, lets PickAt store the
 * value, asks for a repaint and then calls m_onPick.
 */
#include "dialogs/pick_control.h"

#include <algorithm>

#include "platform/framework/system_colors.h"

bool CPickControl::Create(CWnd* parent, const RECT& rect, UINT id)
{
    if (parent)
        m_crBackground = parent->m_crBackground;
    return CreateChild(parent, rect, id, true);
}

CRect CPickControl::Inner() const
{
    CRect r;
    GetClientRect(&r);
    const int s = Scale();
    r.DeflateRect(s, s);
    return r;
}

void CPickControl::Pick(CPoint p)
{
    const CRect inner = Inner();
    // std::clamp needs its low bound no higher than its high one, which an empty rectangle would
    // break.
    if (inner.IsRectEmpty())
        return;
    // Right and bottom lie just outside the rectangle, hence the - 1: with an inner width from 1
    // to 101, x 150 becomes 100.
    PickAt(CPoint(std::clamp<LONG>(p.x, inner.left, inner.right - 1),
                  std::clamp<LONG>(p.y, inner.top, inner.bottom - 1)));
    Invalidate(false);
    if (m_onPick)
        m_onPick();
}

void CPickControl::OnLButtonDown(UINT, CPoint p)
{
    m_bDragging = true;
    // Capture keeps the moves and the lift coming when the stylus leaves the control.
    SetCapture();
    Pick(p);
}

void CPickControl::OnMouseMove(UINT, CPoint p)
{
    if (m_bDragging)
        Pick(p);
}

void CPickControl::OnLButtonUp(UINT, CPoint p)
{
    if (!m_bDragging)
        return;
    m_bDragging = false;
    ReleaseCapture();
    Pick(p);
}

void CPickControl::OnPaint(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, SysColors().dark);
    const CRect inner = Inner();
    if (!inner.IsRectEmpty())
        DrawInside(dc, inner);
}

void CPickControl::DrawPixels(CDC* dc, const CRect& inner, const std::function<COLORREF(int, int)>& colorAt)
{
    BITMAPINFOHEADER header = PlainBitmapHeader(inner.Width(), inner.Height(), 32);
    HBITMAP picture = CreateDIBSection(&header, nullptr, nullptr);
    if (!picture)
        return;
    for (int y = 0; y < inner.Height(); ++y) {
        BYTE* row = picture->Row(y);
        for (int x = 0; x < inner.Width(); ++x) {
            const COLORREF c = colorAt(x, y);
            // A 32-bit DIB stores blue first, then green, red and an unused byte.
            row[4 * x] = GetBValue(c);
            row[4 * x + 1] = GetGValue(c);
            row[4 * x + 2] = GetRValue(c);
            row[4 * x + 3] = 0;
        }
    }
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    HGDIOBJ old = mem.SelectObject(picture);
    dc->BitBlt(inner.left, inner.top, inner.Width(), inner.Height(), &mem, 0, 0, SRCCOPY);
    // GDI does not delete a bitmap still selected into a context.
    mem.SelectObject(old);
    DeleteObject(picture);
}
