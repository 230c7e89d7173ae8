// The keyboard side of CEdit: caret movement and selection, deleting, and the text
// clipboard, with the keys desktop edit fields use for them.
#include <algorithm>

#include "platform/framework/clipboard.h"
#include "platform/framework/dialog_template.h"
#include "platform/framework/edit_ctrl.h"
#include "platform/framework/message_box.h"

namespace {
constexpr UINT kCtrl = MOD_CONTROL;
constexpr UINT kShift = MOD_SHIFT;

// The modifiers must match exactly, so Ctrl+Shift+C is not a clipboard key.
bool IsClipboardKey(UINT vk, UINT modifiers)
{
    return (modifiers == kCtrl && (vk == 'C' || vk == 'X' || vk == 'V' || vk == VK_INSERT)) ||
           (modifiers == kShift && (vk == VK_INSERT || vk == VK_DELETE));
}
} // namespace

bool CEdit::TakesKeyFirst(UINT vk, UINT modifiers) const
{
    if (IsClipboardKey(vk, modifiers) || (vk == 'A' && modifiers == kCtrl))
        return true;
    // Shift and Ctrl are allowed with the movement keys; any other modifier leaves a bit in plain,
    // and the key is not claimed.
    const UINT plain = modifiers & ~(kShift | kCtrl);
    switch (vk) {
    case VK_BACK:
    case VK_DELETE:
        // Shift+Delete has already been accepted above as a clipboard key. Other modified forms of
        // these two keys are left to the accelerators.
        return modifiers == 0;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
        return plain == 0;
    default:
        return false;
    }
}

bool CEdit::Copy()
{
    int start, end;
    GetSel(start, end);
    // The empty selection is tested first, so copying nothing leaves the clipboard's present text
    // alone.
    return start != end && SetClipboardText(m_strText.substr(static_cast<std::size_t>(start),
                                                             static_cast<std::size_t>(end - start)));
}

void CEdit::Cut()
{
    int start, end;
    GetSel(start, end);
    if (start == end)
        return;
    // A read-only field refuses the whole command: the text is not copied either.
    if (m_dwStyle & ES_READONLY) {
        MessageBeep(MB_OK);
        return;
    }
    // The text goes only once the clipboard has it.
    if (Copy())
        ReplaceSel("");
}

void CEdit::Paste()
{
    std::string text;
    if (!GetClipboardText(text))
        return;
    // Line breaks of any system become the field's own; a single-line field takes the
    // first line only.
    std::string breaks;
    // A carriage return becomes a line feed and swallows a line feed right after it, so
    // "a\r\nb\rc" turns into "a\nb\nc" and no pair counts as two breaks.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            breaks += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            breaks += text[i];
        }
    }
    // Without a break, find gives npos and the whole text stays. Text that begins with a break
    // leaves nothing to insert.
    if (!IsMultiLine())
        breaks = breaks.substr(0, breaks.find('\n'));
    if (m_dwStyle & ES_READONLY) {
        MessageBeep(MB_OK);
        return;
    }
    InsertText(breaks, true);
}

int CEdit::NearestOnLine(CDC* dc, const std::vector<Line>& lines, int row, int x) const
{
    // The row is clamped, so a tap above or below the text lands on the first or last line. The
    // list must not be empty, which holds for every result of Lines.
    const Line& l = lines[static_cast<std::size_t>(std::clamp(row, 0, static_cast<int>(lines.size()) - 1))];
    std::string_view text(m_strText);
    int best = l.start;
    int bestDistance = -1;
    for (int pos = l.start;; pos = NextChar(pos)) {
        // Distances are measured from the start of the line's text, so x has to be counted from
        // there too.
        int distance = std::abs(dc->GetTextExtent(text.substr(l.start, pos - l.start)).cx - x);
        if (bestDistance < 0 || distance < bestDistance) {
            best = pos;
            bestDistance = distance;
        }
        if (pos >= l.end)
            break;
    }
    return best;
}

int CEdit::LineStep(int direction)
{
    CClientDC dc(this);
    FontScope font(&dc, m_pFont);
    auto lines = Lines(&dc);
    const int caret = GetCaret();
    const int row = LineOf(lines, caret);
    const int target = row + direction;
    // Past the first or last line the caret goes to the text's start or end.
    if (target < 0)
        return 0;
    if (target >= static_cast<int>(lines.size()))
        return Length();
    const Line& l = lines[static_cast<std::size_t>(row)];
    // The caret can stand in spaces dropped at a wrap, beyond the line's end, and is then measured
    // as if at that end. The x is taken afresh from the caret on each step, so moving through a
    // short line does not remember the earlier column.
    const int x =
        dc.GetTextExtent(std::string_view(m_strText).substr(l.start, std::min(caret, l.end) - l.start)).cx;
    return NearestOnLine(&dc, lines, target, x);
}

int CEdit::LineEdge(bool toEnd)
{
    CClientDC dc(this);
    FontScope font(&dc, m_pFont);
    auto lines = Lines(&dc);
    const Line& l = lines[static_cast<std::size_t>(LineOf(lines, GetCaret()))];
    return toEnd ? l.end : l.start;
}

void CEdit::OnKeyDown(UINT vk, UINT modifiers)
{
    const bool shift = (modifiers & kShift) != 0;
    const bool ctrl = (modifiers & kCtrl) != 0;
    int start, end;
    GetSel(start, end);
    const bool hasSel = start != end;
    // Clipboard keys come first because Shift+Delete would otherwise reach the delete case below
    // and remove text without copying it.
    if (IsClipboardKey(vk, modifiers)) {
        if (vk == 'C' || (vk == VK_INSERT && ctrl))
            Copy();
        else if (vk == 'X' || vk == VK_DELETE)
            Cut();
        else
            Paste();
        return;
    }
    if (vk == 'A' && modifiers == kCtrl) {
        SelectAll();
        return;
    }
    switch (vk) {
    case VK_RETURN:
        // The break is inserted directly, since OnChar drops control characters.
        if (IsMultiLine() && !(m_dwStyle & ES_READONLY))
            ReplaceSel("\n");
        break;
    case VK_LEFT:
        // Without Shift, an arrow collapses a selection to its edge instead of moving on: with
        // bytes 2 to 5 selected, Left goes to 2 and Right to 5.
        MoveCaret(hasSel && !shift ? start : PrevChar(m_nCaret), shift);
        break;
    case VK_RIGHT:
        MoveCaret(hasSel && !shift ? end : NextChar(m_nCaret), shift);
        break;
    case VK_UP:
    case VK_DOWN:
        if (IsMultiLine())
            MoveCaret(LineStep(vk == VK_UP ? -1 : 1), shift);
        break;
    case VK_HOME:
        // Ctrl, or a single-line field, makes this the start of the whole text.
        MoveCaret(IsMultiLine() && !ctrl ? LineEdge(false) : 0, shift);
        break;
    case VK_END:
        MoveCaret(IsMultiLine() && !ctrl ? LineEdge(true) : Length(), shift);
        break;
    case VK_BACK:
    case VK_DELETE:
        if (m_dwStyle & ES_READONLY) {
            MessageBeep(MB_OK);
            break;
        }
        // With nothing selected, the anchor moves one character away from the caret, so the shared
        // replacement below deletes exactly that character. In "a" plus a two-byte character,
        // Backspace at 3 puts the anchor at 1 and removes both bytes.
        if (!hasSel) {
            if (vk == VK_BACK)
                m_nAnchor = PrevChar(m_nCaret);
            else
                m_nAnchor = NextChar(m_nCaret);
        }
        ReplaceSel("");
        break;
    default:
        break;
    }
}
