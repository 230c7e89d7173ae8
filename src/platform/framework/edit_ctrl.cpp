/*
 * Holds an edit field's text with a caret and an anchor as byte offsets into its UTF-8, and turns
 * typing, taps and painting into work on those offsets. Typed characters pass from OnChar to
 * InsertText, which filters them by style, and on to ReplaceSel, which splices them in, collapses
 * the selection and notifies the owning dialog. Offsets are clamped again whenever they are read,
 * so they fall on character boundaries even after the text was replaced. A single-line field also
 * keeps a horizontal scroll, which TextOrigin corrects during each paint and tap; multi-line
 * fields branch off to PaintMultiLine and MultiLineTap.
 */
#include "platform/framework/edit_ctrl.h"

#include <algorithm>

#include "platform/framework/dialog.h"
#include "platform/framework/dialog_template.h"
#include "platform/framework/message_box.h"
#include "platform/framework/system_colors.h"

namespace {

bool IsContinuation(char c)
{
    // UTF-8 continuation bytes have the form 10xxxxxx. For "é", C3 A9, the mask gives C0 for the
    // lead byte and 80 for the second.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
} // namespace

bool CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    m_dwStyle = style;
    // A read-only field blends into its parent's background; without a parent it gets the window
    // colour like an editable one.
    m_crBackground = (style & ES_READONLY) && parent ? parent->m_crBackground : SysColors().window;
    return CreateChild(parent, rect, id, true);
}

// Brings an offset into 0..Length() and then back to the start of the character it falls in. In
// "aé" (3 bytes) 2 becomes 1 and 9 becomes 3. The end of the text is a valid caret place but no
// byte to read, so the loop tests for it first.
int CEdit::Clamp(int pos) const
{
    pos = std::clamp(pos, 0, Length());
    while (pos > 0 && pos < Length() && IsContinuation(m_strText[pos]))
        --pos;
    return pos;
}

int CEdit::PrevChar(int pos) const
{
    pos = Clamp(pos);
    if (pos == 0)
        return 0;
    --pos;
    while (pos > 0 && IsContinuation(m_strText[pos]))
        --pos;
    return pos;
}

// Stays at Length() once there, which lets OnLButtonDown walk the text boundary by boundary. In
// "aé" the steps are 0, 1, 3.
int CEdit::NextChar(int pos) const
{
    pos = Clamp(pos);
    if (pos >= Length())
        return Length();
    ++pos;
    while (pos < Length() && IsContinuation(m_strText[pos]))
        ++pos;
    return pos;
}

void CEdit::SetSel(int start, int end)
{
    // The order is kept: a start beyond the end leaves the caret before the anchor, and GetSel
    // sorts the two for its callers.
    m_nAnchor = Clamp(start);
    m_nCaret = end < 0 ? Length() : Clamp(end);
    Invalidate(true);
}

void CEdit::GetSel(int& start, int& end) const
{
    int a = Clamp(m_nAnchor), c = Clamp(m_nCaret);
    start = std::min(a, c);
    end = std::max(a, c);
}

int CEdit::GetCaret() const
{
    return Clamp(m_nCaret);
}

void CEdit::ReplaceSel(const std::string& text)
{
    int start, end;
    GetSel(start, end);
    m_strText.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), text);
    // Both offsets land behind the new text: 4 bytes put over [2, 5) leave them at 6. This comes
    // before NotifyChange so that the dialog's handler sees the text and caret agree.
    m_nAnchor = m_nCaret = start + static_cast<int>(text.size());
    Invalidate(true);
    NotifyChange();
}

void CEdit::SetWindowText(const std::string& text)
{
    CWnd::SetWindowText(text);
    // The caret stays where it was as far as the new text reaches, and any selection is dropped.
    m_nAnchor = m_nCaret = Clamp(m_nCaret);
    NotifyChange();
}

void CEdit::NotifyChange()
{
    if (auto* dlg = dynamic_cast<CDialog*>(GetParent()))
        dlg->OnControlNotify(GetDlgCtrlID(), EN_CHANGE);
}

void CEdit::MoveCaret(int pos, bool extend)
{
    m_nCaret = Clamp(pos);
    // When extending, the anchor stays put and the selection stretches from it to the caret.
    if (!extend)
        m_nAnchor = m_nCaret;
    Invalidate(true);
}

void CEdit::OnChar(const std::string& utf8)
{
    InsertText(utf8, false);
}

void CEdit::InsertText(const std::string& utf8, bool keepBreaks)
{
    std::string accepted;
    bool refused = false;
    for (std::size_t i = 0; i < utf8.size();) {
        // Takes a lead byte with its continuation bytes, so a character is accepted or dropped
        // whole.
        std::size_t n = 1;
        while (i + n < utf8.size() && IsContinuation(utf8[i + n]))
            ++n;
        std::string ch = utf8.substr(i, n);
        i += n;
        unsigned char lead = static_cast<unsigned char>(ch[0]);
        // Control characters arrive as keys; pasted text keeps its line breaks.
        if ((lead < 0x20 && !(keepBreaks && lead == '\n')) || lead == 0x7F)
            continue;
        // Only the offending characters are left out: "12a3" inserts "123" and beeps once at the
        // end.
        if ((m_dwStyle & ES_NUMBER) && !(lead >= '0' && lead <= '9')) {
            refused = true;
            continue;
        }
        accepted += ch;
    }
    // Checked before anything is changed; any input that is not empty beeps, even if every
    // character was filtered out above.
    if (m_dwStyle & ES_READONLY) {
        if (!utf8.empty())
            MessageBeep(MB_OK);
        return;
    }
    if (!accepted.empty() && !(m_dwStyle & (ES_AUTOHSCROLL | ES_MULTILINE))) {
        // Without scrolling, the text may not grow past the field's width.
        int start, end;
        GetSel(start, end);
        // Measures the text as it would be after the replacement, so typing over a selection can
        // succeed in a full field. An insertion that does not fit is dropped whole, not cut short.
        std::string after = m_strText;
        after.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), accepted);
        CClientDC dc(this);
        FontScope font(&dc, m_pFont);
        if (dc.GetTextExtent(after).cx > Inner().Width() - 1) {
            accepted.clear();
            refused = true;
        }
    }
    if (refused)
        MessageBeep(MB_OK);
    if (!accepted.empty())
        ReplaceSel(accepted);
}

