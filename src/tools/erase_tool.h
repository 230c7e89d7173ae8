// CEraseTool: paints the background colour with a square, sweeping it between
// positions so fast strokes leave no gaps.
#pragma once

#include "tools/draw_tool.h"
#include "tools/tool_figure.h"

class CEraseTool : public CDrawTool {
public:
    CEraseTool(CToolCanvas* canvas, COLORREF color, int size)
        : CDrawTool(canvas), m_crColor(color), m_nSize(size)
    {
    }

    // Edge of the square for a size choice: 1, 4, 6, or 10 for 4 and anything else.
    static int EdgeLength(int size);
    // The square of `size` centred on (x, y).
    static CToolFigure StampFigure(int size, int x, int y);
    // The hexagon swept from the square with top-left `corner` to the one centred on
    // (x, y); nothing when the corners coincide.
    static CToolFigure SweepFigure(int size, CPoint corner, int x, int y);

    // The square centred on (x, y); marks the document modified.
    CRect& Down(CRect& dirty, int x, int y) override;
    // The hexagon swept by the square from the last square to the one at (x, y).
    CRect& Move(CRect& dirty, int x, int y) override;
    CRect& Up(CRect& dirty, int x, int y) override { return Move(dirty, x, y); }
    CRect& Timer(CRect& dirty) override;

    COLORREF m_crColor;
    int m_nSize;
    // Unlike the other tools, m_ptLast holds the top-left corner of the last square.
};
