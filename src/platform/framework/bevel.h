// The one-pixel frame that gives buttons and bars their raised or sunken look.
#pragma once

#include "platform/gdi/dc.h"

// Draws the edges of `r`: top and left in `topLeft`, bottom and right in `bottomRight`.
inline void DrawBevel(CDC* dc, const CRect& r, COLORREF topLeft, COLORREF bottomRight)
{
    CRect top(r.left, r.top, r.right, r.top + 1), left(r.left, r.top, r.left + 1, r.bottom);
    CRect bottom(r.left, r.bottom - 1, r.right, r.bottom), right(r.right - 1, r.top, r.right, r.bottom);
    dc->FillSolidRect(&top, topLeft);
    dc->FillSolidRect(&left, topLeft);
    dc->FillSolidRect(&bottom, bottomRight);
    dc->FillSolidRect(&right, bottomRight);
}
