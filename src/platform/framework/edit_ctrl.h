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

    // The desktop's editing commands: the clipboard holds text.
    void SelectAll() { SetSel(0, -1); }
    // Copy is false when nothing was selected or the clipboard would not take it.
    bool Copy();
    void Cut();
    void Paste();

    // Editing and moving keys: arrows, Home and End (Shift extends the selection; in a
    // multi-line field Up and Down change lines and Home and End go to the line's ends,
    // with Ctrl to the text's), Backspace and Delete, Ctrl+A, and the clipboard's
    // Ctrl+C/X/V, Ctrl+Insert, Shift+Delete and Shift+Insert.
    void OnKeyDown(UINT vk, UINT modifiers) override;
    // Those keys are the field's, not the accelerators'.
    bool TakesKeyFirst(UINT vk, UINT modifiers) const override;
    void OnChar(const std::string& utf8) override;
    void OnLButtonDown(UINT flags, CPoint p) override;
    void OnSetFocus() override;
    void OnKillFocus() override;
    bool OnEraseBkgnd(CDC* dc) override;
    void OnPaint(CDC* dc) override;

    AccessibleRole GetAccessibleRole() const override { return AccessibleRole::Edit; }
    // A field is named by its label (see LabelBefore), or by m_strAccessibleName where
    // it has none.
    std::string GetAccessibleName() const override;
    std::string m_strAccessibleName;
    AccessibleState GetAccessibleState() const override;

private:
    int Length() const { return static_cast<int>(m_strText.size()); }
    int Clamp(int pos) const;
    int PrevChar(int pos) const;
    int NextChar(int pos) const;
    void MoveCaret(int pos, bool extend);
    // Typed or pasted text in place of the selection, as the style allows: digits only,
    // no growing past the width without scrolling, nothing in a read-only field.
    void InsertText(const std::string& utf8, bool keepBreaks);
    // The caret's new place one display line up (-1) or down (1) at the same x, or
    // at the start or end (`toEnd`) of its display line.
    int LineStep(int direction);
    int LineEdge(bool toEnd);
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
    // The character boundary of display line `row` nearest `x` (client pixels).
    int NearestOnLine(CDC* dc, const std::vector<Line>& lines, int row, int x) const;
    void PaintMultiLine(CDC* dc);
    void MultiLineTap(CPoint p);

    DWORD m_dwStyle = 0;
    int m_nAnchor = 0;
    int m_nCaret = 0;
    int m_nScroll = 0;
};
