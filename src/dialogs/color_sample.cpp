#include "dialogs/color_sample.h"

#include "platform/framework/system_colors.h"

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
    dc->FillSolidRect(&client, SysColors().dark);
    const int s = Scale();
    CRect inner = client;
    inner.DeflateRect(s, s);
    CRect old = inner, fresh = inner;
    old.right = fresh.left = inner.left + inner.Width() / 2;
    dc->FillSolidRect(&old, m_crOld);
    dc->FillSolidRect(&fresh, m_crNew);
}
