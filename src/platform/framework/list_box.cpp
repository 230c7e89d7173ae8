/*
 * A list of text entries with a single selection, an optional sorted order and its own vertical
 * scroll bar in the non-client area. Mouse, keyboard and accessibility actions go through
 * SelectByUser, which ignores impossible targets and tells the parent dialog; calls from code use
 * SetCurSel, which stays silent. Scrolling of every kind ends in SetTopIndex, which keeps the
 * first visible entry in range. Whatever changes the entry count or the size has to call
 * UpdateBar, since the bar, its width and the scroll range depend on both.
 */
#include "platform/framework/list_box.h"

#include <algorithm>
#include <cctype>

#include "platform/framework/dialog.h"
#include "platform/framework/system_colors.h"
#include "platform/framework/window_system.h"

namespace {
std::string Lower(std::string s)
{
    // The cast matters: tolower is undefined for negative values, which bytes above 127 would be
    // where char is signed.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

bool CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    m_dwStyle = style;
    m_crBackground = SysColors().window;
    return CreateChild(parent, rect, id, true);
}

// Returns the index where the text ended up. In a sorted list case is ignored and an equal entry
// goes after those already there: adding "fig" to "apple", "Pear" gives 1.
int CListBox::AddString(const std::string& text)
{
    auto at = m_items.end();
    if (m_dwStyle & LBS_SORT) {
        const std::string key = Lower(text);
        at = std::upper_bound(m_items.begin(), m_items.end(), key,
                              [](const std::string& k, const std::string& item) { return k < Lower(item); });
    }
    int index = static_cast<int>(at - m_items.begin());
    m_items.insert(at, text);
    // The selection follows its entry, not its position. If entry 1 was selected and the new one
    // went in at 1, the selection becomes 2; with nothing selected (-1) it stays so.
    if (m_nSel >= index)
        ++m_nSel;
    UpdateBar();
    Invalidate(true);
    return index;
}

void CListBox::ResetContent()
{
    m_items.clear();
    m_nSel = LB_ERR;
    m_nTop = 0;
    UpdateBar();
    Invalidate(true);
}

std::string CListBox::GetText(int index) const
{
    if (index < 0 || index >= GetCount())
        return std::string();
    return m_items[static_cast<std::size_t>(index)];
}

// An index of -1 clears the selection. The return value is then -1 too, the same as LB_ERR, so it
// does not tell clearing from failure.
int CListBox::SetCurSel(int index)
{
    if (index < -1 || index >= GetCount())
        return LB_ERR;
    m_nSel = index;
    if (index >= 0)
        EnsureVisible(index);
    Invalidate(true);
    return index;
}

// Searches round the list without regard to case, beginning after the given entry and trying that
// entry last. With 4 entries and after = 2 the order is 3, 0, 1, 2. An index out of range starts
// at the top.
int CListBox::FindString(int after, const std::string& prefix) const
{
    const int n = GetCount();
    if (n == 0)
        return LB_ERR;
    const std::string key = Lower(prefix);
    int first = after < 0 || after >= n ? 0 : after + 1;
    for (int k = 0; k < n; ++k) {
        int i = (first + k) % n;
        if (Lower(m_items[static_cast<std::size_t>(i)]).compare(0, key.size(), key) == 0)
            return i;
    }
    return LB_ERR;
}

void CListBox::SelectByUser(int index)
{
    // Callers rely on this check: the arrow keys at either end and a click below the last entry
    // pass an index out of range. Choosing the current entry again sends no notice.
    if (index < 0 || index >= GetCount() || index == m_nSel)
        return;
    SetCurSel(index);
    if (!(m_dwStyle & LBS_NOTIFY))
        return;
    // Sent after the selection has changed, so the dialog reads the new one. A parent that is not
    // a dialog is told nothing.
    if (auto* dlg = dynamic_cast<CDialog*>(GetParent()))
        dlg->OnControlNotify(GetDlgCtrlID(), LBN_SELCHANGE);
}

int CListBox::ItemHeight()
{
    CClientDC dc(this);
    FontScope font(&dc, m_pFont);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    // At least 1, because other methods divide by it.
    return std::max(1, static_cast<int>(tm.tmHeight));
}

int CListBox::VisibleRows()
{
    CRect client;
    GetClientRect(&client);
    // Whole rows only, less one pixel of frame at top and bottom: a height of 102 with entries of
    // 16 gives 100 / 16 = 6. Never below 1, even when not one entry fits.
    return std::max(1, (client.Height() - 2) / ItemHeight());
}

void CListBox::SetTopIndex(int index)
{
    // The last page stays full: 20 entries with 6 rows allow 0 to 14. The inner max keeps the
    // upper limit from going below 0 in a short list.
    int top = std::clamp(index, 0, std::max(0, GetCount() - VisibleRows()));
    if (top == m_nTop)
        return;
    m_nTop = top;
    Invalidate(true);
    InvalidateNonClient();
}

// Scrolls no further than needed. With 6 rows from entry 0, asking for entry 8 makes 3 the first,
// so 8 is the last row.
void CListBox::EnsureVisible(int index)
{
    int rows = VisibleRows();
    if (index < m_nTop)
        SetTopIndex(index);
    else if (index >= m_nTop + rows)
        SetTopIndex(index - rows + 1);
}

void CListBox::UpdateBar()
{
    const bool bar = GetCount() > VisibleRows();
    if (bar != m_bVertBar) {
        // Set before the insets change, so a size message caused by them finds the bar settled and
        // does not change it again.
        m_bVertBar = bar;
        // The bar keeps its width on a high-density screen as the entries do.
        SetNonClientInsets(CRect(0, 0, bar ? SB_THICKNESS * Scale() : 0, 0));
    }
    // The old position may now lie past the end, after entries were removed or the list grew
    // taller; this brings it back into range.
    SetTopIndex(m_nTop);
    InvalidateNonClient();
}

// Built anew for each use from the current state, so there is no second copy to keep in step. The
// rectangle is in window coordinates, as the non-client handlers expect, and empty when there is
// no bar.
ScrollBar CListBox::Bar()
{
    CRect bar;
    if (m_bVertBar)
        bar = CRect(m_rect.Width() - m_ncInsets.right, 0, m_rect.Width(), m_rect.Height());
    // Counted in entries: all of them, the whole ones in view, the first in view.
    return ScrollBar(bar, false, GetCount(), VisibleRows(), m_nTop, Scale());
}

void CListBox::OnSize(UINT, int, int)
{
    UpdateBar();
    if (m_nSel >= 0)
        EnsureVisible(m_nSel);
}

bool CListBox::OnMouseWheel(UINT, int, int dy, CPoint)
{
    if (!m_bVertBar)
        return false;
    // Three entries a notch, fewer when the list shows only a few.
    const int perNotch = std::clamp(VisibleRows() - 1, 1, 3);
    // Small wheel steps are saved up until they make a whole line. At 3 lines a notch, a step of
    // 50 gives 150: one line is scrolled and 30 is kept for next time.
    m_nWheelRest += dy * perNotch;
    const int lines = m_nWheelRest / WHEEL_DELTA;
    m_nWheelRest -= lines * WHEEL_DELTA;
    SetTopIndex(m_nTop - lines);
    return true;
}

void CListBox::OnNcPaint(CDC* dc)
{
    Bar().Paint(dc);
}

void CListBox::OnNcLButtonDown(CPoint p)
{
    ScrollBar bar = Bar();
    const int rows = VisibleRows();
    switch (bar.HitTest(p)) {
    case ScrollBar::Part::None:
        return;
    case ScrollBar::Part::LineBack:
        SetTopIndex(m_nTop - 1);
        break;
    case ScrollBar::Part::LineForward:
        SetTopIndex(m_nTop + 1);
        break;
    case ScrollBar::Part::PageBack:
        SetTopIndex(m_nTop - rows);
        break;
    case ScrollBar::Part::PageForward:
        SetTopIndex(m_nTop + rows);
        break;
    case ScrollBar::Part::Thumb:
        // The thumb drag remembers where it began; a start of 0 or more also marks it as running.
        // The non-client capture keeps the moves coming to OnNcMouseMove when the pointer leaves
        // the bar.
        m_nDragStart = bar.Along(p);
        m_nDragStartTop = m_nTop;
        SetCaptureNonClient();
        break;
    }
}

void CListBox::OnNcMouseMove(CPoint p)
{
    if (m_nDragStart < 0)
        return;
    const ScrollBar bar = Bar();
    // Reckoned from the start of the drag rather than from the last move, so rounding errors do
    // not add up.
    SetTopIndex(bar.DragPosition(m_nDragStartTop, bar.Along(p) - m_nDragStart));
}

void CListBox::OnNcLButtonUp(CPoint)
{
    if (m_nDragStart >= 0) {
        m_nDragStart = -1;
        ReleaseCapture();
    }
}

void CListBox::OnLButtonDown(UINT, CPoint p)
{
    SetFocus();
    // The 1 is the frame. With entry 5 on top and entries of 16, a click at y = 40 gives 39 / 16 =
    // 2 and so entry 7.
    SelectByUser(m_nTop + (p.y - 1) / ItemHeight());
}

void CListBox::OnKeyDown(UINT vk, UINT)
{
    // With nothing selected, both arrows choose the first entry.
    if (vk == VK_DOWN)
        SelectByUser(m_nSel < 0 ? 0 : m_nSel + 1);
    else if (vk == VK_UP)
        SelectByUser(m_nSel < 0 ? 0 : m_nSel - 1);
    else if (vk == VK_HOME)
        SelectByUser(0);
    else if (vk == VK_END)
        SelectByUser(GetCount() - 1);
}

AccessibleState CListBox::GetAccessibleState() const
{
    AccessibleState st = CDialogControl::GetAccessibleState();
    st.focusable = true;
    return st;
}

// Entries come first, so a part's number is its entry's index, which DoAccessibleAction relies on.
// The scroll bar comes last, and its number is refused there.
std::vector<AccessiblePart> CListBox::GetAccessibleParts()
{
    std::vector<AccessiblePart> parts;
    const int h = ItemHeight();
    CRect client;
    GetClientRect(&client);
    for (int i = 0; i < GetCount(); ++i) {
        AccessiblePart part;
        part.role = AccessibleRole::ListItem;
        part.name = m_items[static_cast<std::size_t>(i)];
        // Entries out of view lie where they would be drawn, above or below the list.
        const int y = m_ncInsets.top + 1 + (i - m_nTop) * h;
        part.rect = CRect(m_ncInsets.left + 1, y, m_ncInsets.left + client.Width() - 1, y + h);
        part.state.selected = i == m_nSel;
        parts.push_back(part);
    }
    if (m_bVertBar) {
        AccessiblePart bar;
        bar.role = AccessibleRole::ScrollBar;
        bar.rect = CRect(m_rect.Width() - m_ncInsets.right, 0, m_rect.Width(), m_rect.Height());
        bar.value = m_nTop;
        bar.maximum = std::max(0, GetCount() - VisibleRows());
        parts.push_back(bar);
    }
    return parts;
}

bool CListBox::DoAccessibleAction(int part)
{
    if (part < 0 || part >= GetCount())
        return false;
    SetFocus();
    SelectByUser(part);
    return true;
}

bool CListBox::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    // Filling everything and then all but the outermost pixel leaves the one-pixel frame that the
    // row arithmetic allows for.
    dc->FillSolidRect(&client, SysColors().shadow);
    client.DeflateRect(1, 1);
    dc->FillSolidRect(&client, m_crBackground);
    return true;
}

void CListBox::OnPaint(CDC* dc)
{
    FontScope font(dc, m_pFont);
    CRect inner;
    GetClientRect(&inner);
    inner.DeflateRect(1, 1);
    dc->IntersectClipRect(inner);
    dc->SetBkMode(TRANSPARENT);
    TEXTMETRIC tm;
    dc->GetTextMetrics(&tm);
    const int h = std::max(1, static_cast<int>(tm.tmHeight));
    // Goes on to the bottom edge, so a partly visible last row is drawn too, though VisibleRows
    // does not count it; the clip keeps it off the frame.
    for (int i = m_nTop, y = inner.top; i < GetCount() && y < inner.bottom; ++i, y += h) {
        const bool selected = i == m_nSel;
        if (selected) {
            CRect band(inner.left, y, inner.right, y + h);
            dc->FillSolidRect(&band, SysColors().highlight);
        }
        dc->SetTextColor(selected ? SysColors().highlightText : SysColors().windowText);
        dc->ExtTextOut(inner.left + 2, y, 0, nullptr, m_items[static_cast<std::size_t>(i)]);
    }
}
