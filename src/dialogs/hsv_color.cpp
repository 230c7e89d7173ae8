/*
 * Converts between COLORREF and whole-number hue, saturation and value. Both ways round, so a
 * round trip may shift a colour slightly.
 */
#include "dialogs/hsv_color.h"

#include <algorithm>
#include <cmath>

HsvColor HsvOf(COLORREF color, const HsvColor& before)
{
    const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    const int high = std::max({r, g, b}), low = std::min({r, g, b});
    const int spread = high - low;
    // Starting from `before` lets the early returns keep what cannot be derived: RGB(128, 128,
    // 128) after hue 200 gives hue 200, saturation 0, value 50.
    HsvColor hsv = before;
    hsv.val = static_cast<int>(std::lround(high * 100.0 / 255));
    if (high == 0)
        return hsv;
    hsv.sat = static_cast<int>(std::lround(spread * 100.0 / high));
    if (spread == 0)
        return hsv;
    double h = 0;
    if (high == r)
        h = 60.0 * (g - b) / spread;
    else if (high == g)
        h = 60.0 * (b - r) / spread + 120;
    else
        h = 60.0 * (r - g) / spread + 240;
    const int hue = static_cast<int>(std::lround(h));
    // Hues just below red come out negative: RGB(255, 0, 128) gives -30, wrapped here to 330.
    hsv.hue = ((hue % 360) + 360) % 360;
    return hsv;
}

COLORREF ColorOfHsv(const HsvColor& hsv)
{
    const double s = std::clamp(hsv.sat, 0, 100) / 100.0, v = std::clamp(hsv.val, 0, 100) / 100.0;
    const double h = (((hsv.hue % 360) + 360) % 360) / 60.0;
    // Hue 210 at full saturation and value gives h 3.5, so sector 3 and f 0.5: RGB(0, 128, 255).
    const int sector = static_cast<int>(h);
    const double f = h - sector;
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r = v, g = t, b = p;
    switch (sector) {
    case 1:
        r = q, g = v, b = p;
        break;
    case 2:
        r = p, g = v, b = t;
        break;
    case 3:
        r = p, g = q, b = v;
        break;
    case 4:
        r = t, g = p, b = v;
        break;
    case 5:
        r = v, g = p, b = q;
        break;
    default:
        break;
    }
    auto byte = [](double c) { return static_cast<BYTE>(std::lround(c * 255)); };
    return RGB(byte(r), byte(g), byte(b));
}
