// The tool-settings record and the colours, kept by the main frame and read by the
// tools at every stylus step; with the frame operations the tools and the view call back.
#pragma once

#include "ids/daubery_ids.h"
#include "platform/gdi/gdi_objects.h"

class CToolSettings {
public:
    virtual ~CToolSettings() = default;

    int m_nCurrentTool = ID_TOOL_BRUSH;
    int m_nLastDrawTool = ID_TOOL_BRUSH;
    int m_nEraserSize = 2;
    int m_nAirSize = 0;
    COLORREF m_crFore = RGB(0, 0, 0);
    COLORREF m_crBack = RGB(255, 255, 255);
    int m_nLineWidth = 1;
    int m_nLineWidthOption = 0;
    int m_nBrushShape = 2;
    int m_nShapePenStyle = 0;
    int m_nRectFill = 0;
    int m_nEllipseFill = 0;
    int m_nRoundRectFill = 0;
    // Per cent of a channel's range (0 to 50): how far a colour may lie from the tapped
    // one and still be filled.
    int m_nFillTolerance = 0;
    HBITMAP m_hOptionBitmap = nullptr;
    int m_bToolBoxVisible = 1;
    int m_bPaletteBoxVisible = 1;
    int m_bSlideShow = 0;

    virtual void OnToolCommand(UINT id) = 0;
    virtual void OnColorCommand(UINT id) = 0;
    virtual void SetSlideShow(bool on) = 0;
    // The palette slot (0..27) holding exactly `color`, or -1.
    virtual int FindPaletteSlot(COLORREF color) const = 0;
    // Stores the custom colour that command ID_COLOR_CUSTOM selects.
    virtual void SetCustomColor(COLORREF color) = 0;
    // The active view's zoom (1 without a view), and setting it.
    virtual int ViewZoom() const = 0;
    virtual void SetViewZoom(int zoom) = 0;
    // Replaces the option picture's bitmap by bitmap resource `id` (0: none).
    virtual void ShowOptionBitmap(UINT id) = 0;
    // Runs the font dialog on `lf`; true when it closed with OK. The dialog lives above
    // the view, so the frame runs it.
    virtual bool ChooseFont(LOGFONT& lf) { return false; }
};
