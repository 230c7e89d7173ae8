// CHotStatic: a static text that reads as a web link. It draws its text underlined, blue
// until the link was opened and purple after, and a tap opens the target in the browser.
#pragma once

#include "platform/framework/static_text.h"

class CHotStatic : public CStaticText {
public:
    // Creates the control with taps reported (the notify style), its text aligned as
    // `style` says.
    bool Create(const std::string& text, const RECT& rect, CWnd* parent, UINT id, DWORD style = SS_NOTIFY);
    void SetLink(const std::string& link) { m_strLink = link; }
    // Opens the target (the window text when no link was set) when it holds "http:";
    // a failed start beeps and leaves the link unvisited.
    void OpenLink();
    bool IsVisited() const { return m_bVisited != 0; }

    void OnPaint(CDC* dc) override;
    bool OnEraseBkgnd(CDC* dc) override { return true; }
    void OnLButtonDown(UINT flags, CPoint p) override { SetCapture(); }
    void OnLButtonUp(UINT flags, CPoint p) override;
    AccessibleRole GetAccessibleRole() const override { return AccessibleRole::Link; }
    bool DoAccessibleAction(int part) override
    {
        if (part >= 0)
            return false;
        OpenLink();
        return true;
    }

    COLORREF m_crLink = RGB(0x00, 0x00, 0xFF);
    COLORREF m_crVisited = RGB(0x80, 0x00, 0x80);
    int m_bVisited = 0;
    CFont m_fontUnderline;
    std::string m_strLink;
};
