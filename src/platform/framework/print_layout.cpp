/*
 * Converts a picture's pixel size to device pixels through its resolution, shrinks it if the page
 * is smaller, and centres it.
 */
#include "platform/framework/print_layout.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kScreenDpi = 96.0;
constexpr double kMetresPerInch = 0.0254;
} // namespace

CRect PicturePlaceOnPage(CSize picture, CSize pelsPerMeter, const CRect& page, CSize deviceDpi)
{
    if (picture.cx <= 0 || picture.cy <= 0 || page.Width() <= 0 || page.Height() <= 0 || deviceDpi.cx <= 0 ||
        deviceDpi.cy <= 0)
        return CRect();
    auto dpi = [](LONG perMetre) { return perMetre > 0 ? perMetre * kMetresPerInch : kScreenDpi; };
    // The picture's own size on paper, in device pixels.
    double w = picture.cx / dpi(pelsPerMeter.cx) * deviceDpi.cx;
    double h = picture.cy / dpi(pelsPerMeter.cy) * deviceDpi.cy;
    // 960 x 480 pixels without a resolution at 600 dpi make 6000 x 3000 dots; a page of 4800 x
    // 6000 gives fit 0.8, so 4800 x 2400.
    const double fit = std::min(page.Width() / w, page.Height() / h);
    if (fit < 1.0) {
        w *= fit;
        h *= fit;
    }
    // Rounding must not push a side past the page, and a very thin picture still gets one dot.
    const LONG cw = std::clamp<LONG>(std::lround(w), 1, page.Width());
    const LONG ch = std::clamp<LONG>(std::lround(h), 1, page.Height());
    const LONG left = page.left + (page.Width() - cw) / 2;
    const LONG top = page.top + (page.Height() - ch) / 2;
    return CRect(left, top, left + cw, top + ch);
}
