/*
 * Settles the bitmap's format once in the constructor, then turns one stored row per Convert call
 * into blue, green, red bytes. Depths up to 8 bits go through the colour table, while 16 bits, and
 * 32 bits with masks, go through three channels scaled to 0..255. Convert changes no member, so
 * rows can be converted in any order.
 */
#include "document/bgr_row.h"

#include <bit>
#include <cstring>

BgrRowConverter::BgrRowConverter(const BITMAPINFOHEADER& header, const RGBQUAD* colors, int colorCount)
    : m_width(header.biWidth), m_bitCount(header.biBitCount),
      m_bitFields(header.biCompression == BI_BITFIELDS)
{
    if (m_bitCount <= 8 && colors) {
        // The table has 256 slots, so the count is held to 0..256; slots left unfilled stay zero
        // and come out black.
        int count = colorCount < 0 ? 0 : (colorCount > 256 ? 256 : colorCount);
        std::memcpy(m_table, colors, sizeof(RGBQUAD) * static_cast<std::size_t>(count));
    }
    if (m_bitFields && colors && colorCount >= 3) {
        DWORD masks[3];
        std::memcpy(masks, colors, sizeof masks);
        m_red = MakeChannel(masks[0]);
        m_green = MakeChannel(masks[1]);
        m_blue = MakeChannel(masks[2]);
    } else if (m_bitCount == 16) {
        m_red = MakeChannel(0x7C00);
        m_green = MakeChannel(0x03E0);
        m_blue = MakeChannel(0x001F);
    } else {
        m_red = MakeChannel(0x00FF0000);
        m_green = MakeChannel(0x0000FF00);
        m_blue = MakeChannel(0x000000FF);
    }
}

BgrRowConverter::Channel BgrRowConverter::MakeChannel(DWORD mask)
{
    Channel channel;
    // A zero mask has no lowest set bit to shift down to; max stays 0, for which Scale returns 0.
    if (mask == 0)
        return channel;
    channel.mask = mask;
    channel.shift = std::countr_zero(mask);
    channel.max = mask >> channel.shift;
    return channel;
}

BYTE BgrRowConverter::Scale(const Channel& channel, DWORD pixel)
{
    if (channel.max == 0)
        return 0;
    std::uint64_t value = (pixel & channel.mask) >> channel.shift;
    // Adding half of max rounds to nearest: mask 0x7C00 has max 31, so a value of 16 gives 4095 /
    // 31 = 132. The 64-bit value keeps the product from wrapping under wide masks.
    return static_cast<BYTE>((value * 255 + channel.max / 2) / channel.max);
}

void BgrRowConverter::Convert(const BYTE* row, BYTE* out) const
{
    switch (m_bitCount) {
    case 1:
    case 2:
    case 4:
    case 8:
        ConvertIndexed(row, out);
        break;
    case 16:
    case 32:
        ConvertMasked(row, out);
        break;
    case 24:
        std::memcpy(out, row, static_cast<std::size_t>(m_width) * 3);
        break;
    default:
        std::memset(out, 0, static_cast<std::size_t>(m_width) * 3);
        break;
    }
}

void BgrRowConverter::ConvertIndexed(const BYTE* row, BYTE* out) const
{
    const int perByte = 8 / m_bitCount;
    const int mask = (1 << m_bitCount) - 1;
    for (int x = 0; x < m_width; ++x) {
        // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by
        // 0.
        int shift = (perByte - 1 - x % perByte) * m_bitCount;
        const RGBQUAD& entry = m_table[(row[x / perByte] >> shift) & mask];
        *out++ = entry.rgbBlue;
        *out++ = entry.rgbGreen;
        *out++ = entry.rgbRed;
    }
}

void BgrRowConverter::ConvertMasked(const BYTE* row, BYTE* out) const
{
    const bool wide = m_bitCount == 32;
    if (wide && !m_bitFields) {
        // B, G, R and an unused byte: no arithmetic needed.
        for (int x = 0; x < m_width; ++x, row += 4) {
            *out++ = row[0];
            *out++ = row[1];
            *out++ = row[2];
        }
        return;
    }
    for (int x = 0; x < m_width; ++x) {
        DWORD pixel;
        if (wide) {
            pixel = DWORD(row[0]) | DWORD(row[1]) << 8 | DWORD(row[2]) << 16 | DWORD(row[3]) << 24;
            row += 4;
        } else {
            pixel = DWORD(row[0]) | DWORD(row[1]) << 8;
            row += 2;
        }
        *out++ = Scale(m_blue, pixel);
        *out++ = Scale(m_green, pixel);
        *out++ = Scale(m_red, pixel);
    }
}
