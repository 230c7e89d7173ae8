// The one header form in which a packed DIB or bitmap file carries alpha: a
// BITMAPV4HEADER or BITMAPV5HEADER of 32 bits whose masks put 8-bit red, green, blue
// and alpha at their usual places, rows bottom-up, no colour table after it.
#pragma once

#include <cstddef>

#include "platform/gdi/win_types.h"

// Little-endian 32-bit fields of headers.
inline DWORD LoadLe32(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
           static_cast<DWORD>(p[3]) << 24;
}

inline void StoreLe32(BYTE* p, DWORD v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
    p[3] = static_cast<BYTE>(v >> 24);
}

constexpr DWORD kV4HeaderSize = 108;
constexpr DWORD kV5HeaderSize = 124;

// Whether `header` (`length` bytes, at least its size field) is such a header of
// positive width and height.
bool IsAlphaDibHeader(const BYTE* header, std::size_t length);

// Writes such a V5 header (kV5HeaderSize bytes) for rows of `rowBytes` bytes.
void WriteAlphaDibHeader(BYTE* out, LONG width, LONG height, LONG xPelsPerMeter, LONG yPelsPerMeter,
                         DWORD rowBytes);
