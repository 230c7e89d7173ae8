// Hue, saturation and value as Edit Colours shows them: hue 0 to 359 degrees,
// saturation and value 0 to 100 per cent, each rounded to the nearest whole number.
#pragma once

#include "platform/gdi/win_types.h"

struct HsvColor {
    int hue = 0;
    int sat = 0;
    int val = 0;
};

// A grey has no hue and black no saturation: those keep `before`'s, so that a field
// dragged through grey or black does not jump back to red.
HsvColor HsvOf(COLORREF color, const HsvColor& before = {});
COLORREF ColorOfHsv(const HsvColor& hsv);
