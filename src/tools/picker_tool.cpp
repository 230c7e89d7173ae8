/*
 * The press only captures the stylus; the release reads one pixel, passes it to the settings as a
 * palette or custom colour, and then switches tools.
 */
#include "tools/picker_tool.h"

#include "canvas/dib_section_lite_ex.h"
#include "tools/tool_host.h"
#include "tools/tool_settings.h"

CRect& CPickerTool::OnPress(CRect& dirty, CToolHost& host, CPoint)
{
    host.CaptureStylus();
    dirty.SetRectEmpty();
    return dirty;
}

CRect& CPickerTool::OnRelease(CRect& dirty, CToolHost& host, CPoint window)
{
    CToolSettings& st = m_settings;
    CDIBSectionLiteEx& pic = host.Picture();
    const CPoint c = host.WindowToCanvas(window);
    COLORREF color = CLR_INVALID;
    // Without a context the colour stays CLR_INVALID, which is also what GetPixel returns outside
    // the clipping region.
    if (CDC* dc = pic.GetDrawingDC(nullptr, true))
        color = dc->GetPixel(c.x, c.y);
    pic.ReleaseDrawingDC();
    // Lifted outside the picture: there is no colour to take, so the colours stay.
    if (color != CLR_INVALID && (color & 0xFF000000u) == 0) {
        st.m_crFore = color;
        const int slot = st.FindPaletteSlot(color);
        if (slot >= 0) {
            st.OnColorCommand(ID_COLOR_FIRST + static_cast<UINT>(slot));
        } else {
            // Stored before the command is sent, because the command selects whatever custom
            // colour is stored.
            st.SetCustomColor(color);
            st.OnColorCommand(ID_COLOR_CUSTOM);
        }
    }
    // Runs even when no colour was taken.
    st.OnToolCommand(static_cast<UINT>(st.m_nLastDrawTool));
    dirty.SetRectEmpty();
    return dirty;
}
