#include "palettes/tools_bar.h"

#include "tools/tool_settings.h"
#include "view/tool_table.h"

void CToolsBar::OnLButtonDown(UINT flags, CPoint p)
{
    OnOptionTap(flags, p);
}

CWnd* CToolsBar::ChildAt(CPoint point) const
{
    // The option picture lets the stylus through to the bar, so the framework's own
    // hit test would never name it; here every visible child counts.
    const auto& children = Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->IsVisibleFlag() && (*it)->GetWindowRectInParent().PtInRect(point))
            return *it;
    return nullptr;
}

void CToolsBar::OnOptionTap(UINT flags, CPoint point)
{
    if (m_pOptionPicture && m_pSettings && ChildAt(point) == m_pOptionPicture) {
        CRect r = m_pOptionPicture->GetWindowRectInParent();
        CRect inset = m_pOptionPicture->GetNonClientInsets();
        CPoint q(point.x - r.left - inset.left, point.y - r.top - inset.top);
        CRect client;
        m_pOptionPicture->GetClientRect(&client);
        // The picture is shown enlarged by the UI scale; its bands are in its own pixels.
        const int s = UiScale();
        if (client.PtInRect(q))
            ChooseOption(*m_pSettings, CPoint(q.x / s, q.y / s));
    }
    CToolBar::OnLButtonDown(flags, point);
}

void CToolsBar::ChooseOption(CToolSettings& st, CPoint q)
{
    st.ShowOptionBitmap(0);
    const CToolRow* row = FindToolRow(static_cast<UINT>(st.m_nCurrentTool));
    if (!row || row->bands.empty()) {
        st.ShowOptionBitmap(IDB_OPTIONS_NONE);
        return;
    }
    const CToolBand* band = nullptr;
    for (const CToolBand& b : row->bands) {
        if (b.Holds(q)) {
            band = &b;
            break;
        }
    }
    // A tap that missed every band leaves the picture empty.
    if (band)
        st.ShowOptionBitmap(band->picture);
    row->choose(st, band);
}
