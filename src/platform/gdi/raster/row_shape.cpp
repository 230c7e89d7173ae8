/*
 * Computes, for each row of a box, the single run a rectangle, ellipse or rounded rectangle
 * covers, and adds those runs to a Coverage. RowRun is the one source of shape: AddFill copies its
 * runs, and AddOutline compares each run with those of the rows above and below. Ellipses and
 * rounded corners both get their curve from EllipseRowRun, which works in offsets from the box's
 * left edge.
 */
#include "platform/gdi/raster/row_shape.h"

#include <algorithm>
#include <cmath>

void EllipseRowRun(long long w, long long h, long long j, long long* x0, long long* x1)
{
    // Doubling keeps the distance an integer. An odd height has one row at 0, an even height two
    // rows at -1 and 1; these central rows take the full width.
    const long long dy2 = 2 * j - (h - 1); // twice the row's distance from the centre
    if (dy2 >= -1 && dy2 <= 1) {
        *x0 = 0;
        *x1 = w;
        return;
    }
    // Pixel centres (x, j) with ((x - cx) / (w / 2))^2 + ((j - cy) / (h / 2))^2 <= 1.
    const double c = (static_cast<double>(w) - 1) / 2;
    const double t = static_cast<double>(dy2) / static_cast<double>(h);
    const double q = 1 - t * t;
    const double half = q > 0 ? static_cast<double>(w) / 2 * std::sqrt(q) : -1;
    long long a = static_cast<long long>(std::ceil(c - half));
    // The added 1 makes the end exclusive. For w = h = 5 and j = 0, c is 2 and half is 1.5, so the
    // run is {1,4}.
    long long b = static_cast<long long>(std::floor(c + half)) + 1;
    if (half < 0 || a >= b) {
        // Central pixel (or pair), so the figure reaches the top and bottom edges.
        a = (w - 1) / 2;
        // An even width puts c between two pixels, so a short chord can miss both. Width 6 then
        // gives {2,4}, and width 5 would give {2,3}.
        b = w / 2 + 1;
    }
    *x0 = std::max(0LL, a);
    *x1 = std::min(w, b);
}

RowShape RowShape::Rect(const RECT& box)
{
    return RowShape(Kind::Rect, box, 0, 0);
}

RowShape RowShape::Ellipse(const RECT& box)
{
    return RowShape(Kind::Ellipse, box, 0, 0);
}

RowShape RowShape::RoundRect(const RECT& box, int w, int h)
{
    long long bw = static_cast<long long>(box.right) - box.left;
    long long bh = static_cast<long long>(box.bottom) - box.top;
    // The sign of the corner size is ignored. Once clamped, a corner ellipse under 2 pixels either
    // way has nothing to round, and the shape becomes a plain rectangle.
    w = static_cast<int>(std::min<long long>(std::abs(w), bw));
    h = static_cast<int>(std::min<long long>(std::abs(h), bh));
    if (w < 2 || h < 2)
        return Rect(box);
    return RowShape(Kind::RoundRect, box, w, h);
}

bool RowShape::RowRun(int y, int* x0, int* x1) const
{
    if (y < m_box.top || y >= m_box.bottom || m_box.left >= m_box.right)
        return false;
    const long long W = static_cast<long long>(m_box.right) - m_box.left;
    const long long H = static_cast<long long>(m_box.bottom) - m_box.top;
    const long long j = static_cast<long long>(y) - m_box.top;
    long long a = 0, b = W;
    if (m_kind == Kind::Ellipse) {
        EllipseRowRun(W, H, j, &a, &b);
    } else if (m_kind == Kind::RoundRect) {
        // Only the top and bottom m_h / 2 rows are curved. With m_h = 5 these map to ellipse rows
        // 0, 1 and 3, 4; the rows between keep the full width.
        const long long half = m_h / 2;
        long long ej = -1;
        if (j < half)
            ej = j;
        else if (j >= H - half)
            ej = m_h - (H - j);
        if (ej >= 0) {
            long long e0, e1;
            EllipseRowRun(m_w, m_h, ej, &e0, &e1);
            a = e0;
            // The right inset equals the ellipse's own: W = 20, m_w = 6 and e1 = 5 give b = 19.
            b = W - (m_w - e1);
        }
    }
    *x0 = static_cast<int>(m_box.left + a);
    *x1 = static_cast<int>(m_box.left + b);
    return true;
}

void RowShape::AddFill(Coverage& into) const
{
    const RECT& lim = into.Bounds();
    int y0 = std::max(lim.top, m_box.top), y1 = std::min(lim.bottom, m_box.bottom);
    for (int y = y0; y < y1; ++y) {
        int a, b;
        if (RowRun(y, &a, &b))
            into.Add(y, a, b);
    }
}

void RowShape::AddOutline(Coverage& into) const
{
    const RECT& lim = into.Bounds();
    int y0 = std::max(lim.top, m_box.top), y1 = std::min(lim.bottom, m_box.bottom);
    for (int y = y0; y < y1; ++y) {
        int a, b;
        if (!RowRun(y, &a, &b))
            continue;
        // Interior: both horizontal neighbours in this run, and the rows above and
        // below cover the pixel. Runs are intervals, so the interior is one too.
        long long in0 = static_cast<long long>(a) + 1, in1 = static_cast<long long>(b) - 1;
        int ua, ub, da, db;
        // Neighbours are looked up in the shape's box, not in the coverage bounds, so clipping a
        // shape draws no edge along the cut. The first and last rows lack a neighbour and are
        // added whole.
        if (RowRun(y - 1, &ua, &ub) && RowRun(y + 1, &da, &db)) {
            in0 = std::max<long long>({in0, ua, da});
            in1 = std::min<long long>({in1, ub, db});
        } else {
            in1 = in0;
        }
        if (in0 >= in1) {
            into.Add(y, a, b);
        } else {
            // Only the two ends are added. A row {0,10} between equal rows gives {0,1} and {9,10};
            // if the row above starts at 2, the left piece becomes {0,2}.
            into.Add(y, a, static_cast<int>(in0));
            into.Add(y, static_cast<int>(in1), b);
        }
    }
}
