// CRectTracker: a frame around a rectangle of a window that the stylus moves or resizes,
// or drags out as a rubber band. It draws its frame and follows the stylus in a loop of
// its own; the caller decides what the rectangle means.
#pragma once

#include "platform/gdi/dc.h"
#include "platform/gdi/win_types.h"

class CWnd;

class CRectTracker {
public:
    // Styles. Only the dashed outline is drawn.
    enum StyleFlags : UINT { solidLine = 1, dottedLine = 2 };

    // What a point of the hit rectangle grabs.
    enum TrackerHit {
        hitNothing = -1,
        hitTopLeft = 0,
        hitTopRight = 1,
        hitBottomRight = 2,
        hitBottomLeft = 3,
        hitTop = 4,
        hitRight = 5,
        hitBottom = 6,
        hitLeft = 7,
        hitMiddle = 8,
    };

    CRectTracker() = default;
    CRectTracker(const RECT* rect, UINT style);

    // The rectangle normalised and enlarged by the frame's line width on every side;
    // the frame is drawn along its edges. The line width, the dashes and the handles
    // are one pixel, three and four at a UI scale of 1 and grow with it.
    CRect HitRect() const;
    // The handle or side a point grabs, hitMiddle elsewhere inside the hit rectangle,
    // hitNothing outside it.
    int HitTest(CPoint p) const;

    // Draws the dashed frame: black dashes one pixel outside the rectangle, the gaps in
    // the context's background colour unless its background mode is transparent.
    void Draw(CDC* dc) const;

    // Follows the stylus from `p` (in `wnd`'s client coordinates) until it is lifted:
    // from a handle zone that corner or side moves, from elsewhere the whole rectangle.
    // True when the rectangle ends different from where it started.
    bool Track(CWnd* wnd, CPoint p, bool allowInvert = false);
    // Starts an empty rectangle at `p` whose bottom-right corner follows the stylus.
    // True when the stylus moved.
    bool TrackRubberBand(CWnd* wnd, CPoint p, bool allowInvert = true);

    CRect m_rect;
    UINT m_nStyle = 0;
    int m_nHandleSize = 4;
    CSize m_sizeMin{8, 8};

private:
    bool TrackHandle(int handle, CWnd* wnd, CPoint p, bool allowInvert);
    // Keeps the minimum size along the axes the drag moves.
    void AdjustSize(int handle, bool allowInvert);
    CRect HandleRect(int handle) const;
    bool HasSideHandles(bool horizontalSides) const;
};
