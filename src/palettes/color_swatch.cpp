#include "palettes/color_swatch.h"

#include <algorithm>

#include "palettes/palette_colors.h"
#include "platform/framework/system_colors.h"
#include "platform/framework/translation.h"

namespace {
// `block` framed on all sides, `fill` inside; the frame's right and bottom lines lie
// inside the block.
void DrawBlock(CDC* dc, const CRect& block, int unit, COLORREF fill, bool frameLeftTop)
{
    dc->FillSolidRect(&block, SysColors().dark);
    CRect inner = block;
    inner.right -= unit;
    inner.bottom -= unit;
    if (frameLeftTop) {
        inner.left += unit;
        inner.top += unit;
    }
    dc->FillSolidRect(&inner, fill);
}
} // namespace

int CColorSwatch::Unit() const
{
    CRect client;
    GetClientRect(&client);
    return std::max<int>(1, client.Width() / 12);
}

CRect CColorSwatch::ForeBlock() const
{
    const int u = Unit();
    return CRect(0, 0, 9 * u, 11 * u);
}

CRect CColorSwatch::BackBlock() const
{
    // Its right and bottom frame is the one the bar draws around the whole swatch.
    const int u = Unit();
    return CRect(3 * u, 5 * u, 13 * u, 17 * u);
}

void CColorSwatch::Show(COLORREF fore, COLORREF back)
{
    m_crFore = fore;
    m_crBack = back;
    if (!IsCreated())
        return;
    CClientDC dc(this);
    OnPaint(&dc);
}

void CColorSwatch::OnPaint(CDC* dc)
{
    const int u = Unit();
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, m_crBackground);
    // The background block reaches under the foreground's; the foreground lies on top.
    DrawBlock(dc, BackBlock(), u, m_crBack, true);
    DrawBlock(dc, ForeBlock(), u, m_crFore, false);
}

CColorSwatch::Part CColorSwatch::PartAt(CPoint p) const
{
    if (ForeBlock().PtInRect(p))
        return Part::Fore;
    CRect client;
    GetClientRect(&client);
    CRect back;
    back.IntersectRect(BackBlock(), client);
    return back.PtInRect(p) ? Part::Back : Part::None;
}

std::string CColorSwatch::TipAt(CPoint p) const
{
    switch (PartAt(p)) {
    case Part::Fore:
        return ColorHex(m_crFore);
    case Part::Back:
        return ColorHex(m_crBack);
    default:
        return "";
    }
}

std::string CColorSwatch::GetAccessibleName() const
{
    return Fill(Tr("Foreground colour: %s, background colour: %s"),
                {ColorName(m_crFore), ColorName(m_crBack)});
}
