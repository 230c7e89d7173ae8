/*
 * Recognises and writes the 32-bit alpha header at fixed byte offsets, so neither structure layout
 * nor alignment matters. A header written with positive width and height passes the check.
 */
#include "platform/framework/alpha_dib_header.h"

#include <algorithm>
#include <cstdint>

bool IsAlphaDibHeader(const BYTE* header, std::size_t length)
{
    if (!header || length < 4)
        return false;
    const DWORD size = LoadLe32(header);
    // From here at least 108 bytes are present, which covers the reads below up to offset 55.
    if ((size != kV4HeaderSize && size != kV5HeaderSize) || length < size)
        return false;
    // Read as signed, so that a top-down bitmap's negative height is refused.
    const auto width = static_cast<std::int32_t>(LoadLe32(header + 4));
    const auto height = static_cast<std::int32_t>(LoadLe32(header + 8));
    // Two 16-bit fields in one read: 1 plane in the low half, 32 bits per pixel in the high.
    return width > 0 && height > 0 && LoadLe32(header + 12) == (1u | 32u << 16) &&
           LoadLe32(header + 16) == BI_BITFIELDS && LoadLe32(header + 40) == 0x00FF0000 &&
           LoadLe32(header + 44) == 0x0000FF00 && LoadLe32(header + 48) == 0x000000FF &&
           LoadLe32(header + 52) == 0xFF000000;
}

void WriteAlphaDibHeader(BYTE* h, LONG width, LONG height, LONG xPelsPerMeter, LONG yPelsPerMeter,
                         DWORD rowBytes)
{
    // Fields not stored below stay 0, the colour table's count among them.
    std::fill(h, h + kV5HeaderSize, BYTE{0});
    StoreLe32(h, kV5HeaderSize);
    StoreLe32(h + 4, static_cast<DWORD>(width));
    StoreLe32(h + 8, static_cast<DWORD>(height));
    StoreLe32(h + 12, 1u | 32u << 16);
    StoreLe32(h + 16, BI_BITFIELDS);
    StoreLe32(h + 20, rowBytes);
    StoreLe32(h + 24, static_cast<DWORD>(xPelsPerMeter));
    StoreLe32(h + 28, static_cast<DWORD>(yPelsPerMeter));
    StoreLe32(h + 40, 0x00FF0000);
    StoreLe32(h + 44, 0x0000FF00);
    StoreLe32(h + 48, 0x000000FF);
    StoreLe32(h + 52, 0xFF000000);
    StoreLe32(h + 56, 0x73524742); // 'sRGB'
    StoreLe32(h + 108, 4);         // LCS_GM_IMAGES
}
