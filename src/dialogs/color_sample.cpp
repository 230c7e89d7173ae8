/*
 * Paints two colours side by side and gives a screen reader the same pair as text.
 */
#include "dialogs/color_sample.h"

#include <cstdio>

#include "platform/framework/system_colors.h"
#include "platform/framework/translation.h"

bool CColorSample::Create(CWnd* parent, const RECT& rect, UINT id)
{
    m_bMouseTransparent = true;
    if (parent)
        m_crBackground = parent->m_crBackground;
    return CreateChild(parent, rect, id, true);
}

void CColorSample::OnPaint(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    // The whole area is filled first and the inner part painted over it, so a frame one scale step
    // thick remains.
    dc->FillSolidRect(&client, SysColors().dark);
    const int s = Scale();
    CRect inner = client;
    inner.DeflateRect(s, s);
    CRect old = inner, fresh = inner;
    // Both halves share this edge, so no gap shows; at an odd width of 97 the old colour gets 48
    // and the new one 49.
    old.right = fresh.left = inner.left + inner.Width() / 2;
    dc->FillSolidRect(&old, m_crOld);
    dc->FillSolidRect(&fresh, m_crNew);
}

namespace {
std::string Hex(COLORREF c)
{
    // Exactly enough for the #, six digits and the closing null.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return buf;
}
} // namespace

std::string CColorSample::GetAccessibleName() const
{
    return Tr("Old and new colour");
}

std::string CColorSample::GetAccessibleDescription() const
{
    return std::string(Tr("Old")) + " " + Hex(m_crOld) + ", " + Tr("New") + " " + Hex(m_crNew);
}
