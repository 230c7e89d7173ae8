// The 28 colours of the colour palette, in slot order (slot = colour command id - ID_COLOR_FIRST):
// the buttons start with the defaults, and Edit Colours changes them.
#pragma once

#include <array>
#include <string>

#include "platform/gdi/win_types.h"

inline constexpr int kPaletteColorCount = 28;

extern const std::array<COLORREF, kPaletteColorCount> g_crDefaultPalette;
extern std::array<COLORREF, kPaletteColorCount> g_crPalette;
// Every button back to its default colour.
void ResetPaletteColors();

// "#RRGGBB": how the colour buttons' tips and the runner's state line name a colour.
std::string ColorHex(COLORREF c);
// "#RRGGBB" or "RRGGBB" with hexadecimal digits of either case, blanks around allowed;
// false for anything else.
bool ParseColorHex(const std::string& text, COLORREF& color);
