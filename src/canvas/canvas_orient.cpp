// Orientations that exchange rows and columns fill a new bitmap; the others are
// mirrorings in place. With the stored picture W x H and the upright one (x, y) from
// its top left:
//   5  (x, y) = stored (y, x)                6  (x, y) = stored (y, H - 1 - x)
//   7  (x, y) = stored (W - 1 - y, H - 1 - x)  8  (x, y) = stored (W - 1 - y, x)
// A quarter turn clockwise is orientation 6, anticlockwise 8.
#include <algorithm>
#include <cstring>
#include <utility>

#include "canvas/dib_section_lite_ex.h"
#include "canvas/pixel_format.h"

namespace {

// Pixels are moved in square tiles so that both pictures are walked in cache-sized pieces.
constexpr int kTile = 64;

// The orientations 5 to 8 of `source` into a new bitmap in `fresh`.
bool ExchangeInto(const CDIBSectionLite& source, CDIBSectionLite& fresh, int orientation)
{
    const int width = source.Width(), height = source.Height(), bitCount = source.BitCount();
    DIBINFO info = source.m_info;
    info.bmiHeader.biWidth = height;
    info.bmiHeader.biHeight = width;
    info.bmiHeader.biSizeImage = 0;
    std::swap(info.bmiHeader.biXPelsPerMeter, info.bmiHeader.biYPelsPerMeter);
    if (!fresh.CreateFromInfo(&info, nullptr))
        return false;
    fresh.ReplaceColorTable(source.m_nColorCount, source.m_info.bmiColors);
    fresh.BuildPalette();
    fresh.m_bAlpha = source.m_bAlpha;

    const std::size_t stride = source.Stride(), freshStride = fresh.Stride();
    const std::size_t bytes = bitCount >= 8 ? std::size_t(bitCount / 8) : 0;
    const bool fromRight = orientation == 7 || orientation == 8;
    const bool fromBottom = orientation == 6 || orientation == 7;
    // Rows are stored bottom-up; these take rows counted from the top.
    auto sourceRow = [&](int y) { return source.m_pBits + stride * std::size_t(height - 1 - y); };
    auto targetRow = [&](int y) { return fresh.m_pBits + freshStride * std::size_t(width - 1 - y); };

    for (int y0 = 0; y0 < width; y0 += kTile) {
        for (int x0 = 0; x0 < height; x0 += kTile) {
            for (int y = y0; y < std::min(y0 + kTile, width); ++y) {
                BYTE* out = targetRow(y);
                const int sx = fromRight ? width - 1 - y : y;
                for (int x = x0; x < std::min(x0 + kTile, height); ++x) {
                    const BYTE* in = sourceRow(fromBottom ? height - 1 - x : x);
                    if (bytes)
                        std::memcpy(out + bytes * std::size_t(x), in + bytes * std::size_t(sx), bytes);
                    else
                        StoreIndex(out, x, bitCount, LoadIndex(in, sx, bitCount));
                }
            }
        }
    }
    return true;
}

} // namespace

bool CDIBSectionLiteEx::Orient(int orientation)
{
    if (IsEmpty() || orientation < 2 || orientation > 8)
        return true;
    if (orientation <= 4) {
        if (orientation != 4)
            Flip(true);
        if (orientation != 2)
            Flip(false);
        return true;
    }
    CDIBSectionLite fresh;
    if (!ExchangeInto(*this, fresh, orientation))
        return false;
    TakeOver(fresh);
    return true;
}

bool CDIBSectionLiteEx::TurnInto(CDIBSectionLite& target, int quarters) const
{
    if (&target == this)
        return false;
    quarters = ((quarters % 4) + 4) % 4;
    bool made = false;
    if (!IsEmpty()) {
        if (quarters == 0)
            made = target.CopyFrom(*this);
        else if (quarters == 2)
            made = MirrorInto(target, true, true);
        else
            made = ExchangeInto(*this, target, quarters == 1 ? 6 : 8);
    }
    if (!made)
        target.Reset();
    return made;
}
