#include "tools/fill_tool.h"

#include "canvas/dib_section_lite_ex.h"
#include "tools/tool_host.h"
#include "tools/tool_settings.h"

CRect& CFillTool::OnPress(CRect& dirty, CToolHost& host, CPoint window)
{
    host.BeginChange();
    const CPoint c = host.WindowToCanvas(window);
    CDIBSectionLiteEx& pic = host.Picture();
    // How far a fill reaches is known only once it is done; the tiles it left alone
    // are let go when the step ends.
    host.WillChange(CRect(0, 0, pic.Width(), pic.Height()));
    pic.FloodFill(c.x, c.y, m_settings.m_crFore);
    host.SetModifiedFlag(true);
    dirty.SetRect(0, 0, pic.Width(), pic.Height());
    return dirty;
}
