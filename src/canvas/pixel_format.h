// How colour values map to the bits of a pixel at each canvas depth: palette
// indexes packed into bytes, and channel masks for 16 and 32 bits.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "canvas/dib_section_lite.h"

// One colour channel of a masked pixel. Narrow channels widen to 8 bits by
// repeating their bits, wide ones keep their top 8 bits; either way a colour
// written and read back through Encode and Decode is what the channel can hold.
struct ChannelMask {
    DWORD mask = 0;
    int shift = 0;
    int bits = 0;

    static ChannelMask From(DWORD m)
    {
        ChannelMask c;
        c.mask = m;
        if (m != 0) {
            c.shift = std::countr_zero(m);
            c.bits = std::popcount(m);
        }
        return c;
    }

    int Decode(DWORD pixel) const
    {
        if (bits == 0)
            return 0;
        const DWORD v = (pixel & mask) >> shift;
        if (bits >= 8)
            return static_cast<int>((v >> (bits - 8)) & 0xFF);
        DWORD out = 0;
        for (int pos = 8 - bits; pos > -bits; pos -= bits)
            out |= pos >= 0 ? v << pos : v >> -pos;
        return static_cast<int>(out & 0xFF);
    }

    DWORD Encode(int value) const
    {
        if (bits == 0)
            return 0;
        const std::uint64_t v = static_cast<std::uint64_t>(value & 0xFF);
        // Wide channels scale, so 255 becomes all ones as the raster layer has it.
        const std::uint64_t field = bits <= 8 ? v >> (8 - bits) : v * ((std::uint64_t{1} << bits) - 1) / 255;
        return static_cast<DWORD>(field << shift) & mask;
    }
};

// Red, green and blue masks of a 16- or 32-bit canvas, and the bits a write keeps.
struct MaskLayout {
    ChannelMask red, green, blue;
    DWORD preserve = 0;

    static MaskLayout Of(const CDIBSectionLite& canvas);

    COLORREF Decode(DWORD pixel) const
    {
        return RGB(red.Decode(pixel), green.Decode(pixel), blue.Decode(pixel));
    }

    // The pixel after writing `color` over `pixel`. A channel that already reads as
    // the wanted value keeps its bits, so writing back a read value changes nothing
    // even for channels wider than 8 bits.
    DWORD Encode(DWORD pixel, COLORREF color) const
    {
        DWORD out = pixel & preserve;
        out |= Channel(red, pixel, GetRValue(color));
        out |= Channel(green, pixel, GetGValue(color));
        out |= Channel(blue, pixel, GetBValue(color));
        return out;
    }

private:
    static DWORD Channel(const ChannelMask& c, DWORD pixel, int value)
    {
        return c.Decode(pixel) == value ? pixel & c.mask : c.Encode(value);
    }
};

inline DWORD LoadPixel16(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8;
}
inline void StorePixel16(BYTE* p, DWORD v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}
inline DWORD LoadPixel32(const BYTE* p)
{
    DWORD v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void StorePixel32(BYTE* p, DWORD v)
{
    std::memcpy(p, &v, 4);
}

// Palette index of pixel x in a row of 1, 2, 4 or 8 bits per pixel; the leftmost
// pixel sits in the most significant bits of its byte.
inline int LoadIndex(const BYTE* row, int x, int bitCount)
{
    if (bitCount == 8)
        return row[x];
    const int perByte = 8 / bitCount;
    const int shift = 8 - bitCount * (x % perByte + 1);
    return (row[x / perByte] >> shift) & ((1 << bitCount) - 1);
}

inline void StoreIndex(BYTE* row, int x, int bitCount, int index)
{
    if (bitCount == 8) {
        row[x] = static_cast<BYTE>(index);
        return;
    }
    const int perByte = 8 / bitCount;
    const int shift = 8 - bitCount * (x % perByte + 1);
    const int field = ((1 << bitCount) - 1) << shift;
    BYTE& b = row[x / perByte];
    b = static_cast<BYTE>((b & ~field) | ((index << shift) & field));
}

// The entry of `table` the raster layer stores for `color`: the nearest by squared
// distance, the first of equals.
int NearestColorIndex(const RGBQUAD* table, int count, COLORREF color);

// The colour table the section was created with (the one SetPixel matches against).
inline const RGBQUAD* SectionColors(const CDIBSectionLite& canvas)
{
    return canvas.m_hDib ? canvas.m_hDib->colors : canvas.m_info.bmiColors;
}
inline int SectionColorCount(const CDIBSectionLite& canvas)
{
    return canvas.m_hDib ? canvas.m_hDib->colorCount : canvas.m_nColorCount;
}
