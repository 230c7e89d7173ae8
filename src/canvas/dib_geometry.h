// Size arithmetic for DIB headers. Everything here is 64-bit so that sizes read
// from outside (files, clipboard blocks, dialogs) cannot overflow before they are
// checked.
#pragma once

#include <cstdint>

#include "platform/gdi/win_types.h"

// Row stride in bytes, in signed arithmetic as a header's own fields give it.
constexpr std::int64_t DibStride(std::int64_t width, int bitCount)
{
    return (width * bitCount + 31) / 32 * 4;
}

// Stride times height; a product beyond 64 bits is held at the largest value of its
// sign, which every later size check refuses.
constexpr std::int64_t DibRowsSize(std::int64_t height, std::int64_t stride)
{
    std::int64_t product = 0;
    if (__builtin_mul_overflow(height, stride, &product))
        return (height < 0) != (stride < 0) ? INT64_MIN : INT64_MAX;
    return product;
}

// Bytes of pixel rows a header needs; 0 for a header that describes no picture.
constexpr std::int64_t DibRowBytes(const BITMAPINFOHEADER& h)
{
    if (h.biWidth <= 0 || h.biHeight <= 0)
        return 0;
    return DibRowsSize(h.biHeight, DibStride(h.biWidth, h.biBitCount));
}

constexpr bool IsCanvasDepth(int bitCount)
{
    return bitCount == 1 || bitCount == 2 || bitCount == 4 || bitCount == 8 || bitCount == 16 ||
           bitCount == 24 || bitCount == 32;
}
