// ScrollBar: the look and the hit areas of one scroll bar, an arrow box at each end and
// between them a thumb whose length and place show which part of the content is in
// view. Scrolling windows draw it in their non-client area and map taps with it.
#pragma once

#include "platform/gdi/dc.h"

// How thick a scroll bar is, in layout pixels.
constexpr int SB_THICKNESS = 16;

class ScrollBar {
public:
    enum class Part { None, LineBack, LineForward, PageBack, PageForward, Thumb };

    // `bar` in the coordinates the caller paints and hit-tests in; `total` content,
    // `page` of it in view, scrolled to `pos`, all along the bar's axis; edges, arrow
    // heads and the shortest thumb `scale` times their size at 1.
    ScrollBar(const CRect& bar, bool horizontal, int total, int page, int pos, int scale = 1);

    Part HitTest(CPoint p) const;
    // Distance of `p` from the bar's start along its axis.
    int Along(CPoint p) const;
    // The position a thumb dragged `moved` pixels along the bar gives, from `startPos`.
    int DragPosition(int startPos, int moved) const;
    CRect ThumbRect() const;
    void Paint(CDC* dc) const;

private:
    CRect m_bar;
    bool m_bHorizontal;
    int m_nTotal, m_nPage;
    int m_nScale;
    int m_nArrow;
    int m_nThumbStart = 0, m_nThumbSize = 0;
};
