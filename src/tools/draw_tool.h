// CDrawTool: the interface of the freehand tools. The view creates one at stylus-down,
// feeds it stylus positions in canvas pixels and repaints the rectangle each call reports.
#pragma once

#include "platform/gdi/win_types.h"

class CDauberyDoc;

class CDrawTool {
public:
    explicit CDrawTool(CDauberyDoc* doc) : m_pDoc(doc) {}
    virtual ~CDrawTool() = default;
    CDrawTool(const CDrawTool&) = delete;
    CDrawTool& operator=(const CDrawTool&) = delete;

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

    CDauberyDoc* m_pDoc;
    CPoint m_ptLast;
};
