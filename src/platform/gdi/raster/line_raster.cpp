#include "platform/gdi/raster/line_raster.h"

#include <cstdlib>

LineRaster::LineRaster(POINT a, POINT b)
{
    long long dx = static_cast<long long>(b.x) - a.x;
    long long dy = static_cast<long long>(b.y) - a.y;
    m_xMajor = std::llabs(dx) >= std::llabs(dy);
    // Always walk from the end with the smaller major coordinate; that fixes the
    // rounding of the half-way steps whichever way the caller drew.
    long long major = m_xMajor ? dx : dy;
    if (major < 0) {
        std::swap(a, b);
        dx = -dx;
        dy = -dy;
    }
    m_start = a;
    m_steps = m_xMajor ? dx : dy;
    long long minor = m_xMajor ? dy : dx;
    m_minorStep = minor < 0 ? -1 : 1;
    m_minor = std::llabs(minor);
}

long long LineRaster::Minor(long long i) const
{
    if (m_steps == 0)
        return 0;
    // Nearest minor coordinate to the exact line, half-way cases rounded up.
    return (2 * i * m_minor + m_steps) / (2 * m_steps);
}

POINT LineRaster::At(long long i) const
{
    long long m = Minor(i) * m_minorStep;
    if (m_xMajor)
        return POINT{static_cast<LONG>(m_start.x + i), static_cast<LONG>(m_start.y + m)};
    return POINT{static_cast<LONG>(m_start.x + m), static_cast<LONG>(m_start.y + i)};
}

long long LineRaster::IndexOf(POINT end) const
{
    return (end.x == m_start.x && end.y == m_start.y) ? 0 : m_steps;
}

bool LineRaster::ClipRange(const RECT& box, long long* first, long long* last) const
{
    // The major coordinate grows with i, so its range is direct.
    long long majorLo = m_xMajor ? box.left : box.top;
    long long majorHi = (m_xMajor ? box.right : box.bottom) - 1;
    long long start = m_xMajor ? m_start.x : m_start.y;
    long long lo = std::max(0LL, majorLo - start);
    long long hi = std::min(m_steps, majorHi - start);
    if (lo > hi)
        return false;
    // The minor coordinate is monotonic in i: narrow by binary search.
    long long minorLo = m_xMajor ? box.top : box.left;
    long long minorHi = (m_xMajor ? box.bottom : box.right) - 1;
    long long minorStart = m_xMajor ? m_start.y : m_start.x;
    auto coord = [&](long long i) { return minorStart + Minor(i) * m_minorStep; };
    auto inside = [&](long long i) { return coord(i) >= minorLo && coord(i) <= minorHi; };
    // "before" holds for indices whose pixel has not yet reached the box's minor range.
    auto before = [&](long long i) { return m_minorStep > 0 ? coord(i) < minorLo : coord(i) > minorHi; };
    auto after = [&](long long i) { return m_minorStep > 0 ? coord(i) > minorHi : coord(i) < minorLo; };
    long long a = lo, b = hi + 1;
    while (a < b) {
        long long mid = a + (b - a) / 2;
        if (before(mid))
            a = mid + 1;
        else
            b = mid;
    }
    long long f = a;
    a = f;
    b = hi + 1;
    while (a < b) {
        long long mid = a + (b - a) / 2;
        if (!after(mid))
            a = mid + 1;
        else
            b = mid;
    }
    long long l = a - 1;
    if (f > l || !inside(f))
        return false;
    *first = f;
    *last = l;
    return true;
}
