// The 28 colours of the colour palette, in slot order (slot = colour command id - ID_COLOR_FIRST):
// the buttons start with the defaults, and Edit Colours changes them.
#pragma once

#include <array>
#include <string>

#include "platform/gdi/color_hex.h"
#include "platform/gdi/win_types.h"

inline constexpr int kPaletteColorCount = 28;

extern const std::array<COLORREF, kPaletteColorCount> g_crDefaultPalette;
extern std::array<COLORREF, kPaletteColorCount> g_crPalette;
// Every button back to its default colour.
void ResetPaletteColors();

// The English names of the palette's colours, in slot order: what a screen reader
// reads for each colour button. The one table, so that translations reach them all.
extern const char* const g_szPaletteColorNames[kPaletteColorCount];

// A default palette colour's name; any other colour (an edited button's too) is
// "Custom colour #RRGGBB".
std::string ColorName(COLORREF c);
