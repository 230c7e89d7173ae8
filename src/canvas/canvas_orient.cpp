// Orientations that exchange rows and columns fill a new bitmap; the others are
// mirrorings in place. With the stored picture W x H and the upright one (x, y) from
// its top left:
//   5  (x, y) = stored (y, x)                6  (x, y) = stored (y, H - 1 - x)
//   7  (x, y) = stored (W - 1 - y, H - 1 - x)  8  (x, y) = stored (W - 1 - y, x)
// A quarter turn clockwise is orientation 6, anticlockwise 8.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "canvas/core_bands.h"
#include "canvas/dib_section_lite_ex.h"
#include "canvas/pixel_format.h"

namespace {

// Pixels are moved in square tiles so that both pictures are walked in pieces the
// cache holds; at 24 bits 256 x 256 pixels (192 KB each side, in a core's second-level
// cache) turned 100 Mpixel in half the time 64 x 64 took.
constexpr int kTile = 256;

// New pixels x0..x1-1 of the row at `out`, from column `sx` of old rows: `in` is the
// first of them, each next one `step` bytes on. `lastColumn` and `lastPixel` say the
// old pixel ends its row and the run ends the new row: there a wider word would reach
// past the row, into memory another band may be writing or past the picture's end.
template <std::size_t Bytes>
void MoveColumn(BYTE* out, int x0, int x1, const BYTE* in, std::ptrdiff_t step, bool lastColumn,
                bool lastPixel)
{
    out += Bytes * static_cast<std::size_t>(x0);
    const int n = x1 - x0;
    int i = 0;
    if constexpr (Bytes == 3) {
        // Three-byte pixels move as four-byte words, each one's extra byte written over
        // by the next pixel.
        if (!lastColumn) {
            for (const int wide = lastPixel ? n - 1 : n; i < wide; ++i) {
                std::uint32_t word;
                std::memcpy(&word, in + i * step, 4);
                std::memcpy(out + 3 * static_cast<std::size_t>(i), &word, 4);
            }
        }
    }
    for (; i < n; ++i)
        std::memcpy(out + Bytes * static_cast<std::size_t>(i), in + i * step, Bytes);
}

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
    const bool fromRight = orientation == 7 || orientation == 8;
    const bool fromBottom = orientation == 6 || orientation == 7;
    const BYTE* sourceBits = source.m_pBits;
    BYTE* freshBits = fresh.m_pBits;
    // Rows are stored bottom-up; these take rows counted from the top.
    auto sourceRow = [=](int y) { return sourceBits + stride * std::size_t(height - 1 - y); };
    auto targetRow = [=](int y) { return freshBits + freshStride * std::size_t(width - 1 - y); };

    // New row y is old column y (or W - 1 - y): each band makes its own new rows.
    RunInBands(width, 2 * source.RowBytes(), [&](int first, int end) {
        for (int y0 = first; y0 < end; y0 += kTile) {
            const int y1 = std::min(y0 + kTile, end);
            for (int x0 = 0; x0 < height; x0 += kTile) {
                const int x1 = std::min(x0 + kTile, height);
                for (int y = y0; y < y1; ++y) {
                    BYTE* out = targetRow(y);
                    const int sx = fromRight ? width - 1 - y : y;
                    const BYTE* in = sourceRow(fromBottom ? height - 1 - x0 : x0);
                    const std::ptrdiff_t step = fromBottom ? static_cast<std::ptrdiff_t>(stride)
                                                           : -static_cast<std::ptrdiff_t>(stride);
                    const bool lastColumn = sx == width - 1, lastPixel = x1 == height;
                    switch (bitCount) {
                    case 8:
                        MoveColumn<1>(out, x0, x1, in + sx, step, lastColumn, lastPixel);
                        break;
                    case 16:
                        MoveColumn<2>(out, x0, x1, in + 2 * std::size_t(sx), step, lastColumn, lastPixel);
                        break;
                    case 24:
                        MoveColumn<3>(out, x0, x1, in + 3 * std::size_t(sx), step, lastColumn, lastPixel);
                        break;
                    case 32:
                        MoveColumn<4>(out, x0, x1, in + 4 * std::size_t(sx), step, lastColumn, lastPixel);
                        break;
                    default:
                        for (int x = x0; x < x1; ++x)
                            StoreIndex(out, x, bitCount,
                                       LoadIndex(sourceRow(fromBottom ? height - 1 - x : x), sx, bitCount));
                        break;
                    }
                }
            }
        }
    });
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
