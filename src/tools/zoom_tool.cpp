/*
 * A press just sends the settings the last drawing tool's command; the host is not used.
 */
#include "tools/zoom_tool.h"

#include "tools/tool_settings.h"

CRect& CZoomTool::OnPress(CRect& dirty, CToolHost&, CPoint)
{
    m_settings.OnToolCommand(static_cast<UINT>(m_settings.m_nLastDrawTool));
    dirty.SetRectEmpty();
    return dirty;
}
