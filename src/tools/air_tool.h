// CAirTool: sprays single pixels of one colour at random inside a circle around the
// stylus, one burst per call; the view's timer keeps spraying while the stylus rests.
#pragma once

#include "tools/draw_tool.h"

class CAirTool : public CDrawTool {
public:
    // Burst parameters of a size choice; choices outside 0..2 act as 0.
    struct Burst {
        int diameter;
        int dots;
    };

    CAirTool(CToolCanvas* canvas, COLORREF color, int size)
        : CDrawTool(canvas), m_crColor(color), m_nSize(size)
    {
    }

    static Burst BurstOf(int size);
    // Where a dot drawn at offset (dx, dy) lands: offsets outside the circle of
    // `diameter` are moved onto its rim along their own direction.
    static CPoint DotOffset(int dx, int dy, int diameter);

    // One burst at (x, y); marks the document modified.
    CRect& Down(CRect& dirty, int x, int y) override;
    // One burst at (x, y).
    CRect& Move(CRect& dirty, int x, int y) override;
    // Paints nothing.
    CRect& Up(CRect& dirty, int x, int y) override;
    // One burst at the last point.
    CRect& Timer(CRect& dirty) override { return Move(dirty, m_ptLast.x, m_ptLast.y); }

    COLORREF m_crColor;
    int m_nSize;
};
