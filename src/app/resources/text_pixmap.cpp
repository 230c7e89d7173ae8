/*
 * Turns artwork written as strings into pixels of a BitmapResource. A PixmapLegend maps ASCII
 * characters to colours, and FillBox and DrawPixmap write into the bitmap's row-major pixel array.
 * FillBox clips to the bitmap, while DrawPixmap refuses what does not fit; DrawPixmapCentred only
 * works out a position and hands over to it.
 */
#include "app/resources/text_pixmap.h"

#include <cstring>

PixmapLegend::PixmapLegend(std::initializer_list<std::pair<char, COLORREF>> entries)
{
    // kUnknown keeps characters without an entry apart from those deliberately mapped to kClear.
    // Keys of 128 and above are dropped, and a repeated key keeps its last colour.
    m_colors.fill(kUnknown);
    for (const auto& [key, color] : entries)
        if (static_cast<unsigned char>(key) < m_colors.size())
            m_colors[static_cast<unsigned char>(key)] = color;
}

bool PixmapLegend::Has(char key) const
{
    // The cast turns a negative char into a large value, so the range test rejects it before it
    // can index the array.
    return static_cast<unsigned char>(key) < m_colors.size() &&
           m_colors[static_cast<unsigned char>(key)] != kUnknown;
}

COLORREF PixmapLegend::operator[](char key) const
{
    return Has(key) ? m_colors[static_cast<unsigned char>(key)] : kClear;
}

int PixmapWidth(TextPixmap rows)
{
    if (rows.empty())
        return 0;
    const std::size_t width = std::strlen(rows[0]);
    for (const char* row : rows)
        if (std::strlen(row) != width)
            return -1;
    return static_cast<int>(width);
}

int PixmapHeight(TextPixmap rows)
{
    return static_cast<int>(rows.size());
}

BitmapResource BlankBitmap(int width, int height, int bitCount, COLORREF color)
{
    BitmapResource bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.bitCount = bitCount;
    bitmap.pixels.assign(static_cast<std::size_t>(width) * height, color);
    return bitmap;
}

void FillBox(BitmapResource& target, const RECT& box, COLORREF color)
{
    const int left = std::max<int>(box.left, 0);
    const int top = std::max<int>(box.top, 0);
    const int right = std::min<int>(box.right, target.width);
    const int bottom = std::min<int>(box.bottom, target.height);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            target.pixels[static_cast<std::size_t>(y) * target.width + x] = color;
}

bool DrawPixmap(BitmapResource& target, int left, int top, TextPixmap rows, const PixmapLegend& legend)
{
    const int width = PixmapWidth(rows);
    const int height = PixmapHeight(rows);
    if (width < 0 || left < 0 || top < 0 || left + width > target.width || top + height > target.height)
        return false;
    // The whole pixmap is checked before the first write, since a bad character found midway would
    // leave half a picture.
    for (const char* row : rows)
        for (int x = 0; x < width; ++x)
            if (!legend.Has(row[x]))
                return false;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const COLORREF color = legend[rows[y][x]];
            if (color != kClear)
                target.pixels[static_cast<std::size_t>(top + y) * target.width + left + x] = color;
        }
    }
    return true;
}

bool DrawPixmapCentred(BitmapResource& target, const RECT& box, TextPixmap rows, const PixmapLegend& legend)
{
    const int width = PixmapWidth(rows);
    if (width < 0)
        return false;
    // A 15-pixel pixmap in a 40-pixel box starts 12 in and leaves 13 after it. DrawPixmap checks
    // only the target's bounds, so a pixmap larger than the box spills over its edges.
    const int left = box.left + (box.right - box.left - width) / 2;
    const int top = box.top + (box.bottom - box.top - PixmapHeight(rows)) / 2;
    return DrawPixmap(target, left, top, rows, legend);
}
