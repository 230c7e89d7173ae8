/*
 * Shows a picture with transparency by mixing each visible pixel with a checkerboard colour in a
 * temporary 32-bit bitmap, which is then drawn in one go. Only the overlap of the area and the
 * zoomed picture is built, so the work follows the visible part and not the zoom.
 */
#include "canvas/checker_board.h"

#include <algorithm>
#include <cstdint>

namespace {

// Weighted mean of the two channels, rounded to nearest by the 127: transparency 0 gives color,
// 255 gives board, and 200 over 100 at 128 gives 38327 / 255 = 150.
BYTE Over(int color, int board, int transparency)
{
    return static_cast<BYTE>((color * (255 - transparency) + board * transparency + 127) / 255);
}

} // namespace

bool DrawOverChecker(const CDIBSectionLite& picture, CDC* target, int x0, int y0, int zoom, const RECT& area)
{
    if (picture.IsEmpty() || !picture.HasAlpha() || !target || zoom < 1)
        return false;
    // 64 bits, since width times zoom can pass the int range.
    const std::int64_t right = x0 + static_cast<std::int64_t>(picture.Width()) * zoom;
    const std::int64_t bottom = y0 + static_cast<std::int64_t>(picture.Height()) * zoom;
    const int left = std::max<int>(area.left, x0), top = std::max<int>(area.top, y0);
    const int w = static_cast<int>(std::min<std::int64_t>(area.right, right) - left);
    const int h = static_cast<int>(std::min<std::int64_t>(area.bottom, bottom) - top);
    if (w <= 0 || h <= 0)
        return true;
    BITMAPINFOHEADER info = PlainBitmapHeader(w, h, 32);
    CDIBSectionLite shown;
    if (!shown.CreateFromInfo(&info, nullptr, nullptr))
        return false;
    const std::size_t stride = picture.Stride();
    for (int y = 0; y < h; ++y) {
        const int wy = top + y - y0;
        const BYTE* in =
            picture.m_pBits + stride * static_cast<std::size_t>(picture.Height() - 1 - wy / zoom);
        BYTE* out = shown.m_pBits + shown.Stride() * static_cast<std::size_t>(h - 1 - y);
        for (int x = 0; x < w; ++x) {
            // Not negative, because left is at least x0, so the divisions below round down.
            const int wx = left + x - x0;
            const BYTE* p = in + 4 * static_cast<std::size_t>(wx / zoom);
            const COLORREF board =
                ((wx / kCheckerSize + wy / kCheckerSize) & 1) ? kCheckerDark : kCheckerLight;
            out[4 * x] = Over(p[0], GetBValue(board), p[3]);
            out[4 * x + 1] = Over(p[1], GetGValue(board), p[3]);
            out[4 * x + 2] = Over(p[2], GetRValue(board), p[3]);
            out[4 * x + 3] = 0;
        }
    }
    return shown.DrawAt(target, left, top);
}
