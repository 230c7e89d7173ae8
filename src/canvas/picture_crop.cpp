/*
 * Finds the part of a picture inside its plain border, and cuts a rectangle out of a picture into
 * another canvas. AutocropRect reads pixels through PixelKey and narrows the picture from the top,
 * bottom, left and right in that order, the later scans relying on what the earlier ones found.
 * CropInto takes a rectangle from any source and copies it in bands of rows, each band writing its
 * own target rows.
 */
#include "canvas/picture_crop.h"
#include "canvas/core_bands.h"

#include <cstring>

#include "canvas/core_bands.h"
#include "canvas/create_like.h"
#include "canvas/pixel_format.h"

namespace {

// A pixel's value to compare: its colour for a paletted picture (two entries may hold
// the same one), else its stored bits, which include transparency.
class PixelKey {
public:
    // Keeps a reference, so the picture must outlive the key.
    explicit PixelKey(const CDIBSectionLiteEx& picture)
        : m_picture(picture), m_bits(picture.BitCount()), m_stride(picture.Stride())
    {
    }
    DWORD At(int x, int y) const
    {
        // Rows are stored bottom up: with a height of 4, y = 0 is stored row 3. Neither coordinate
        // is checked here.
        const BYTE* row = m_picture.m_pBits + m_stride * static_cast<std::size_t>(m_picture.Height() - 1 - y);
        switch (m_bits) {
        case 16:
            return LoadPixel16(row + 2 * static_cast<std::size_t>(x));
        case 24: {
            const BYTE* p = row + 3 * static_cast<std::size_t>(x);
            return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16;
        }
        case 32:
            return LoadPixel32(row + 4 * static_cast<std::size_t>(x));
        default:
            return RgbQuadToColor(m_picture.m_info.bmiColors[LoadIndex(row, x, m_bits) & 0xFF]);
        }
    }

private:
    const CDIBSectionLiteEx& m_picture;
    int m_bits;
    std::size_t m_stride;
};

} // namespace

RECT AutocropRect(const CDIBSectionLiteEx& picture)
{
    if (picture.IsEmpty())
        return RECT{};
    const PixelKey key(picture);
    // The top left pixel alone decides what counts as border.
    const DWORD border = key.At(0, 0);
    const int width = picture.Width(), height = picture.Height();
    auto rowPlain = [&](int y) {
        for (int x = 0; x < width; ++x)
            if (key.At(x, y) != border)
                return false;
        return true;
    };
    int top = 0;
    while (top < height && rowPlain(top))
        ++top;
    if (top == height)
        return RECT{};
    int bottom = height;
    // Needs no lower bound, because row `top` is known to hold another value and stops the loop.
    while (rowPlain(bottom - 1))
        --bottom;
    // The rows outside top..bottom are already known to be plain. A single differing pixel at (3,
    // 2) ends as {3, 2, 4, 3}.
    auto columnPlain = [&](int x) {
        for (int y = top; y < bottom; ++y)
            if (key.At(x, y) != border)
                return false;
        return true;
    };
    int left = 0;
    while (columnPlain(left))
        ++left;
    int right = width;
    while (columnPlain(right - 1))
        --right;
    return RECT{left, top, right, bottom};
}

bool CropInto(const CDIBSectionLite& picture, CDIBSectionLite& target, const RECT& rect)
{
    target.Reset();
    if (&target == &picture || picture.IsEmpty() || rect.left < 0 || rect.top < 0 ||
        rect.right > picture.Width() || rect.bottom > picture.Height() || rect.left >= rect.right ||
        rect.top >= rect.bottom)
        return false;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top, bits = picture.BitCount();
    if (!CreateLike(target, picture, width, height))
        return false;
    RunInBands(height, 2 * target.RowBytes(), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const BYTE* in = picture.m_pBits + picture.Stride() * static_cast<std::size_t>(
                                                                      picture.Height() - 1 - (rect.top + y));
            BYTE* out = target.m_pBits + target.Stride() * static_cast<std::size_t>(height - 1 - y);
            if (bits >= 8) {
                const std::size_t bytes = static_cast<std::size_t>(bits / 8);
                std::memcpy(out, in + bytes * static_cast<std::size_t>(rect.left),
                            bytes * static_cast<std::size_t>(width));
            } else {
                // Narrow pixels share bytes and the cut may start inside one: at 4 bits with left
                // = 3, the low half of byte 1 goes to the high half of byte 0.
                for (int x = 0; x < width; ++x)
                    StoreIndex(out, x, bits, LoadIndex(in, rect.left + x, bits));
            }
        }
    });
    return true;
}
