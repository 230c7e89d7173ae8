/*
 * Lays out a row of text panes along the bottom of a frame and draws them. GetPaneRect works out a
 * pane's place afresh from the client width, and painting, the repaint of a changed pane and the
 * accessible parts all take it from there, so they agree. CreateBar comes first: it fills the pane
 * list, whose size decides which indices are valid. Lengths are multiplied by DialogScale when
 * used, so no stored layout has to follow a change of scale.
 */
#include "platform/framework/status_bar.h"

#include <algorithm>

#include "platform/framework/bevel.h"
#include "platform/framework/dialog.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/system_colors.h"

CStatusBar::~CStatusBar() = default;

bool CStatusBar::CreateBar(CFrameWnd* frame, UINT id, const std::vector<int>& widths)
{
    m_pFrame = frame;
    m_dwDock = CBRS_BOTTOM;
    m_crBackground = SysColors().face;
    m_panes.clear();
    // A width of 0 or less is stored as 0, which marks a pane that shares the room left over.
    for (int w : widths)
        m_panes.push_back(Pane{std::max(0, w), {}});
    if (!CreateChild(frame, CRect(0, 0, 0, 0), id, true))
        return false;
    frame->AddBar(this);
    return true;
}

void CStatusBar::SetPaneText(int index, const std::string& text)
{
    if (index < 0 || index >= GetPaneCount() || m_panes[index].text == text)
        return;
    m_panes[index].text = text;
    CRect r = GetPaneRect(index);
    InvalidateRect(&r, true);
}

std::string CStatusBar::GetPaneText(int index) const
{
    return index >= 0 && index < GetPaneCount() ? m_panes[index].text : std::string();
}

CRect CStatusBar::GetPaneRect(int index)
{
    if (index < 0 || index >= GetPaneCount())
        return CRect();
    const int s = DialogScale();
    CRect client;
    GetClientRect(&client);
    // A gap before every pane and after the last; the panes of a given width keep it
    // while the window is wide enough, the others share what is left. In a narrower
    // window the given widths shrink alike and the others vanish.
    const int count = GetPaneCount();
    const int room = std::max(0, static_cast<int>(client.Width()) - (count + 1) * kGap * s);
    // With a room of 300 and widths 0 and 100 the first pane gets 200 and the second 100; with a
    // room of 60 they get 0 and 60.
    int given = 0, sharing = 0;
    for (const Pane& p : m_panes) {
        given += p.width * s;
        sharing += p.width ? 0 : 1;
    }
    // Where pane i starts after the gaps, so that the shrunk widths add up to the room.
    auto offset = [&](int i) {
        int givenBefore = 0, sharingBefore = 0;
        for (int k = 0; k < i; ++k) {
            givenBefore += m_panes[k].width * s;
            sharingBefore += m_panes[k].width ? 0 : 1;
        }
        if (given > room)
            return givenBefore * room / given;
        return givenBefore + (sharing ? sharingBefore * (room - given) / sharing : 0);
    };
    const int x = (index + 1) * kGap * s + offset(index);
    // Each pane ends where the next one's gap begins, so rounding loses no pixel: three sharing
    // panes in a room of 100 start at 0, 33 and 66 and are 33, 33 and 34 wide. The last pane ends
    // at the edge of the room, whatever its given width.
    const int right = (index + 1) * kGap * s + (index + 1 < count ? offset(index + 1) : room);
    return CRect(x, (1 + kGap) * s, right, client.bottom - kGap * s);
}

CSize CStatusBar::CalcFixedSize(int available)
{
    return CSize(available, kHeight * DialogScale());
}

CFont* CStatusBar::Font()
{
    const int s = DialogScale();
    // Rebuilt only when the scale changed or there is no font yet. The caller gets a pointer to
    // the member, so a rebuild replaces the font behind it.
    if (m_nFontScale != s || !m_font.GetSafeHandle()) {
        LOGFONT lf{};
        if (auto* system = static_cast<HFONT>(GetStockObject(SYSTEM_FONT)))
            lf = system->lf;
        lf.lfHeight *= s;
        m_font.DeleteObject();
        m_font.CreateFontIndirect(&lf);
        m_nFontScale = s;
    }
    return &m_font;
}

void CStatusBar::OnPaint(CDC* dc)
{
    const int s = DialogScale();
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, SysColors().face);
    CRect top(client.left, client.top, client.right, client.top + s);
    dc->FillSolidRect(&top, SysColors().light);
    HGDIOBJ old = dc->SelectObject(Font()->GetSafeHandle());
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(SysColors().text);
    for (int i = 0; i < GetPaneCount(); ++i) {
        CRect pane = GetPaneRect(i);
        if (pane.Width() <= 0 || pane.Height() <= 0)
            continue;
        DrawBevel(dc, pane, SysColors().shadow, SysColors().light, s);
        CRect text = pane;
        text.DeflateRect(kInset * s, s);
        dc->DrawText(m_panes[i].text, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // The previous font goes back in, since Font() deletes this one when the scale changes.
    if (old)
        dc->SelectObject(old);
}

std::vector<AccessiblePart> CStatusBar::GetAccessibleParts()
{
    std::vector<AccessiblePart> parts;
    for (int i = 0; i < GetPaneCount(); ++i) {
        AccessiblePart pane;
        pane.role = AccessibleRole::StaticText;
        pane.name = GetPaneText(i);
        pane.rect = GetPaneRect(i);
        // Pane rectangles are in client coordinates; adding the non-client insets counts them from
        // the window's own corner.
        pane.rect.OffsetRect(m_ncInsets.left, m_ncInsets.top);
        parts.push_back(pane);
    }
    return parts;
}
