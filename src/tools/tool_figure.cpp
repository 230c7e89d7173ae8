/*
 * Collects shapes as plain coordinates and draws them later in one Paint call, with whatever pen
 * and brush the caller has selected.
 */
#include "tools/tool_figure.h"

#include "platform/gdi/dc.h"

void CToolFigure::SetRectangle(int l, int t, int r, int b)
{
    m_bRectangle = true;
    m_rcRectangle.SetRect(l, t, r, b);
}

void CToolFigure::AddEllipse(int l, int t, int r, int b)
{
    // A third ellipse is dropped, which keeps the index inside the two-element array.
    if (m_nEllipses < 2) {
        m_rcEllipses[m_nEllipses++].SetRect(l, t, r, b);
    }
}

void CToolFigure::SetPolygon(std::initializer_list<POINT> points)
{
    m_nPoints = 0;
    for (const POINT& p : points) {
        if (m_nPoints == 6) {
            break;
        }
        m_points[m_nPoints++] = p;
    }
}

// The three parts are tested independently, so one figure may combine them and an empty one draws
// nothing.
void CToolFigure::Paint(CDC& dc) const
{
    if (m_bRectangle) {
        dc.Rectangle(m_rcRectangle.left, m_rcRectangle.top, m_rcRectangle.right, m_rcRectangle.bottom);
    }
    for (int i = 0; i < m_nEllipses; ++i) {
        const CRect& box = m_rcEllipses[i];
        dc.Ellipse(box.left, box.top, box.right, box.bottom);
    }
    if (m_nPoints > 0) {
        dc.Polygon(m_points, m_nPoints);
    }
}
