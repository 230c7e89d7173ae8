// How a DIB section stores its pixels: raw values at every depth, their colours as
// 0x00RRGGBB ("xrgb", the 32-bit pixel layout) and back, whole-row conversions.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi_objects.h"

// COLORREF (0x00BBGGRR) and xrgb (0x00RRGGBB) differ by swapping red and blue.
constexpr std::uint32_t SwapRedBlue(std::uint32_t c)
{
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

class PixelFormat {
public:
    explicit PixelFormat(const DibSection& dib);

    int Bits() const { return m_bits; }
    // Bits of a raw value that carry colour; the mix modes work on these only.
    std::uint32_t ColorMask() const { return m_colorMask; }
    // Same raw layout and meaning: raw values may be copied between the two.
    bool SameAs(const PixelFormat& other) const;

    std::uint32_t RawToXrgb(std::uint32_t raw) const;
    // At palette depths the nearest table entry (squared distance, lowest index on ties).
    std::uint32_t XrgbToRaw(std::uint32_t xrgb) const;

    static std::uint32_t ReadRaw(const BYTE* row, int bits, int x);
    static void WriteRaw(BYTE* row, int bits, int x, std::uint32_t raw);

    // Row x0 .. x0 + n - 1 to xrgb values, and back. `raw` skips the colour conversion.
    void DecodeRow(const BYTE* row, int x0, int n, std::uint32_t* out, bool raw) const;
    void EncodeRow(BYTE* row, int x0, int n, const std::uint32_t* in, bool raw) const;

private:
    int NearestIndex(std::uint32_t xrgb) const;

    int m_bits;
    const RGBQUAD* m_table;
    int m_tableCount;
    DWORD m_masks[3];
    int m_shift[3] = {0, 0, 0};
    int m_width[3] = {0, 0, 0};
    std::uint32_t m_colorMask;
};
