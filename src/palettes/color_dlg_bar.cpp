#include "palettes/color_dlg_bar.h"

#include "ids/daubery_ids.h"
#include "palettes/palette_colors.h"

COLORREF g_crCustom = RGB(0, 0, 0);

namespace {
const COLORREF kSwatchFrame = RGB(0x40, 0x40, 0x40);
} // namespace

COLORREF CColorDlgBar::ColorOf(UINT id)
{
    if (id >= ID_COLOR_FIRST && id < ID_COLOR_FIRST + kPaletteColorCount)
        return g_crPalette[id - ID_COLOR_FIRST];
    return g_crCustom;
}

void CColorDlgBar::ShowColor(UINT id)
{
    if (!m_pSwatch || !m_pSwatch->IsCreated())
        return;
    // Its background too, so that every later repaint (a relayout, a resize) shows the
    // colour at once instead of a blank swatch until the next idle refresh.
    m_pSwatch->m_crBackground = ColorOf(id);
    CClientDC dc(m_pSwatch);
    CRect client;
    m_pSwatch->GetClientRect(&client);
    CBrush brush(ColorOf(id));
    CGdiObject* oldPen = dc.SelectStockObject(NULL_PEN);
    CBrush* oldBrush = dc.SelectObject(&brush);
    // A null-pen rectangle leaves its right and bottom edge out: one more each way
    // covers the whole client rectangle.
    dc.Rectangle(client.left, client.top, client.right + 1, client.bottom + 1);
    dc.SelectObject(static_cast<CPen*>(oldPen));
    dc.SelectObject(oldBrush);
}

namespace {
// A one-pixel frame just outside `inner`.
void FrameAround(CDC* dc, const CRect& inner)
{
    const CRect edges[] = {{inner.left - 1, inner.top - 1, inner.right + 1, inner.top},
                           {inner.left - 1, inner.bottom, inner.right + 1, inner.bottom + 1},
                           {inner.left - 1, inner.top, inner.left, inner.bottom},
                           {inner.right, inner.top, inner.right + 1, inner.bottom}};
    for (const CRect& e : edges)
        dc->FillSolidRect(&e, kSwatchFrame);
}
} // namespace

std::string CColorDlgBar::GetToolTip(CPoint p)
{
    // The swatch lets the pointer through to the bar.
    if (m_pSwatch && m_pSwatch->IsCreated() && m_pSwatch->IsVisibleFlag() &&
        m_pSwatch->GetWindowRectInParent().PtInRect(p))
        return ColorHex(m_pSwatch->m_crBackground);
    const int i = HitButton(p);
    return i < 0 ? std::string() : ColorHex(ColorOf(m_buttons[i].id));
}

void CColorDlgBar::PaintBar(CDC* dc, const CRect& client)
{
    CToolBar::PaintBar(dc, client);
    for (int i = 0; i < GetCount(); ++i) {
        if (m_buttons[i].style & TBBS_SEPARATOR)
            continue;
        // The image lies where the base class centred it.
        const CRect& r = m_itemRects[i];
        bool down = (m_buttons[i].style & TBBS_CHECKED) || (i == m_nPressed && m_bPressedInside);
        int x = r.left + (r.Width() - m_sizeImage.cx) / 2 + (down ? 1 : 0);
        int y = r.top + (r.Height() - m_sizeImage.cy) / 2 + (down ? 1 : 0);
        FrameAround(dc, CRect(x, y, x + m_sizeImage.cx, y + m_sizeImage.cy));
    }
    // Silver, the face colour, would leave the swatch invisible without its frame.
    if (m_pSwatch && m_pSwatch->IsCreated() && m_pSwatch->IsVisibleFlag()) {
        const int s = UiScale();
        CRect r = m_pSwatch->GetWindowRectInParent();
        FrameAround(dc, CRect(r.left / s, r.top / s, r.right / s, r.bottom / s));
    }
}
