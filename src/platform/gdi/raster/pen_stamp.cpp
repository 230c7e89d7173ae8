/*
 * Widens an outline by computing the pen's footprint once, row by row, and sweeping it along the
 * runs of the thin coverage.
 */
#include "platform/gdi/raster/pen_stamp.h"

#include <vector>

#include "platform/gdi/raster/row_shape.h"

void AddWidened(const Coverage& thin, int width, PenTip tip, Coverage& into)
{
    const int lo = -PenReachBefore(width);
    std::vector<Run> rows(static_cast<std::size_t>(width));
    for (int j = 0; j < width; ++j) {
        long long a = 0, b = width;
        if (tip == PenTip::Round)
            EllipseRowRun(width, width, j, &a, &b);
        rows[static_cast<std::size_t>(j)] = Run{static_cast<int>(a) + lo, static_cast<int>(b) + lo};
    }
    thin.ForEach([&](int y, int x0, int x1) {
        for (int j = 0; j < width; ++j) {
            const Run& r = rows[static_cast<std::size_t>(j)];
            // Stamps along a run merge into one: width 3, square, turns pixels 5 to 7 into the run
            // {4,9}.
            into.Add(y + lo + j, x0 + r.x0, x1 - 1 + r.x1);
        }
    });
}
