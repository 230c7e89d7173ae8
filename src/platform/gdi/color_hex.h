// Colours as text: "#RRGGBB", as the colour buttons' tips, the runner's state line, the
// settings file and Edit Colours write them.
#pragma once

#include <string>

#include "platform/gdi/win_types.h"

std::string ColorHex(COLORREF c);
// "#RRGGBB" or "RRGGBB" with hexadecimal digits of either case, blanks around allowed;
// false for anything else.
bool ParseColorHex(const std::string& text, COLORREF& color);
