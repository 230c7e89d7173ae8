// A high-contrast set of system colours unlike the classic look in every part, for
// tests that check the colours reach what is drawn.
#pragma once

#include "platform/framework/system_colors.h"

inline SystemColors YellowOnBlack()
{
    SystemColors c;
    c.highContrast = true;
    c.face = RGB(0, 0, 0);
    c.text = c.shadow = c.dark = c.light = RGB(0xFF, 0xFF, 0);
    c.window = RGB(0, 0, 0x40);
    c.windowText = RGB(0xFF, 0xFF, 0xFF);
    c.highlight = RGB(0, 0xFF, 0xFF);
    c.highlightText = RGB(0, 0, 0);
    c.focus = RGB(0, 0xFF, 0xFF);
    return c;
}
