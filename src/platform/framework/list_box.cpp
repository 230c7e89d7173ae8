#include "platform/framework/list_box.h"

#include <algorithm>
#include <cctype>

#include "platform/framework/dialog.h"

namespace {
std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

bool CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    m_dwStyle = style;
    m_crBackground = RGB(255, 255, 255);
    return CreateChild(parent, rect, id, true);
}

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
    if (m_nSel >= index)
        ++m_nSel;
    Invalidate(true);
    return index;
}

void CListBox::ResetContent()
{
    m_items.clear();
    m_nSel = LB_ERR;
    m_nTop = 0;
    Invalidate(true);
}

std::string CListBox::GetText(int index) const
{
    if (index < 0 || index >= GetCount())
        return std::string();
    return m_items[static_cast<std::size_t>(index)];
}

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
    if (index < 0 || index >= GetCount() || index == m_nSel)
        return;
    SetCurSel(index);
    if (!(m_dwStyle & LBS_NOTIFY))
        return;
    if (auto* dlg = dynamic_cast<CDialog*>(GetParent()))
        dlg->OnControlNotify(GetDlgCtrlID(), LBN_SELCHANGE);
}

int CListBox::ItemHeight()
{
    CClientDC dc(this);
    FontScope font(&dc, m_pFont);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    return std::max(1, static_cast<int>(tm.tmHeight));
}

void CListBox::EnsureVisible(int index)
{
    CRect client;
    GetClientRect(&client);
    int rows = std::max(1, (client.Height() - 2) / ItemHeight());
    if (index < m_nTop)
        m_nTop = index;
    else if (index >= m_nTop + rows)
        m_nTop = index - rows + 1;
}

void CListBox::OnLButtonDown(UINT, CPoint p)
{
    SetFocus();
    SelectByUser(m_nTop + (p.y - 1) / ItemHeight());
}

void CListBox::OnKeyDown(UINT vk, UINT)
{
    if (vk == VK_DOWN)
        SelectByUser(m_nSel < 0 ? 0 : m_nSel + 1);
    else if (vk == VK_UP)
        SelectByUser(m_nSel < 0 ? 0 : m_nSel - 1);
}

bool CListBox::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, RGB(0x80, 0x80, 0x80));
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
    for (int i = m_nTop, y = inner.top; i < GetCount() && y < inner.bottom; ++i, y += h) {
        const bool selected = i == m_nSel;
        if (selected) {
            CRect band(inner.left, y, inner.right, y + h);
            dc->FillSolidRect(&band, RGB(0, 0, 128));
        }
        dc->SetTextColor(selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
        dc->ExtTextOut(inner.left + 2, y, 0, nullptr, m_items[static_cast<std::size_t>(i)]);
    }
}
