/*
 * Reads and changes the fourth byte of 32-bit pixels, which holds transparency: 0 is opaque, 255
 * fully transparent. Rows are counted from the top, and RowOf finds their place in the bottom-up
 * pixel memory. Pictures without alpha are turned away before a fourth byte is touched.
 */
#include "canvas/transparency.h"

#include <algorithm>

#include "canvas/depth_copy.h"

namespace {

BYTE* RowOf(const CDIBSectionLite& picture, int y)
{
    return picture.m_pBits + picture.Stride() * static_cast<std::size_t>(picture.Height() - 1 - y);
}

} // namespace

bool HasTransparentPixels(const CDIBSectionLite& picture)
{
    if (picture.IsEmpty() || !picture.HasAlpha())
        return false;
    for (int y = 0; y < picture.Height(); ++y) {
        const BYTE* row = RowOf(picture, y);
        for (int x = 0; x < picture.Width(); ++x)
            if (row[4 * static_cast<std::size_t>(x) + 3] != 0)
                return true;
    }
    return false;
}

bool CompositeOverWhite(const CDIBSectionLite& picture, CDIBSectionLite& out)
{
    if (!out.CopyFrom(picture))
        return false;
    out.m_bAlpha = false;
    if (!picture.HasAlpha())
        return true;
    for (int y = 0; y < out.Height(); ++y) {
        BYTE* p = RowOf(out, y);
        for (int x = 0; x < out.Width(); ++x, p += 4) {
            const int t = p[3];
            // Adding 127 rounds the division to the nearest whole number: colour 0 with t 128
            // gives (0 + 32640 + 127) / 255 = 128.
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<BYTE>((p[c] * (255 - t) + 255 * t + 127) / 255);
            p[3] = 0;
        }
    }
    return true;
}

void ClearToTransparent(CDIBSectionLite& picture, const RECT& rect)
{
    if (picture.IsEmpty() || !picture.HasAlpha())
        return;
    // The rectangle is clipped to the picture. One lying wholly to the left or right leaves x1
    // below x0, which the max in the fill turns into an empty range.
    const int x0 = std::max<int>(rect.left, 0), x1 = std::min<int>(rect.right, picture.Width());
    const int y0 = std::max<int>(rect.top, 0), y1 = std::min<int>(rect.bottom, picture.Height());
    for (int y = y0; y < y1; ++y)
        std::fill(RowOf(picture, y) + 4 * static_cast<std::size_t>(x0),
                  RowOf(picture, y) + 4 * static_cast<std::size_t>(std::max(x0, x1)), BYTE{0xFF});
}

bool WithAlpha(const CDIBSectionLiteEx& picture, CDIBSectionLiteEx& out)
{
    return CopyAtDepth(picture, 32, true, out);
}
