#include "tools/fill_tool.h"

#include <algorithm>

#include "canvas/dib_section_lite_ex.h"
#include "tools/tool_host.h"
#include "tools/tool_settings.h"

CRect& CFillTool::OnPress(CRect& dirty, CToolHost& host, CPoint window)
{
    host.BeginChange();
    const CPoint c = host.WindowToCanvas(window);
    CDIBSectionLiteEx& pic = host.Picture();
    // Each run is named as the fill reaches it, so only the tiles it paints are kept.
    const int tolerance = std::clamp(m_settings.m_nFillTolerance, 0, 100) * 255 / 100;
    pic.FloodFill(c.x, c.y, m_settings.m_crFore, tolerance, [&](const RECT& run) { host.WillChange(run); });
    host.SetModifiedFlag(true);
    dirty.SetRect(0, 0, pic.Width(), pic.Height());
    return dirty;
}
