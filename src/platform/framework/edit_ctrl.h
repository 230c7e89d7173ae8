// CEdit: an edit control, single-line or multi-line. Its text is the window text; the
// selection runs from an anchor to the caret, in bytes of the UTF-8 text.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/dialog_control.h"

// Multi-line: no border, words wrap at the control's width, Return breaks the line.
constexpr DWORD ES_MULTILINE = 0x0004;
// The notification sent to the owning dialog whenever the text changes.
constexpr UINT EN_CHANGE = 0x0300;

class CEdit : public CDialogControl {
public:
    // `style`: ES_NUMBER, ES_READONLY, ES_AUTOHSCROLL, ES_MULTILINE.
    bool Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    DWORD GetStyle() const { return m_dwStyle; }

    // Selects [start, end); an end of -1 means the end of the text.
    void SetSel(int start, int end);
    void GetSel(int& start, int& end) const;
    int GetCaret() const;
    // Replaces the selection as typing does, whatever the style.
    void ReplaceSel(const std::string& text);
    // Sets the text and reports the change, as typing does.
    void SetWindowText(const std::string& text);

    // Display lines, after word wrapping; a single-line control has one.
    int GetLineCount();
    std::string GetLine(int index);
    using CDialogControl::SetFont;
    void SetFont(CFont* font, bool redraw);

    void OnKeyDown(UINT vk, UINT modifiers) override;
    void OnChar(const std::string& utf8) override;
    void OnLButtonDown(UINT flags, CPoint p) override;
    void OnSetFocus() override;
    void OnKillFocus() override;
    bool OnEraseBkgnd(CDC* dc) override;
    void OnPaint(CDC* dc) override;

private:
    int Length() const { return static_cast<int>(m_strText.size()); }
    int Clamp(int pos) const;
    int PrevChar(int pos) const;
    int NextChar(int pos) const;
    void MoveCaret(int pos, bool extend);
    // Left edge of the text, in client pixels, after keeping the caret in view.
    int TextOrigin(CDC* dc);
    CRect Inner() const;
    void NotifyChange();
    bool IsMultiLine() const { return (m_dwStyle & ES_MULTILINE) != 0; }
    struct Line {
        int start;
        int end;
    };
    // Byte ranges of the display lines; a line's end excludes the break that ends it.
    std::vector<Line> Lines(CDC* dc) const;
    int LineOf(const std::vector<Line>& lines, int pos) const;
    void PaintMultiLine(CDC* dc);
    void MultiLineTap(CPoint p);

    DWORD m_dwStyle = 0;
    int m_nAnchor = 0;
    int m_nCaret = 0;
    int m_nScroll = 0;
};
