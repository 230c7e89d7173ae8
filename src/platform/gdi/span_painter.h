// Paints runs of pixels of one raw value into a DIB section with a mix mode.
// Callers clip first: the runs it receives lie inside the surface.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/pixel_format.h"

class SpanPainter {
public:
    // `color` is a COLORREF; `rop2` one of the R2_ mix modes (unknown ones copy).
    SpanPainter(DibSection& dib, COLORREF color, int rop2);

    // Pixels x0 .. x1 - 1 of picture row y.
    void Fill(int y, int x0, int x1) const;
    void Plot(int x, int y) const;

private:
    DibSection& m_dib;
    int m_bits;
    bool m_xor;            // dst ^= m_value, otherwise dst = m_value
    std::uint32_t m_value; // the raw value stored, or the bits flipped
};
