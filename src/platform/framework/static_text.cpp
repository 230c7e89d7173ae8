#include "platform/framework/static_text.h"

bool CStaticText::Create(const std::string& text, const RECT& rect, CWnd* parent, UINT id)
{
    m_strText = text;
    m_bMouseTransparent = true;
    if (parent)
        m_crBackground = parent->m_crBackground;
    return CreateChild(parent, rect, id, true);
}

void CStaticText::OnPaint(CDC* dc)
{
    FontScope font(dc, m_pFont);
    CRect r;
    GetClientRect(&r);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    dc->DrawText(m_strText, &r, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
}
