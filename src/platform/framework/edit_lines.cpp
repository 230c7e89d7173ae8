// The multi-line side of CEdit: display lines wrapped as DrawText's word breaking
// wraps them, so text drawn at the control's width breaks where the user saw it.
#include <algorithm>

#include "platform/framework/edit_ctrl.h"
#include "platform/framework/system_colors.h"

namespace {
bool IsContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Moves on by at least one byte, so the loop in Lines makes progress even on malformed text.
int CharEnd(const std::string& s, int i)
{
    ++i;
    while (i < static_cast<int>(s.size()) && IsContinuation(s[static_cast<std::size_t>(i)]))
        ++i;
    return i;
}
} // namespace

// Splits the text into paragraphs at line breaks and fills each display line with as many words as
// fit. With characters 10 pixels wide and a width of 50, "ab cd ef" gives {0, 5} and {6, 8}: the
// space at 5 belongs to neither line. Nothing is stored, so callers get ranges for the current
// text, font and width, and must have the font selected into the DC beforehand.
std::vector<CEdit::Line> CEdit::Lines(CDC* dc) const
{
    std::vector<Line> lines;
    const std::string& s = m_strText;
    const int n = Length();
    if (!IsMultiLine()) {
        lines.push_back({0, n});
        return lines;
    }
    const int width = Inner().Width();
    auto advance = [&](int i, int e) { return dc->GetTextExtent(std::string_view(s).substr(i, e - i)).cx; };
    int start = 0;
    while (true) {
        int nl = static_cast<int>(s.find('\n', static_cast<std::size_t>(start)));
        int paraEnd = nl < 0 ? n : nl;
        int pos = start;
        // An empty paragraph never enters the loop below but still takes up a display line.
        if (pos == paraEnd)
            lines.push_back({pos, pos});
        while (pos < paraEnd) {
            int w = 0;
            int breakAt = -1;
            bool text = false;
            bool broke = false;
            for (int i = pos; i < paraEnd;) {
                int e = CharEnd(s, i);
                int cw = advance(i, e);
                if (s[static_cast<std::size_t>(i)] == ' ') {
                    // A break is possible at the first space of a run, so the whole run stays out
                    // of the line's range. Spaces before any visible text offer no break, as that
                    // would produce an empty line.
                    if (text && (i == pos || s[static_cast<std::size_t>(i - 1)] != ' '))
                        breakAt = i;
                    // Spaces add to the width but never cause a wrap themselves; the next visible
                    // character decides.
                    w += cw;
                    i = e;
                    continue;
                }
                // A word wider than the control is broken between characters: "abcdef" at 50
                // pixels gives "abcde" and "f". The test i > pos leaves at least one character on
                // each line; without it a control narrower than a character would loop for ever.
                if (w + cw > width && i > pos) {
                    int end = breakAt >= 0 ? breakAt : i;
                    lines.push_back({pos, end});
                    pos = end;
                    // The spaces at the wrap are skipped so that the next line starts with visible
                    // text.
                    while (pos < paraEnd && s[static_cast<std::size_t>(pos)] == ' ')
                        ++pos;
                    broke = true;
                    break;
                }
                text = true;
                w += cw;
                i = e;
            }
            if (!broke) {
                int end = paraEnd;
                // Trailing spaces are cut from the paragraph's last line too; one made only of
                // spaces becomes an empty range at its start.
                while (end > pos && s[static_cast<std::size_t>(end - 1)] == ' ')
                    --end;
                lines.push_back({pos, end});
                pos = paraEnd;
            }
        }
        if (nl < 0)
            break;
        start = nl + 1;
        // A final line break opens an empty line the caret can stand on.
        if (start == n) {
            // For "a" and a line break, n is 2 and the lines are {0, 1} and {2, 2}.
            lines.push_back({n, n});
            break;
        }
    }
    return lines;
}

int CEdit::LineOf(const std::vector<Line>& lines, int pos) const
{
    int index = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].start <= pos)
            index = static_cast<int>(i);
    return index;
}

int CEdit::GetLineCount()
{
    CClientDC dc(this);
    // The wrapping depends on measured widths, so the count is right only with the control's own
    // font selected.
    FontScope font(&dc, m_pFont);
    return static_cast<int>(Lines(&dc).size());
}

std::string CEdit::GetLine(int index)
{
    CClientDC dc(this);
    FontScope font(&dc, m_pFont);
    auto lines = Lines(&dc);
    // An index outside the display lines gives an empty text, the same as an empty line does.
    if (index < 0 || index >= static_cast<int>(lines.size()))
        return std::string();
    const Line& l = lines[static_cast<std::size_t>(index)];
    return m_strText.substr(static_cast<std::size_t>(l.start), static_cast<std::size_t>(l.end - l.start));
}

void CEdit::SetFont(CFont* font, bool redraw)
{
    // No wrapped lines are kept, so the next call to Lines wraps by the new font without further
    // work here.
    m_pFont = font;
    if (redraw) {
        Invalidate(true);
        UpdateWindow();
    }
}

void CEdit::PaintMultiLine(CDC* dc)
{
    FontScope font(dc, m_pFont);
    CRect inner = Inner();
    dc->IntersectClipRect(inner);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(SysColors().windowText);
    TEXTMETRIC tm;
    dc->GetTextMetrics(&tm);
    auto lines = Lines(dc);
    const bool focused = GetFocus() == this;
    int start, end;
    GetSel(start, end);
    const int caret = GetCaret();
    const int caretLine = LineOf(lines, caret);
    std::string_view text(m_strText);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        const int y = inner.top + static_cast<int>(i) * tm.tmHeight;
        // Set again for each line because a selected part of the line before leaves the highlight
        // colour behind.
        dc->SetTextColor(SysColors().windowText);
        dc->ExtTextOut(inner.left, y, 0, nullptr, text.substr(l.start, l.end - l.start));
        if (!focused)
            continue;
        // The part of the selection on this line, empty when a >= b. A selection of [3, 8) over
        // {0, 5} and {6, 8} highlights [3, 5) and then [6, 8).
        int a = std::max(start, l.start), b = std::min(end, l.end);
        if (a < b) {
            int left = inner.left + dc->GetTextExtent(text.substr(l.start, a - l.start)).cx;
            int right = inner.left + dc->GetTextExtent(text.substr(l.start, b - l.start)).cx;
            CRect band(left, y, right, y + tm.tmHeight);
            dc->FillSolidRect(&band, SysColors().highlight);
            dc->SetTextColor(SysColors().highlightText);
            dc->ExtTextOut(left, y, 0, nullptr, text.substr(a, b - a));
        }
        if (start == end && static_cast<int>(i) == caretLine) {
            // A caret among spaces left out of the line's range is shown at the line's visible
            // end.
            int at = std::min(caret, l.end);
            int cx = inner.left + dc->GetTextExtent(text.substr(l.start, at - l.start)).cx;
            CRect bar(cx, y, cx + 1, y + tm.tmHeight);
            dc->FillSolidRect(&bar, SysColors().windowText);
        }
    }
}

void CEdit::MultiLineTap(CPoint p)
{
    CClientDC dc(this);
    FontScope font(&dc, m_pFont);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    auto lines = Lines(&dc);
    CRect inner = Inner();
    int row = (p.y - inner.top) / std::max(1, static_cast<int>(tm.tmHeight));
    MoveCaret(NearestOnLine(&dc, lines, row, p.x - inner.left), false);
}
