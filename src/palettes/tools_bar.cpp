#include "palettes/tools_bar.h"

#include "platform/framework/resources.h"
#include "view/tool_settings.h"

CSize CToolsBar::CalcFixedSize(int available)
{
    CSize s = CToolBar::CalcFixedSize(available);
    return s;
}

void CToolsBar::OnLButtonDown(UINT flags, CPoint p)
{
    OnOptionTap(flags, p);
}

void CToolsBar::OnOptionTap(UINT flags, CPoint point)
{
    CWnd* child = ChildWindowFromPoint(point);
    if (child == m_pOptionPicture && m_pOptionPicture && m_pSettings) {
        CToolSettings& st = *m_pSettings;
        CRect r = m_pOptionPicture->GetWindowRectInParent();
        CPoint q(point.x - r.left, point.y - r.top);
        CRect client;
        m_pOptionPicture->GetClientRect(&client);
        if (client.PtInRect(q))
            OnOptionBands(st, q);
    }
    CToolBar::OnLButtonDown(flags, point);
}

namespace {
struct Band {
    int left, top, right, bottom;
    int value;
    UINT picture;
};

const Band* FindBand(const Band* bands, int count, CPoint q)
{
    for (int i = 0; i < count; ++i) {
        const Band& b = bands[i];
        if (q.x >= b.left && q.x < b.right && q.y >= b.top && q.y < b.bottom)
            return &b;
    }
    return nullptr;
}

const Band kEraser[] = {{0, 0, 40, 18, 1, 149}, {0, 18, 40, 32, 2, 150}, {0, 32, 40, 46, 3, 151}, {0, 46, 40, 62, 4, 173}};
const Band kZoom[] = {{0, 0, 40, 20, 1, 143}, {0, 20, 40, 40, 2, 144}, {0, 40, 40, 62, 4, 145}};
const Band kLine[] = {{0, 0, 40, 15, 0, 164}, {0, 15, 40, 30, 1, 165}, {0, 30, 40, 43, 2, 166}, {0, 43, 40, 62, 3, 167}};
const Band kFill[] = {{0, 0, 40, 20, 0, 146}, {0, 20, 40, 40, 2, 147}, {0, 40, 40, 62, 1, 148}};
const Band kAir[] = {{0, 0, 20, 31, 0, 178}, {20, 0, 40, 31, 1, 179}, {0, 31, 40, 62, 2, 180}};
const int kLineWidths[] = {0, 3, 5, 7};
}  // namespace

UINT BrushOptionPicture(int shape)
{
    if (shape >= 1 && shape <= 9)
        return static_cast<UINT>(151 + shape);
    if (shape >= 10 && shape <= 12)
        return static_cast<UINT>(174 + shape - 10);
    return 0;
}

void CToolsBar::OnOptionBands(CToolSettings& st, CPoint q)
{
    st.ShowOptionBitmap(0);
    const Band* b = nullptr;
    switch (st.m_nCurrentTool) {
    case ID_TOOL_ERASER:
        if ((b = FindBand(kEraser, 4, q))) {
            st.m_nEraserSize = b->value;
            st.ShowOptionBitmap(b->picture);
        }
        break;
    case ID_TOOL_ZOOM: {
        b = FindBand(kZoom, 3, q);
        int zoom = b ? b->value : 1;
        if (b)
            st.ShowOptionBitmap(b->picture);
        st.SetViewZoom(zoom);
        st.OnToolCommand(static_cast<UINT>(st.m_nLastDrawTool));
        break;
    }
    case ID_TOOL_BRUSH: {
        static const int cols[] = {0, 15, 27, 40};
        static const int rows[] = {0, 18, 32, 46, 62};
        for (int r = 0; r < 4 && !b; ++r)
            for (int c = 0; c < 3; ++c)
                if (q.x >= cols[c] && q.x < cols[c + 1] && q.y >= rows[r] && q.y < rows[r + 1]) {
                    st.m_nBrushShape = r * 3 + c + 1;
                    st.ShowOptionBitmap(BrushOptionPicture(st.m_nBrushShape));
                    b = kZoom;
                    break;
                }
        break;
    }
    case ID_TOOL_LINE:
        if ((b = FindBand(kLine, 4, q))) {
            st.m_nLineWidthOption = b->value;
            st.m_nLineWidth = kLineWidths[b->value];
            st.ShowOptionBitmap(b->picture);
        }
        break;
    case ID_TOOL_RECT:
    case ID_TOOL_ROUNDRECT:
    case ID_TOOL_ELLIPSE:
        if ((b = FindBand(kFill, 3, q))) {
            int& fill = st.m_nCurrentTool == ID_TOOL_RECT        ? st.m_nRectFill
                        : st.m_nCurrentTool == ID_TOOL_ROUNDRECT ? st.m_nRoundRectFill
                                                                 : st.m_nEllipseFill;
            fill = b->value;
            st.m_nShapePenStyle = b->value == 1 ? PS_NULL : PS_SOLID;
            st.ShowOptionBitmap(b->picture);
        }
        break;
    case ID_TOOL_AIR:
        if ((b = FindBand(kAir, 3, q))) {
            st.m_nAirSize = b->value;
            st.ShowOptionBitmap(b->picture);
        }
        break;
    default:
        st.ShowOptionBitmap(141);
        break;
    }
}
