// Scanline fill of a polygon with the even-odd rule: the pixels whose centres lie
// inside. Outline pixels are added separately by the caller (lines through the
// vertices), which also closes any gap the centre test leaves at thin parts.
#pragma once

#include "platform/gdi/raster/coverage.h"

void AddPolygonInterior(const POINT* points, int count, Coverage& into);
// The closed outline: every edge as a line with both ends.
void AddPolygonOutline(const POINT* points, int count, Coverage& into);
// One segment, both ends included, clipped to the coverage box.
void AddLine(POINT a, POINT b, Coverage& into);
