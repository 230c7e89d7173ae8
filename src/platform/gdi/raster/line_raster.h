// The pixels of a straight segment, both ends included. The choice of pixels does
// not depend on which end the segment is drawn from, so a line and its reverse
// cover the same pixels.
#pragma once

#include "platform/gdi/win_types.h"

class LineRaster {
public:
    LineRaster(POINT a, POINT b);

    // Pixels along the major axis: index 0 .. Count() - 1.
    long long Count() const { return m_steps + 1; }
    POINT At(long long i) const;
    // Index of an end point (0 or Count() - 1).
    long long IndexOf(POINT end) const;
    // The indices whose pixels lie inside `box`; false when none do.
    bool ClipRange(const RECT& box, long long* first, long long* last) const;

private:
    long long Minor(long long i) const;

    POINT m_start{};
    bool m_xMajor = true;
    long long m_steps = 0; // |major delta|
    long long m_minor = 0; // |minor delta|
    int m_minorStep = 1;   // +1 or -1
};
