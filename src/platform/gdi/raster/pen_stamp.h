// Thick pens: a thin outline widened by stamping the pen's footprint on every
// pixel. The footprint of a w-pixel pen covers offsets -(w / 2) .. w - 1 - w / 2.
#pragma once

#include "platform/gdi/raster/coverage.h"

enum class PenTip { Round, Square };

// How far a w-pixel footprint reaches from its centre pixel, per side.
inline int PenReachBefore(int width)
{
    return width / 2;
}
inline int PenReachAfter(int width)
{
    return width - 1 - width / 2;
}

// Adds the footprint stamped at every pixel of `thin` (normalised) to `into`.
void AddWidened(const Coverage& thin, int width, PenTip tip, Coverage& into);
