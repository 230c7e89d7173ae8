// Mirroring: picture (x, y) = old (W - 1 - x, y) horizontally and old (x, H - 1 - y)
// vertically, in place (no second copy of the picture, cannot fail) or into another
// canvas, which then holds the mirror while this one is unchanged.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "canvas/core_bands.h"
#include "canvas/dib_section_lite_ex.h"
#include "canvas/pixel_format.h"

namespace {

template <std::size_t Bytes> void ReverseUnits(BYTE* row, int width)
{
    BYTE* left = row;
    BYTE* right = row + Bytes * static_cast<std::size_t>(width - 1);
    while (left < right) {
        BYTE held[Bytes];
        std::memcpy(held, left, Bytes);
        std::memcpy(left, right, Bytes);
        std::memcpy(right, held, Bytes);
        left += Bytes;
        right -= Bytes;
    }
}

// Three-byte pixels move as overlapping four-byte words from a copy of the row;
// the last pixel, whose word would run past the row, moves on its own.
void ReverseRgb24(BYTE* row, int width, std::vector<BYTE>& scratch)
{
    const std::size_t bytes = 3 * static_cast<std::size_t>(width);
    scratch.resize(bytes + 1);
    std::memcpy(scratch.data(), row, bytes);
    const BYTE* from = scratch.data() + bytes - 3;
    for (int x = 0; x < width - 1; ++x, from -= 3) {
        std::uint32_t word;
        std::memcpy(&word, from, 4);
        std::memcpy(row + 3 * static_cast<std::size_t>(x), &word, 4);
    }
    std::memcpy(row + bytes - 3, scratch.data(), 3);
}

void ReversePacked(BYTE* row, int width, int bitCount, std::vector<BYTE>& scratch)
{
    const std::size_t used = (static_cast<std::size_t>(width) * bitCount + 7) / 8;
    scratch.assign(row, row + used);
    for (int x = 0; x < width; ++x)
        StoreIndex(row, width - 1 - x, bitCount, LoadIndex(scratch.data(), x, bitCount));
}

void ReverseRow(BYTE* row, int width, int bitCount, std::vector<BYTE>& scratch)
{
    switch (bitCount) {
    case 8:
        std::reverse(row, row + width);
        break;
    case 16:
        ReverseUnits<2>(row, width);
        break;
    case 24:
        ReverseRgb24(row, width, scratch);
        break;
    case 32:
        ReverseUnits<4>(row, width);
        break;
    default:
        ReversePacked(row, width, bitCount, scratch);
        break;
    }
}

} // namespace

bool CDIBSectionLiteEx::Flip(bool horizontal)
{
    if (IsEmpty())
        return true;
    const int width = Width(), height = Height(), bitCount = BitCount();
    const std::size_t stride = Stride();
    BYTE* bits = m_pBits;
    if (!horizontal) {
        // Each band exchanges its own pairs of rows, a cache-sized piece at a time.
        RunInBands(height / 2, RowBytes(), [&](int first, int end) {
            BYTE held[4096];
            for (int top = first; top < end; ++top) {
                BYTE* a = bits + stride * static_cast<std::size_t>(top);
                BYTE* b = bits + stride * static_cast<std::size_t>(height - 1 - top);
                for (std::size_t at = 0; at < stride; at += sizeof held) {
                    const std::size_t n = std::min(sizeof held, stride - at);
                    std::memcpy(held, a + at, n);
                    std::memcpy(a + at, b + at, n);
                    std::memcpy(b + at, held, n);
                }
            }
        });
        return true;
    }
    RunInBands(height, RowBytes(), [&](int first, int end) {
        std::vector<BYTE> scratch;
        for (int y = first; y < end; ++y)
            ReverseRow(bits + stride * static_cast<std::size_t>(y), width, bitCount, scratch);
    });
    return true;
}

bool CDIBSectionLiteEx::FlipInto(CDIBSectionLite& target, bool horizontal) const
{
    return MirrorInto(target, horizontal, !horizontal);
}

bool CDIBSectionLiteEx::MirrorInto(CDIBSectionLite& target, bool horizontal, bool vertical) const
{
    if (&target == this || !target.ShapeLike(*this))
        return false;
    const int width = Width(), height = Height(), bitCount = BitCount();
    const std::size_t stride = Stride();
    const BYTE* from = m_pBits;
    BYTE* into = target.m_pBits;
    // Each row is copied once to its place and, for a mirror, reversed there while it
    // is still in the cache; a fresh target's pages are first touched by that copy.
    RunInBands(height, 2 * RowBytes(), [&](int first, int end) {
        std::vector<BYTE> scratch;
        for (int y = first; y < end; ++y) {
            BYTE* to = into + stride * static_cast<std::size_t>(vertical ? height - 1 - y : y);
            std::memcpy(to, from + stride * static_cast<std::size_t>(y), stride);
            if (horizontal)
                ReverseRow(to, width, bitCount, scratch);
        }
    });
    return true;
}
