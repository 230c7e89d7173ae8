// Rectangles, ellipses and rounded rectangles described row by row: every row of
// the box holds one run, symmetric about the box's centre. The outline is the set
// of pixels of the shape with a 4-neighbour outside it.
//
//   Ellipse(0, 0, 6, 4):    ..####..    central rows span the full width,
//                           ########    central columns the full height,
//                           ########    other rows keep the pixels whose
//                           ..####..    centres lie inside the ellipse.
#pragma once

#include "platform/gdi/raster/coverage.h"

class RowShape {
public:
    // Boxes are left/top inclusive, right/bottom exclusive, already normalised.
    static RowShape Rect(const RECT& box);
    static RowShape Ellipse(const RECT& box);
    // Corners are quarters of a w x h ellipse (clamped to the box).
    static RowShape RoundRect(const RECT& box, int w, int h);

    const RECT& Box() const { return m_box; }
    // The run of row y; false for rows outside the box.
    bool RowRun(int y, int* x0, int* x1) const;
    // Adds rows of the whole shape, or of its one-pixel outline, that fall in `into`.
    void AddFill(Coverage& into) const;
    void AddOutline(Coverage& into) const;

private:
    enum class Kind { Rect, Ellipse, RoundRect };
    RowShape(Kind k, const RECT& box, int w, int h) : m_kind(k), m_box(box), m_w(w), m_h(h) {}

    Kind m_kind;
    RECT m_box;
    int m_w, m_h;
};

// Run of row j (0 .. h - 1) of the ellipse inscribed in a w x h box, as offsets from
// the box's left edge; one run per row, never empty.
void EllipseRowRun(long long w, long long h, long long j, long long* x0, long long* x1);
