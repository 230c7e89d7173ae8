// CTool: one tool of the palette as the view drives it. The view makes one from the
// tool's row of the tool table at each stylus-down on the picture, and passes it the
// stylus until the lift. Every step reports the canvas rectangle it changed, which the
// view repaints at once.
#pragma once

#include "platform/gdi/win_types.h"

class CToolHost;

class CTool {
public:
    CTool() = default;
    virtual ~CTool() = default;
    CTool(const CTool&) = delete;
    CTool& operator=(const CTool&) = delete;

    // Each step fills `dirty` with the canvas rectangle it changed (all zeros for
    // nothing) and returns it. Points are in the view's window coordinates.

    // The stylus went down on the picture; the tool captures it through the host if it
    // wants the moves and the lift.
    virtual CRect& OnPress(CRect& dirty, CToolHost& host, CPoint window) = 0;
    // The captured stylus moved.
    virtual CRect& OnMove(CRect& dirty, CToolHost& host, CPoint window);
    // The captured stylus was lifted; only tools whose row takes the stylus-up get it.
    virtual CRect& OnRelease(CRect& dirty, CToolHost& host, CPoint window);
    // The resting timer of the tool's row fired while the stylus is down.
    virtual CRect& OnTimer(CRect& dirty, CToolHost& host);
    // The gesture under way is abandoned: what it showed goes and nothing is drawn.
    virtual CRect& OnCancel(CRect& dirty, CToolHost& host);
};
