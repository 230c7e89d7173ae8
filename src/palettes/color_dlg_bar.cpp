#include "palettes/color_dlg_bar.h"

#include "palettes/palette_colors.h"

COLORREF g_crCustom = RGB(0, 0, 0);

COLORREF CColorDlgBar::ColorOf(UINT id)
{
    if (id >= 1000 && id < 1000 + kPaletteColorCount)
        return g_crPalette[id - 1000];
    return g_crCustom;
}

void CColorDlgBar::ShowColor(UINT id)
{
    if (!m_pSwatch || !m_pSwatch->IsCreated())
        return;
    CClientDC dc(m_pSwatch);
    CRect client;
    m_pSwatch->GetClientRect(&client);
    CBrush brush(ColorOf(id));
    CGdiObject* oldPen = dc.SelectStockObject(NULL_PEN);
    CBrush* oldBrush = dc.SelectObject(&brush);
    // With the null pen the figure covers the whole client rectangle.
    dc.Rectangle(client.left, client.top, client.right + 1, client.bottom + 1);
    dc.SelectObject(static_cast<CPen*>(oldPen));
    dc.SelectObject(oldBrush);
}
