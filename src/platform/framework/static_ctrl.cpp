/*
 * Shows one bitmap, which stays the caller's, enlarged by a whole factor; OnPaint takes its place
 * from ImageRect, so the reported and the painted rectangle agree.
 */
#include "platform/framework/static_ctrl.h"

bool CStatic::Create(CWnd* parent, const RECT& rect, UINT id)
{
    m_crBackground = parent ? parent->m_crBackground : m_crBackground;
    // ChildWindowFromPoint passes over such windows, so a click on the picture reaches what lies
    // behind it.
    m_bMouseTransparent = true;
    return CreateChild(parent, rect, id, true);
}

HBITMAP CStatic::SetBitmap(HBITMAP bitmap)
{
    HBITMAP old = m_hBitmap;
    m_hBitmap = bitmap;
    Invalidate(true);
    return old;
}

CRect CStatic::ImageRect() const
{
    if (!m_hBitmap)
        return CRect();
    CRect client;
    GetClientRect(&client);
    // Centred in unscaled pixels, so that the enlarged picture lies where the plain one
    // would, enlarged.
    const int s = m_nImageScale;
    // A client width of 101, a bitmap width of 20 and a factor of 2 give (50 - 20) / 2 * 2 = 30.
    const int x = (client.Width() / s - m_hBitmap->Width()) / 2 * s;
    const int y = (client.Height() / s - m_hBitmap->Height()) / 2 * s;
    return CRect(x, y, x + m_hBitmap->Width() * s, y + m_hBitmap->Height() * s);
}

void CStatic::OnPaint(CDC* dc)
{
    if (!m_hBitmap)
        return;
    CRect r = ImageRect();
    CDC src;
    src.CreateCompatibleDC(nullptr);
    HGDIOBJ old = src.SelectObject(m_hBitmap);
    dc->StretchBlt(r.left, r.top, r.Width(), r.Height(), &src, 0, 0, m_hBitmap->Width(), m_hBitmap->Height(),
                   SRCCOPY);
    src.SelectObject(old);
}
