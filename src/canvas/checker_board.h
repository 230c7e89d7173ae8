// A picture with transparency as the view shows it: its pixels over a light and dark
// grey checkerboard whose squares keep their size in window pixels at every zoom.
#pragma once

#include "canvas/dib_section_lite.h"

// Light and dark squares of the board, kChecker window pixels on a side.
constexpr COLORREF kCheckerLight = RGB(0xCC, 0xCC, 0xCC);
constexpr COLORREF kCheckerDark = RGB(0x99, 0x99, 0x99);
constexpr int kCheckerSize = 8;

// Draws the part of `area` (window pixels) the picture covers, each picture pixel
// `zoom` window pixels wide, picture pixel (0, 0) at window (x0, y0). The board is
// anchored at the picture's corner, so it scrolls with the picture.
bool DrawOverChecker(const CDIBSectionLite& picture, CDC* target, int x0, int y0, int zoom, const RECT& area);
