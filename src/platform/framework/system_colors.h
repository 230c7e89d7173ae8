// The colours our own-drawn bars and dialogs take for faces, edges, text and focus. By
// default the classic grey look; with the desktop's high-contrast setting the window
// system hands over the desktop palette's colours before the first window is made.
#pragma once

#include "platform/gdi/win_types.h"

struct SystemColors {
    COLORREF face = RGB(0xC0, 0xC0, 0xC0);
    // A checked bar button's face.
    COLORREF checkedFace = RGB(0xE0, 0xE0, 0xE0);
    COLORREF light = RGB(0xFF, 0xFF, 0xFF);
    COLORREF shadow = RGB(0x80, 0x80, 0x80);
    COLORREF dark = RGB(0x40, 0x40, 0x40);
    // Text on a face, and a button's outermost dark edge.
    COLORREF text = RGB(0, 0, 0);
    // Fields and lists: their ground and their text.
    COLORREF window = RGB(0xFF, 0xFF, 0xFF);
    COLORREF windowText = RGB(0, 0, 0);
    // Selected text and list items.
    COLORREF highlight = RGB(0, 0, 0x80);
    COLORREF highlightText = RGB(0xFF, 0xFF, 0xFF);
    // The ring around the control or bar button that has the keyboard.
    COLORREF focus = RGB(0, 0, 0);
    // The colours came from the desktop's high-contrast setting.
    bool highContrast = false;
};

const SystemColors& SysColors();
void SetSystemColors(const SystemColors& colors);
