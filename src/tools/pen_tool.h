// CPenTool: one-pixel freehand lines in the colour the stroke began with.
#pragma once

#include "tools/draw_tool.h"

class CPenTool : public CDrawTool {
public:
    CPenTool(CToolCanvas* canvas, COLORREF color) : CDrawTool(canvas), m_crColor(color) {}

    // A single dot; marks the document modified.
    CRect& Down(CRect& dirty, int x, int y) override;
    // A line from the last point to (x, y).
    CRect& Move(CRect& dirty, int x, int y) override;
    CRect& Up(CRect& dirty, int x, int y) override { return Move(dirty, x, y); }
    CRect& Timer(CRect& dirty) override;

    COLORREF m_crColor;
};
