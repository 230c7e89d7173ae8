/*
 * Turns a stylus step into a burst of randomly placed pixels around the point. Down and Timer both
 * go through Move, which takes the burst from BurstOf, places the dots with DotOffset and stores
 * the point in m_ptLast for later timer bursts.
 */
#include "tools/air_tool.h"

#include <cmath>

#include "canvas/dib_section_lite_ex.h"
#include "tools/tool_host.h"
#include "tools/tool_painter.h"
#include "tools/tool_random.h"

CAirTool::Burst CAirTool::BurstOf(int size)
{
    switch (size) {
    case 1:
        return {20, 60};
    case 2:
        return {30, 80};
    default:
        return {10, 30};
    }
}

CPoint CAirTool::DotOffset(int dx, int dy, int diameter)
{
    const int r2 = diameter * diameter / 4;
    if (dx * dx + dy * dy <= r2) {
        return CPoint(dx, dy);
    }
    // Only offsets beyond the radius get here, so rho is above zero. With diameter 10, (-5, -5)
    // has squared length 50 against 25; it scales to about -3.5 each way and truncates to (-3,
    // -3).
    const double rho = std::sqrt(static_cast<double>(dx * dx + dy * dy));
    const int rx = static_cast<int>(diameter * (dx / rho) * 0.5);
    const int ry = static_cast<int>(diameter * (dy / rho) * 0.5);
    return CPoint(rx, ry);
}

CRect& CAirTool::Down(CRect& dirty, int x, int y)
{
    Move(dirty, x, y);
    m_pCanvas->SetModifiedFlag(true);
    return dirty;
}

CRect& CAirTool::Move(CRect& dirty, int x, int y)
{
    const Burst burst = BurstOf(m_nSize);
    const int d = burst.diameter;
    const int half = d / 2;
    // Every dot lies within half the diameter of the stylus.
    m_pCanvas->WillChange(CRect(x - half - 1, y - half - 1, x + half + 2, y + half + 2));
    {
        CToolPainter painter(m_pCanvas->Picture(), m_crColor, CToolPainter::ContextOnly);
        if (CDC* dc = painter.DC()) {
            for (int n = 0; n < burst.dots; ++n) {
                // For a non-negative random value and diameter 10 this gives -5 to 4, a square
                // whose corners DotOffset pulls in.
                const int dx = ToolRandom() % d - half;
                const int dy = ToolRandom() % d - half;
                const CPoint dot = DotOffset(dx, dy, d);
                dc->SetPixel(x + dot.x, y + dot.y, m_crColor);
            }
        }
    }
    m_ptLast = CPoint(x, y);
    dirty.SetRect(x - half, y - half, x + half + 1, y + half + 1);
    return dirty;
}

CRect& CAirTool::Up(CRect& dirty, int, int)
{
    dirty.SetRectEmpty();
    return dirty;
}
