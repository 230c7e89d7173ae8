// WalkLine: Bresenham's walk from one point to another, one pixel along the major axis
// per step, reporting each step as the pair of positions before and after it.
#pragma once

#include <cstdlib>

#include "platform/gdi/win_types.h"

// Calls step(before, after) max(|dx|, |dy|) times; the last `after` is `to`.
template <class Step> void WalkLine(CPoint from, CPoint to, Step&& step)
{
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    const int sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    const int sy = dy < 0 ? -1 : 1;
    const int ax = std::abs(dx);
    const int ay = std::abs(dy);
    const bool xMajor = ax >= ay;
    const int major = xMajor ? ax : ay;
    const int minor = xMajor ? ay : ax;

    int error = 2 * minor - major;
    CPoint p = from;
    for (int i = 0; i < major; ++i) {
        const CPoint before = p;
        if (xMajor) {
            p.x += sx;
        } else {
            p.y += sy;
        }
        if (error < 0) {
            error += 2 * minor;
        } else {
            if (xMajor) {
                p.y += sy;
            } else {
                p.x += sx;
            }
            error += 2 * minor - 2 * major;
        }
        step(before, p);
    }
}
