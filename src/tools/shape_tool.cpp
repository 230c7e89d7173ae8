#include "tools/shape_tool.h"

#include <algorithm>

#include "canvas/dib_section_lite_ex.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_objects.h"
#include "tools/tool_host.h"
#include "tools/tool_settings.h"

namespace {
// The rounded rectangle's corner ellipse in window pixels, at every zoom.
constexpr int kCorner = 15;
} // namespace

void CShapeTool::DrawFigure(CDC& dc, Kind kind, CPoint a, CPoint b, int corner)
{
    switch (kind) {
    case Line:
        dc.MoveTo(a.x, a.y);
        dc.LineTo(b.x, b.y);
        break;
    case Rectangle:
        dc.Rectangle(a.x, a.y, b.x, b.y);
        break;
    case RoundRect:
        dc.RoundRect(a.x, a.y, b.x, b.y, corner, corner);
        break;
    case Ellipse:
        dc.Ellipse(a.x, a.y, b.x, b.y);
        break;
    }
}

void CShapeTool::MakePenAndBrush(int width, CPen& pen, CBrush& brush) const
{
    const CToolSettings& st = m_settings;
    pen.CreatePen(m_kind == Line ? PS_SOLID : st.m_nShapePenStyle, width, st.m_crFore);
    const int fill = m_fill ? st.*m_fill : 0;
    if (m_kind != Line && fill == 1)
        brush.CreateSolidBrush(st.m_crFore);
    else if (m_kind != Line && fill == 2)
        brush.CreateSolidBrush(st.m_crBack);
    else
        brush.CreateStockObject(NULL_BRUSH);
}

CRect& CShapeTool::OnPress(CRect& dirty, CToolHost& host, CPoint window)
{
    m_ptAnchor = m_ptCurrent = host.WindowToZoomed(window);
    host.BeginChange(true);
    m_bNoOutlineYet = true;
    host.SetModifiedFlag(true);
    host.CaptureStylus();
    dirty.SetRectEmpty();
    return dirty;
}

void CShapeTool::DrawBand(CToolHost& host, CDC& dc, CPoint end) const
{
    const CPoint s = host.ScrollPosition();
    DrawFigure(dc, m_kind, CPoint(m_ptAnchor.x - s.x, m_ptAnchor.y - s.y), CPoint(end.x - s.x, end.y - s.y),
               kCorner);
}

void CShapeTool::MoveBand(CToolHost& host, const CPoint* to)
{
    host.DrawOnWindow([&](CDC& dc) {
        const int oldRop = dc.SetROP2(R2_NOTXORPEN);
        CPen pen;
        CBrush brush;
        // The band's pen is as wide as the result looks at the view's scale.
        const int width = m_settings.m_nLineWidth;
        const int shrink = host.Shrink();
        MakePenAndBrush(shrink > 1 ? (width ? std::max(1, width / shrink) : 0) : width * host.Zoom(), pen,
                        brush);
        CPen* oldPen = dc.SelectObject(&pen);
        CBrush* oldBrush = dc.SelectObject(&brush);
        // The band from the anchor to the old end goes; a line's first one has no length.
        if (m_kind == Line || !m_bNoOutlineYet)
            DrawBand(host, dc, m_ptCurrent);
        if (to) {
            m_bNoOutlineYet = false;
            m_ptCurrent = *to;
            DrawBand(host, dc, m_ptCurrent);
        }
        dc.SelectObject(oldPen);
        dc.SelectObject(oldBrush);
        dc.SetROP2(oldRop);
    });
}

CRect& CShapeTool::OnMove(CRect& dirty, CToolHost& host, CPoint window)
{
    const CPoint next = host.WindowToZoomed(window);
    MoveBand(host, &next);
    // The rubber band lies on the window only; the picture is unchanged.
    dirty.SetRectEmpty();
    return dirty;
}

CRect& CShapeTool::OnCancel(CRect& dirty, CToolHost& host)
{
    MoveBand(host, nullptr);
    host.GiveUpChange();
    dirty.SetRectEmpty();
    return dirty;
}

CRect& CShapeTool::OnRelease(CRect& dirty, CToolHost& host, CPoint window)
{
    m_ptCurrent = host.WindowToZoomed(window);
    const int zoom = host.Zoom();
    const int shrink = host.Shrink();
    // Reduced, a window pixel stands for the top-left canvas pixel of its block, as the
    // stylus maps it.
    auto canvas = [&](CPoint z) { return CPoint(z.x * shrink / zoom, z.y * shrink / zoom); };
    const CPoint a = canvas(m_ptAnchor);
    const CPoint b = canvas(m_ptCurrent);
    CDIBSectionLiteEx& pic = host.Picture();
    const int reach = std::max(m_settings.m_nLineWidth, 1);
    dirty.SetRect(std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach, std::max(a.x, b.x) + reach + 1,
                  std::max(a.y, b.y) + reach + 1);
    host.WillChange(dirty);
    if (CDC* dc = pic.GetDrawingDC(nullptr, true)) {
        CPen pen;
        CBrush brush;
        MakePenAndBrush(m_settings.m_nLineWidth, pen, brush);
        CPen* oldPen = dc->SelectObject(&pen);
        CBrush* oldBrush = dc->SelectObject(&brush);
        DrawFigure(*dc, m_kind, a, b, kCorner * shrink / zoom);
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
    }
    pic.ReleaseDrawingDC();
    // The last band may lie on the gray surround, which only a repaint of the whole
    // window with its background removes.
    host.RepaintWindow();
    return dirty;
}
