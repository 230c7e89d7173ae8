// The 28 fixed colours of the colour palette, in slot order (slot = colour command id - ID_COLOR_FIRST).
#pragma once

#include <string>

#include "platform/gdi/win_types.h"

inline constexpr int kPaletteColorCount = 28;

extern const COLORREF g_crPalette[kPaletteColorCount];

// "#RRGGBB": how the colour buttons' tips and the runner's state line name a colour.
std::string ColorHex(COLORREF c);
