/*
 * Draws the control's text in its font, wrapped and aligned by the style bits under SS_TYPEMASK,
 * which SetAlignment can change after creation.
 */
#include "platform/framework/static_text.h"

#include "platform/framework/system_colors.h"

bool CStaticText::Create(const std::string& text, const RECT& rect, CWnd* parent, UINT id, DWORD style)
{
    m_strText = text;
    m_dwStyle = style;
    m_bMouseTransparent = true;
    if (parent)
        m_crBackground = parent->m_crBackground;
    return CreateChild(parent, rect, id, true);
}

void CStaticText::SetAlignment(DWORD style)
{
    DWORD next = (m_dwStyle & ~SS_TYPEMASK) | (style & SS_TYPEMASK);
    if (next == m_dwStyle)
        return;
    m_dwStyle = next;
    Invalidate(true);
}

UINT CStaticText::AlignmentFormat() const
{
    switch (m_dwStyle & SS_TYPEMASK) {
    case SS_CENTER:
        return DT_CENTER;
    case SS_RIGHT:
        return DT_RIGHT;
    // A type other than centre or right, SS_LEFT included, is drawn left-aligned.
    default:
        return DT_LEFT;
    }
}

void CStaticText::OnPaint(CDC* dc)
{
    FontScope font(dc, m_pFont);
    CRect r;
    GetClientRect(&r);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(SysColors().text);
    // DT_NOPREFIX shows an ampersand in the text as it is instead of underlining the letter after
    // it.
    dc->DrawText(m_strText, &r, AlignmentFormat() | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
}
