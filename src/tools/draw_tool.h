// CDrawTool: the interface of the freehand tools, which paint along the stylus path in
// canvas pixels. As a tool of the palette it turns the view's stylus steps into Down,
// Move, Up and Timer at the canvas point under the stylus.
#pragma once

#include "tools/tool.h"

class CToolCanvas;

class CDrawTool : public CTool {
public:
    explicit CDrawTool(CToolCanvas* canvas) : m_pCanvas(canvas) {}

    // Each operation fills `dirty` with the canvas rectangle it changed (all zeros for
    // nothing) and returns it.

    // The stylus went down at (x, y); called once, right after construction.
    virtual CRect& Down(CRect& dirty, int x, int y) = 0;
    // The stylus moved to (x, y).
    virtual CRect& Move(CRect& dirty, int x, int y) = 0;
    // The stylus was lifted at (x, y).
    virtual CRect& Up(CRect& dirty, int x, int y) = 0;
    // The view's tool timer fired while the stylus rests.
    virtual CRect& Timer(CRect& dirty) = 0;

    // The change begins (one step of the history), then Down; the document counts as changed even when the
    // stroke paints nothing.
    CRect& OnPress(CRect& dirty, CToolHost& host, CPoint window) override;
    CRect& OnMove(CRect& dirty, CToolHost& host, CPoint window) override;
    CRect& OnRelease(CRect& dirty, CToolHost& host, CPoint window) override;
    CRect& OnTimer(CRect& dirty, CToolHost& host) override;

    CToolCanvas* m_pCanvas;
    CPoint m_ptLast;
};
