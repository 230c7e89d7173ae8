/*
 * Draws a static text as a link and opens its target when a press and its release both fall on it.
 * The press captures the pointer, the release checks the capture and the position and calls
 * OpenLink, and a successful start sets the visited flag that the next paint turns into the other
 * colour.
 */
#include "dialogs/hot_static.h"

#include "platform/framework/message_box.h"
#include "platform/framework/shell.h"

bool CHotStatic::Create(const std::string& text, const RECT& rect, CWnd* parent, UINT id, DWORD style)
{
    if (!CStaticText::Create(text, rect, parent, id, style | SS_NOTIFY))
        return false;
    m_bMouseTransparent = false;
    return true;
}

void CHotStatic::OnPaint(CDC* dc)
{
    // The underlined font is derived from the control's own font at the first paint that has one,
    // then kept for later paints.
    if (!m_fontUnderline.GetSafeHandle() && m_pFont) {
        LOGFONT lf{};
        if (m_pFont->GetLogFont(&lf)) {
            lf.lfUnderline = 1;
            lf.lfItalic = 0;
            m_fontUnderline.CreateFontIndirect(&lf);
        }
    }
    HGDIOBJ oldFont =
        m_fontUnderline.GetSafeHandle() ? dc->SelectObject(m_fontUnderline.GetSafeHandle()) : nullptr;
    dc->SetTextColor(m_bVisited ? m_crVisited : m_crLink);
    dc->SetBkColor(m_crBackground);
    dc->SetBkMode(OPAQUE);
    CRect client;
    GetClientRect(&client);
    int x = 0;
    // With a client 100 wide and a text 60 wide the spare width is 40, so centred text starts at
    // 20 and right-aligned text at 40.
    if (UINT align = AlignmentFormat(); align != DT_LEFT) {
        const int spare = client.Width() - dc->GetTextExtent(m_strText).cx;
        x = align == DT_CENTER ? spare / 2 : spare;
    }
    // ETO_OPAQUE fills the whole client area behind the text. This is needed because OnEraseBkgnd
    // reports the background as done without painting it.
    dc->ExtTextOut(x, 0, ETO_CLIPPED | ETO_OPAQUE, &client, m_strText);
    if (oldFont)
        dc->SelectObject(oldFont);
}

void CHotStatic::OnLButtonUp(UINT, CPoint p)
{
    // A release without the capture belongs to a press that began elsewhere and is ignored.
    if (GetCapture() != this)
        return;
    ReleaseCapture();
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(p))
        OpenLink();
}

void CHotStatic::OpenLink()
{
    // The window text taken here stays in m_strLink, so later calls use it as the target.
    if (m_strLink.empty())
        m_strLink = GetWindowText();
    if (m_strLink.find("http:") == std::string::npos)
        return;
    if (Shell().OpenUrl(m_strLink)) {
        m_bVisited = 1;
        Invalidate(true);
    } else {
        MessageBeep(MB_OK);
    }
}
