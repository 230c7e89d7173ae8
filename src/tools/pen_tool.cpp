#include "tools/pen_tool.h"

#include <algorithm>

#include "canvas/dib_section_lite_ex.h"
#include "tools/tool_host.h"
#include "tools/tool_painter.h"

CRect& CPenTool::Down(CRect& dirty, int x, int y)
{
    m_pCanvas->WillChange(CRect(x, y, x + 1, y + 1));
    m_pCanvas->Picture().WritePixel(x, y, m_crColor);
    m_ptLast = CPoint(x, y);
    m_pCanvas->SetModifiedFlag(true);
    dirty.SetRect(x, y, x + 1, y + 1);
    return dirty;
}

CRect& CPenTool::Move(CRect& dirty, int x, int y)
{
    dirty.SetRectEmpty();
    if (m_ptLast == CPoint(x, y)) {
        return dirty;
    }
    m_pCanvas->WillChange(CRect(std::min(x, m_ptLast.x), std::min(y, m_ptLast.y), std::max(x, m_ptLast.x) + 1,
                                std::max(y, m_ptLast.y) + 1));
    {
        CToolPainter painter(m_pCanvas->Picture(), m_crColor, CToolPainter::PenOnly);
        CDC* dc = painter.DC();
        if (dc == nullptr) {
            return dirty;
        }
        // Drawn from the new point back to the old one: the old point is already
        // painted and the line's end point is not, so the new point gets painted.
        dc->MoveTo(x, y);
        dc->LineTo(m_ptLast.x, m_ptLast.y);
    }
    dirty.SetRect(std::min(x, m_ptLast.x), std::min(y, m_ptLast.y), std::max(x, m_ptLast.x) + 1,
                  std::max(y, m_ptLast.y) + 1);
    m_ptLast = CPoint(x, y);
    return dirty;
}

CRect& CPenTool::Timer(CRect& dirty)
{
    dirty.SetRectEmpty();
    return dirty;
}
