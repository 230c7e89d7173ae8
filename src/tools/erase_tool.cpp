/*
 * Paints a filled square at the press and then the area that square sweeps on each move, in the
 * colour given at construction. Positions are compared and stored as top-left corners, so Down and
 * Move must derive the corner from the stylus point in the same way. The lift is handled as one
 * more move.
 */
#include "tools/erase_tool.h"

#include "canvas/dib_section_lite_ex.h"
#include "tools/tool_host.h"
#include "tools/tool_painter.h"

int CEraseTool::EdgeLength(int size)
{
    switch (size) {
    case 1:
        return 1;
    case 2:
        return 4;
    case 3:
        return 6;
    default:
        return 10;
    }
}

CToolFigure CEraseTool::StampFigure(int size, int x, int y)
{
    const int s = EdgeLength(size);
    // The halving rounds down: edge 1 puts the corner on the stylus point itself, edge 10 puts it
    // 5 pixels up and left.
    const int l = x - s / 2;
    const int t = y - s / 2;
    CToolFigure figure;
    figure.SetRectangle(l, t, l + s, t + s);
    figure.m_rcDirty.SetRect(l, t, l + s, t + s);
    return figure;
}

CToolFigure CEraseTool::SweepFigure(int size, CPoint corner, int x, int y)
{
    const int s = EdgeLength(size);
    const int nx = x - s / 2;
    const int ny = y - s / 2;
    const int ox = corner.x;
    const int oy = corner.y;
    CToolFigure f;
    if (nx == ox && ny == oy) {
        return f;
    }
    // The convex hull of the two squares. A square here spans corner to corner + s
    // with the outline on it, so each end of the trail is s + 1 pixels wide.
    if (ox <= nx && oy <= ny) {
        // With edge 4, corner (8, 8) and the stylus at (13, 11), the new corner is (11, 9). The
        // hexagon then reaches (15, 13) and the dirty rectangle ends at (16, 14), one past the
        // outline.
        f.SetPolygon({{ox, oy}, {ox + s, oy}, {nx + s, ny}, {nx + s, ny + s}, {nx, ny + s}, {ox, oy + s}});
        f.m_rcDirty.SetRect(ox, oy, nx + s + 1, ny + s + 1);
    } else if (ox > nx && oy <= ny) {
        f.SetPolygon({{ox, oy}, {ox + s, oy}, {ox + s, oy + s}, {nx + s, ny + s}, {nx, ny + s}, {nx, ny}});
        f.m_rcDirty.SetRect(nx, oy, ox + s + 1, ny + s + 1);
    } else if (ox >= nx) {
        // Also takes a straight upward move, where ox equals nx; the hexagon is then a plain
        // rectangle.
        f.SetPolygon({{nx, ny}, {nx + s, ny}, {ox + s, oy}, {ox + s, oy + s}, {ox, oy + s}, {nx, ny + s}});
        f.m_rcDirty.SetRect(nx, ny, ox + s + 1, oy + s + 1);
    } else {
        f.SetPolygon({{nx, ny}, {nx + s, ny}, {nx + s, ny + s}, {ox + s, oy + s}, {ox, oy + s}, {ox, oy}});
        f.m_rcDirty.SetRect(ox, ny, nx + s + 1, oy + s + 1);
    }
    return f;
}

CRect& CEraseTool::Down(CRect& dirty, int x, int y)
{
    const CToolFigure figure = StampFigure(m_nSize, x, y);
    dirty.SetRectEmpty();
    m_pCanvas->WillChange(figure.m_rcDirty);
    if (CToolPainter::Paint(m_pCanvas->Picture(), m_crColor, figure)) {
        dirty = figure.m_rcDirty;
    }
    // Stored whether or not the square was painted; the first sweep starts from this corner.
    m_ptLast = figure.m_rcRectangle.TopLeft();
    m_pCanvas->SetModifiedFlag(true);
    return dirty;
}

CRect& CEraseTool::Move(CRect& dirty, int x, int y)
{
    dirty.SetRectEmpty();
    const CToolFigure figure = SweepFigure(m_nSize, m_ptLast, x, y);
    // The new corner equals the old one, so there is nothing to announce or paint.
    if (!figure.HasDrawing()) {
        return dirty;
    }
    m_pCanvas->WillChange(figure.m_rcDirty);
    // A step that could not paint keeps the old corner, so the next move bridges the gap.
    if (CToolPainter::Paint(m_pCanvas->Picture(), m_crColor, figure)) {
        const int h = EdgeLength(m_nSize) / 2;
        m_ptLast = CPoint(x - h, y - h);
        dirty = figure.m_rcDirty;
    }
    return dirty;
}

CRect& CEraseTool::Timer(CRect& dirty)
{
    dirty.SetRectEmpty();
    return dirty;
}
