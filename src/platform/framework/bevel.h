// The frame that gives buttons and bars their raised or sunken look.
#pragma once

#include "platform/gdi/dc.h"

// Draws the edges of `r`, `width` pixels thick: top and left in `topLeft`, bottom and
// right in `bottomRight`, which also takes the two corners where they meet.
inline void DrawBevel(CDC* dc, const CRect& r, COLORREF topLeft, COLORREF bottomRight, int width = 1)
{
    CRect top(r.left, r.top, r.right, r.top + width), left(r.left, r.top, r.left + width, r.bottom);
    CRect bottom(r.left, r.bottom - width, r.right, r.bottom),
        right(r.right - width, r.top, r.right, r.bottom);
    dc->FillSolidRect(&top, topLeft);
    dc->FillSolidRect(&left, topLeft);
    dc->FillSolidRect(&bottom, bottomRight);
    dc->FillSolidRect(&right, bottomRight);
}
