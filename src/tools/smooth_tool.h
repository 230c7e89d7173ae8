// CSmoothTool: smears the picture along the stylus path by carrying a square block of
// pixels one step at a time and blending it into what lies there.
#pragma once

#include "tools/draw_tool.h"

class CSmoothTool : public CDrawTool {
public:
    CSmoothTool(CToolCanvas* canvas, int block) : CDrawTool(canvas), m_nBlock(block) {}

    // Remembers the point; paints nothing and leaves the document unmodified.
    CRect& Down(CRect& dirty, int x, int y) override;
    // Smears from the last point to (x, y); reports the whole picture.
    CRect& Move(CRect& dirty, int x, int y) override;
    CRect& Up(CRect& dirty, int x, int y) override { return Move(dirty, x, y); }
    CRect& Timer(CRect& dirty) override;

    int m_nBlock;
};
