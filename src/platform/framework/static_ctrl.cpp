/*
 * Shows a bitmap by working out one destination rectangle in ImageRect, into which OnPaint
 * stretches the whole bitmap.
 */
#include "platform/framework/static_ctrl.h"

#include <algorithm>

bool CStatic::Create(CWnd* parent, const RECT& rect, UINT id)
{
    m_crBackground = parent ? parent->m_crBackground : m_crBackground;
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
    const int bw = m_hBitmap->Width(), bh = m_hBitmap->Height();
    // For a client area of 100 x 100, a bitmap of 80 x 40 and s = 2, the 160 is over 100, so f is
    // 1.25 and the picture is 100 x 50 at (0, 25).
    if (m_bFitImage && s > 1 && (bw * s > client.Width() || bh * s > client.Height()) && bw > 0 && bh > 0) {
        const double f = std::min(double(client.Width()) / bw, double(client.Height()) / bh);
        const int w = std::max(1, int(bw * f)), h = std::max(1, int(bh * f));
        const int x = (client.Width() - w) / 2, y = (client.Height() - h) / 2;
        return CRect(x, y, x + w, y + h);
    }
    // Dividing by s first makes the offset a multiple of s: width 101, s = 2 and bw = 20 give (50
    // - 20) / 2 * 2 = 30. A larger picture gets a negative offset and is cut at both sides.
    const int x = (client.Width() / s - bw) / 2 * s;
    const int y = (client.Height() / s - bh) / 2 * s;
    return CRect(x, y, x + bw * s, y + bh * s);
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
