/*
 * Turns segments and polygons into runs of a Coverage. Lines are clipped to an index range first,
 * so only pixels inside the box are visited. The interior is filled by collecting edge crossings
 * per row, sorting them and filling between pairs. Runs from separate edges or pairs can overlap,
 * so the caller must normalise the coverage before reading it.
 */
#include "platform/gdi/raster/polygon_raster.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdi/raster/line_raster.h"

void AddLine(POINT a, POINT b, Coverage& into)
{
    LineRaster line(a, b);
    long long first, last;
    if (!line.ClipRange(into.Bounds(), &first, &last))
        return;
    for (long long i = first; i <= last; ++i) {
        POINT p = line.At(i);
        into.AddPixel(p.x, p.y);
    }
}

void AddPolygonOutline(const POINT* points, int count, Coverage& into)
{
    // The modulo joins the last point to the first; a single point gives one pixel.
    for (int i = 0; i < count; ++i)
        AddLine(points[i], points[(i + 1) % count], into);
}

void AddPolygonInterior(const POINT* points, int count, Coverage& into)
{
    if (count < 3)
        return;
    long long minY = points[0].y, maxY = points[0].y;
    for (int i = 1; i < count; ++i) {
        minY = std::min<long long>(minY, points[i].y);
        maxY = std::max<long long>(maxY, points[i].y);
    }
    const RECT& lim = into.Bounds();
    long long y0 = std::max<long long>(minY, lim.top);
    // Widened to 64 bits before subtracting, so the smallest LONG cannot overflow.
    long long y1 = std::min<long long>(maxY, static_cast<long long>(lim.bottom) - 1);
    std::vector<double> xs;
    for (long long y = y0; y <= y1; ++y) {
        xs.clear();
        for (int i = 0; i < count; ++i) {
            const POINT& p = points[i];
            const POINT& q = points[(i + 1) % count];
            if (p.y == q.y)
                continue;
            long long lo = std::min(p.y, q.y), hi = std::max(p.y, q.y);
            // Half-open in y, so a vertex shared by two edges counts once.
            if (y < lo || y >= hi)
                continue;
            // The crossing is interpolated on the row itself: from (0,0) to (10,4), row 1 gives t
            // = 0.25 and x = 2.5.
            double t = static_cast<double>(y - p.y) / static_cast<double>(q.y - p.y);
            xs.push_back(p.x + t * (static_cast<double>(q.x) - p.x));
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
            // Rounding inwards keeps only pixel centres between the crossings: 2.3 and 5.7 give
            // pixels 3 to 5. A pair such as 2.3 and 2.7 holds no centre and is skipped.
            double a = std::ceil(xs[k]), b = std::floor(xs[k + 1]);
            if (a > b)
                continue;
            a = std::max(a, static_cast<double>(lim.left));
            b = std::min(b, static_cast<double>(lim.right) - 1);
            if (a <= b)
                into.Add(static_cast<int>(y), static_cast<int>(a), static_cast<int>(b) + 1);
        }
    }
}
