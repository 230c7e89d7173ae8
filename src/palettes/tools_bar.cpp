#include "palettes/tools_bar.h"

#include <span>

#include "view/tool_settings.h"

namespace {
// A tap band of the option picture: left and top edges inside, right and bottom outside.
struct Band {
    int left, top, right, bottom;
    int value;
    UINT picture;

    bool Holds(CPoint q) const { return q.x >= left && q.x < right && q.y >= top && q.y < bottom; }
};

const Band* FindBand(std::span<const Band> bands, CPoint q)
{
    for (const Band& b : bands)
        if (b.Holds(q))
            return &b;
    return nullptr;
}

const Band kEraserBands[] = {
    {0, 0, 40, 18, 1, 149}, {0, 18, 40, 32, 2, 150}, {0, 32, 40, 46, 3, 151}, {0, 46, 40, 62, 4, 173}};
const Band kZoomBands[] = {{0, 0, 40, 20, 1, 143}, {0, 20, 40, 40, 2, 144}, {0, 40, 40, 62, 4, 145}};
// The value of a line band is the band number; the width comes from kLineWidths.
const Band kLineBands[] = {
    {0, 0, 40, 15, 0, 164}, {0, 15, 40, 30, 1, 165}, {0, 30, 40, 43, 2, 166}, {0, 43, 40, 62, 3, 167}};
const int kLineWidths[] = {0, 3, 5, 7};
// The middle band is the outline filled with the background (2), the bottom one the
// filled shape without outline (1).
const Band kFillBands[] = {{0, 0, 40, 20, 0, 146}, {0, 20, 40, 40, 2, 147}, {0, 40, 40, 62, 1, 148}};
const Band kAirBands[] = {{0, 0, 20, 31, 0, 178}, {20, 0, 40, 31, 1, 179}, {0, 31, 40, 62, 2, 180}};

// Brush tips: four rows of three, tested row by row, left to right.
const Band kBrushBands[] = {{0, 0, 15, 18, 1, 152},   {15, 0, 27, 18, 2, 153},   {27, 0, 40, 18, 3, 154},
                            {0, 18, 15, 32, 4, 155},  {15, 18, 27, 32, 5, 156},  {27, 18, 40, 32, 6, 157},
                            {0, 32, 15, 46, 7, 158},  {15, 32, 27, 46, 8, 159},  {27, 32, 40, 46, 9, 160},
                            {0, 46, 15, 62, 10, 174}, {15, 46, 27, 62, 11, 175}, {27, 46, 40, 62, 12, 176}};

int& FillOf(CToolSettings& st, int tool)
{
    if (tool == ID_TOOL_RECT)
        return st.m_nRectFill;
    if (tool == ID_TOOL_ROUNDRECT)
        return st.m_nRoundRectFill;
    return st.m_nEllipseFill;
}
} // namespace

UINT BrushOptionPicture(int shape)
{
    if (shape >= 1 && shape <= 9)
        return static_cast<UINT>(151 + shape);
    if (shape >= 10 && shape <= 12)
        return static_cast<UINT>(174 + shape - 10);
    return 0;
}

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
        if (client.PtInRect(q))
            ChooseOption(*m_pSettings, q);
    }
    CToolBar::OnLButtonDown(flags, point);
}

void CToolsBar::ChooseOption(CToolSettings& st, CPoint q)
{
    st.ShowOptionBitmap(0);
    const int tool = st.m_nCurrentTool;
    const Band* b = nullptr;
    switch (tool) {
    case ID_TOOL_ERASER:
        if ((b = FindBand(kEraserBands, q)))
            st.m_nEraserSize = b->value;
        break;
    case ID_TOOL_ZOOM: {
        b = FindBand(kZoomBands, q);
        if (b)
            st.ShowOptionBitmap(b->picture);
        st.SetViewZoom(b ? b->value : 1);
        // The zoom tool is left at once: the last drawing tool and its picture return.
        st.OnToolCommand(static_cast<UINT>(st.m_nLastDrawTool));
        return;
    }
    case ID_TOOL_BRUSH:
        if ((b = FindBand(kBrushBands, q)))
            st.m_nBrushShape = b->value;
        break;
    case ID_TOOL_LINE:
        if ((b = FindBand(kLineBands, q))) {
            st.m_nLineWidthOption = b->value;
            st.m_nLineWidth = kLineWidths[b->value];
        }
        break;
    case ID_TOOL_RECT:
    case ID_TOOL_ROUNDRECT:
    case ID_TOOL_ELLIPSE:
        if ((b = FindBand(kFillBands, q))) {
            FillOf(st, tool) = b->value;
            st.m_nShapePenStyle = b->value == 1 ? PS_NULL : PS_SOLID;
        }
        break;
    case ID_TOOL_AIR:
        if ((b = FindBand(kAirBands, q)))
            st.m_nAirSize = b->value;
        break;
    default:
        st.ShowOptionBitmap(141);
        return;
    }
    // A tap that missed every band leaves the picture empty.
    if (b)
        st.ShowOptionBitmap(b->picture);
}
