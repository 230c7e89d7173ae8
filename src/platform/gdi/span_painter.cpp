/*
 * Writes runs of one colour into a DIB section, either storing a raw value or flipping bits. The
 * constructor reduces the colour and mix mode to m_xor and m_value, so the painting loops need to
 * know nothing else. Fill handles whole-byte depths directly and leaves other depths to Plot. The
 * painter holds a reference to the section, which must outlive it, and does no clipping.
 */
#include "platform/gdi/span_painter.h"

#include <cstring>

#include "platform/gdi/dc.h"

SpanPainter::SpanPainter(DibSection& dib, COLORREF color, int rop2) : m_dib(dib), m_bits(dib.BitCount())
{
    PixelFormat format(dib);
    // COLORREF keeps red in its low byte, whereas XRGB keeps blue there, hence the swap. The mask
    // drops the top byte.
    std::uint32_t raw = format.XrgbToRaw(SwapRedBlue(color & 0x00FFFFFF));
    std::uint32_t mask = format.ColorMask();
    // Every supported mode is "store" or "flip some bits", which is what makes
    // R2_NOTXORPEN undo itself: ~(s ^ d) = d ^ ~s on the colour bits.
    switch (rop2) {
    case R2_NOTXORPEN:
        m_xor = true;
        // With mask 0xFF, raw 0x0F and destination 0x33, the value is 0xF0 and the result 0xC3,
        // which equals ~(0x0F ^ 0x33). A second pass restores 0x33.
        m_value = ~raw & mask;
        break;
    case R2_XORPEN:
        m_xor = true;
        m_value = raw & mask;
        break;
    case R2_NOT:
        m_xor = true;
        // Inverts every colour bit, so the colour passed in has no effect.
        m_value = mask;
        break;
    default:
        m_xor = false;
        m_value = raw;
        break;
    }
}

void SpanPainter::Plot(int x, int y) const
{
    BYTE* row = m_dib.Row(y);
    std::uint32_t v = m_value;
    if (m_xor)
        v ^= PixelFormat::ReadRaw(row, m_bits, x);
    PixelFormat::WriteRaw(row, m_bits, x, v);
}

void SpanPainter::Fill(int y, int x0, int x1) const
{
    // A reversed run must stop here, or its negative length would become a huge unsigned count.
    if (x1 <= x0)
        return;
    BYTE* row = m_dib.Row(y);
    const std::size_t n = static_cast<std::size_t>(x1 - x0);
    switch (m_bits) {
    case 8: {
        BYTE* p = row + x0;
        if (!m_xor) {
            std::memset(p, static_cast<int>(m_value & 0xFF), n);
        } else {
            for (std::size_t i = 0; i < n; ++i)
                p[i] ^= static_cast<BYTE>(m_value);
        }
        return;
    }
    case 16: {
        BYTE* p = row + 2 * static_cast<std::size_t>(x0);
        for (std::size_t i = 0; i < n; ++i, p += 2) {
            std::uint16_t w;
            // Copying through memcpy avoids aliasing and alignment trouble with the byte row.
            std::memcpy(&w, p, 2);
            w = static_cast<std::uint16_t>(m_xor ? w ^ m_value : m_value);
            std::memcpy(p, &w, 2);
        }
        return;
    }
    case 24: {
        BYTE* p = row + 3 * static_cast<std::size_t>(x0);
        // The raw value lies in memory low byte first, so it is split once before the loop.
        const BYTE b0 = static_cast<BYTE>(m_value), b1 = static_cast<BYTE>(m_value >> 8),
                   b2 = static_cast<BYTE>(m_value >> 16);
        if (!m_xor) {
            for (std::size_t i = 0; i < n; ++i, p += 3) {
                p[0] = b0;
                p[1] = b1;
                p[2] = b2;
            }
        } else {
            for (std::size_t i = 0; i < n; ++i, p += 3) {
                p[0] ^= b0;
                p[1] ^= b1;
                p[2] ^= b2;
            }
        }
        return;
    }
    case 32: {
        BYTE* p = row + 4 * static_cast<std::size_t>(x0);
        for (std::size_t i = 0; i < n; ++i, p += 4) {
            std::uint32_t w;
            std::memcpy(&w, p, 4);
            w = m_xor ? w ^ m_value : m_value;
            std::memcpy(p, &w, 4);
        }
        return;
    }
    default:
        // Pixels of other depths may share a byte, so each goes through ReadRaw and WriteRaw.
        for (int x = x0; x < x1; ++x)
            Plot(x, y);
        return;
    }
}