void CEdit::OnLButtonDown(UINT, CPoint p)
{
    SetFocus();
    if (IsMultiLine()) {
        MultiLineTap(p);
        return;
    }
    CClientDC dc(this);
    FontScope font(&dc, m_pFont);
    int origin = TextOrigin(&dc);
    // The caret goes to the character boundary nearest the tap.
    int best = 0;
    int bestDistance = -1;
    // The end test comes after the measuring, so the place behind the last character also
    // competes. With boundaries at x 3, 11 and 19, a tap at 14 has distances 11, 3 and 5 and picks
    // the second; a tie goes to the earlier one.
    for (int pos = 0;; pos = NextChar(pos)) {
        int x = origin + dc.GetTextExtent(std::string_view(m_strText).substr(0, pos)).cx;
        int distance = std::abs(x - p.x);
        if (bestDistance < 0 || distance < bestDistance) {
            best = pos;
            bestDistance = distance;
        }
        if (pos >= Length())
            break;
    }
    MoveCaret(best, false);
}

std::string CEdit::GetAccessibleName() const
{
    return m_strAccessibleName.empty() ? LabelBefore(this) : m_strAccessibleName;
}

AccessibleState CEdit::GetAccessibleState() const
{
    AccessibleState st = CDialogControl::GetAccessibleState();
    st.focusable = true;
    return st;
}

// The caret and the selection are painted only with the focus, so gaining or losing it needs a
// repaint.
void CEdit::OnSetFocus()
{
    Invalidate(true);
}

void CEdit::OnKillFocus()
{
    Invalidate(true);
}

CRect CEdit::Inner() const
{
    CRect client;
    GetClientRect(&client);
    if (!IsMultiLine())
        client.DeflateRect(2, 1);
    return client;
}

// Scrolls just far enough to show the caret. With room for 100 pixels, no scroll and the caret at
// 150, the scroll becomes 50; if the text then shrinks to 120, it falls back to 20. The scroll is
// kept between calls, so the text does not jump while the caret moves within view.
int CEdit::TextOrigin(CDC* dc)
{
    CRect inner = Inner();
    int caretX = dc->GetTextExtent(std::string_view(m_strText).substr(0, GetCaret())).cx;
    int room = std::max(1, inner.Width() - 1);
    if (caretX - m_nScroll > room)
        m_nScroll = caretX - room;
    if (caretX < m_nScroll)
        m_nScroll = caretX;
    int full = dc->GetTextExtent(m_strText).cx;
    // No empty space after the text while some of it is scrolled out on the left.
    m_nScroll = std::max(0, std::min(m_nScroll, full - room));
    return inner.left - m_nScroll;
}

bool CEdit::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    if (!IsMultiLine()) {
        // The whole area is filled with the border colour first; the second fill, one pixel
        // smaller on each side, leaves the border showing.
        dc->FillSolidRect(&client, SysColors().shadow);
        client.DeflateRect(1, 1);
    }
    dc->FillSolidRect(&client, m_crBackground);
    return true;
}

void CEdit::OnPaint(CDC* dc)
{
    if (IsMultiLine()) {
        PaintMultiLine(dc);
        return;
    }
    FontScope font(dc, m_pFont);
    CRect inner = Inner();
    // Scrolled text starts left of the inner area, and the clip keeps it off the border.
    dc->IntersectClipRect(inner);
    dc->SetBkMode(TRANSPARENT);
    TEXTMETRIC tm;
    dc->GetTextMetrics(&tm);
    const int x = TextOrigin(dc);
    const int y = inner.top + (inner.Height() - tm.tmHeight) / 2;
    dc->SetTextColor(SysColors().windowText);
    dc->ExtTextOut(x, y, 0, nullptr, m_strText);

    const bool focused = GetFocus() == this;
    if (!focused)
        return;
    int start, end;
    GetSel(start, end);
    std::string_view text(m_strText);
    if (start != end) {
        int left = x + dc->GetTextExtent(text.substr(0, start)).cx;
        int right = x + dc->GetTextExtent(text.substr(0, end)).cx;
        CRect band(left, y, right, y + tm.tmHeight);
        // The band covers the text already drawn, so the selected part is drawn again on top in
        // its own colour.
        dc->FillSolidRect(&band, SysColors().highlight);
        dc->SetTextColor(SysColors().highlightText);
        dc->ExtTextOut(left, y, 0, nullptr, text.substr(start, end - start));
    } else {
        int cx = x + dc->GetTextExtent(text.substr(0, GetCaret())).cx;
        CRect caret(cx, y, cx + 1, y + tm.tmHeight);
        dc->FillSolidRect(&caret, SysColors().windowText);
    }
}
