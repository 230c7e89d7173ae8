/*
 * Maps the window point of a press, move or release to the canvas and passes it to the tool's own
 * virtual method, handing back the dirty rectangle that method filled.
 */
#include "tools/draw_tool.h"

#include "tools/tool_host.h"

CRect& CDrawTool::OnPress(CRect& dirty, CToolHost& host, CPoint window)
{
    // Must precede Down, which may already call WillChange for this stroke.
    host.BeginChange();
    const CPoint c = host.WindowToCanvas(window);
    Down(dirty, c.x, c.y);
    host.SetModifiedFlag(true);
    host.CaptureStylus();
    return dirty;
}

CRect& CDrawTool::OnMove(CRect& dirty, CToolHost& host, CPoint window)
{
    const CPoint c = host.WindowToCanvas(window);
    return Move(dirty, c.x, c.y);
}

CRect& CDrawTool::OnRelease(CRect& dirty, CToolHost& host, CPoint window)
{
    const CPoint c = host.WindowToCanvas(window);
    return Up(dirty, c.x, c.y);
}

CRect& CDrawTool::OnTimer(CRect& dirty, CToolHost&)
{
    // No point is passed: a tool that paints at rest relies on its m_ptLast.
    return Timer(dirty);
}
