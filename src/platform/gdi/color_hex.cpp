/*
 * Turns a COLORREF into "#RRGGBB" text and back, so what ColorHex writes ParseColorHex can read.
 */
#include "platform/gdi/color_hex.h"

#include <cctype>
#include <cstdio>

bool ParseColorHex(const std::string& text, COLORREF& color)
{
    std::size_t i = 0, end = text.size();
    while (i < end && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    while (end > i && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    if (i < end && text[i] == '#')
        ++i;
    if (end - i != 6)
        return false;
    unsigned value = 0;
    for (; i < end; ++i) {
        const int c = std::tolower(static_cast<unsigned char>(text[i]));
        if (!std::isxdigit(c))
            return false;
        value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    // "#FF8000" gives 0xFF8000 here, so red 255, green 128 and blue 0. `color` is written only now
    // and keeps its old value on failure.
    color = RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    return true;
}

std::string ColorHex(COLORREF c)
{
    // Seven characters and the final zero.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return buf;
}
