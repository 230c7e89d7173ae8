// CBrushTool: paints with one of twelve tips (circle, square, forward and backward
// diagonal, three sizes each), sweeping the tip between positions.
#pragma once

#include "tools/draw_tool.h"
#include "tools/tool_figure.h"

class CBrushTool : public CDrawTool {
public:
    enum Tip { NoTip, Circular, Square, ForwardDiagonal, BackwardDiagonal };

    CBrushTool(CToolCanvas* canvas, COLORREF color, int shape)
        : CDrawTool(canvas), m_crColor(color), m_nShape(shape)
    {
    }

    // Tip kind and size in pixels of a shape 1..12; NoTip and 0 for any other value.
    static Tip TipOf(int shape);
    static int TipSize(int shape);
    // Offsets (u, v) perpendicular to a circular tip's move by (dx, dy), each 0 or h.
    static CSize SweepOffsets(int dx, int dy, int h);
    // The tip stamped at (x, y).
    static CToolFigure StampFigure(int shape, int x, int y);
    // The figure the tip sweeps from `from` to (x, y); nothing when they coincide.
    static CToolFigure SweepFigure(int shape, CPoint from, int x, int y);

    // The tip at (x, y); marks the document modified, even for a shape that paints nothing.
    CRect& Down(CRect& dirty, int x, int y) override;
    // The figure swept from the last point to (x, y).
    CRect& Move(CRect& dirty, int x, int y) override;
    CRect& Up(CRect& dirty, int x, int y) override { return Move(dirty, x, y); }
    CRect& Timer(CRect& dirty) override;

    COLORREF m_crColor;
    int m_nShape;
};
