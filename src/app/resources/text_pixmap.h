// Artwork written as text: each row of a pixmap is a string with one character per pixel,
// and a legend says which colour each character stands for.
#pragma once

#include <array>
#include <initializer_list>
#include <span>
#include <utility>

#include "platform/framework/resources.h"

// Rows of a text pixmap, top row first. All rows must have the same length.
using TextPixmap = std::span<const char* const>;

// Legend colour that leaves the pixel underneath as it is.
inline constexpr COLORREF kClear = 0xFE000000u;

class PixmapLegend {
public:
    PixmapLegend(std::initializer_list<std::pair<char, COLORREF>> entries);

    bool Has(char key) const;
    COLORREF operator[](char key) const;

private:
    static constexpr COLORREF kUnknown = 0xFD000000u;
    std::array<COLORREF, 128> m_colors;
};

int PixmapWidth(TextPixmap rows);
int PixmapHeight(TextPixmap rows);

BitmapResource BlankBitmap(int width, int height, int bitCount, COLORREF color);
void FillBox(BitmapResource& target, const RECT& box, COLORREF color);

// Draws the pixmap with its top left corner at (left, top). Fails, drawing nothing, when the
// rows are ragged, a character is missing from the legend or the pixmap does not fit.
bool DrawPixmap(BitmapResource& target, int left, int top, TextPixmap rows, const PixmapLegend& legend);

// Draws the pixmap centred in the box; an odd spare pixel goes to the right and bottom.
bool DrawPixmapCentred(BitmapResource& target, const RECT& box, TextPixmap rows, const PixmapLegend& legend);
