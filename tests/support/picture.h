// Test pictures built pixel by pixel: 24-bit, each pixel given by a function of its
// position, in memory or as a BMP file.
#pragma once

#include <string>

#include "canvas/dib_section_lite_ex.h"

// Makes `picture` a 24-bit `width` x `height` picture with pixel (x, y) set to
// `paint(x, y)`; false when the picture cannot be made.
template <class Paint> bool MakePicture24(CDIBSectionLiteEx& picture, int width, int height, Paint paint)
{
    BITMAPINFOHEADER header = PlainBitmapHeader(width, height, 24);
    if (!picture.CreateFromInfo(&header, nullptr, nullptr))
        return false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.WritePixel(x, y, paint(x, y));
    return true;
}

// Such a picture saved as a BMP file at `path`; false when it cannot be made or written.
template <class Paint> bool WriteBmp24(const std::string& path, int width, int height, Paint paint)
{
    CDIBSectionLiteEx picture;
    return MakePicture24(picture, width, height, paint) && picture.SaveBmp(path);
}

// A paint function giving every pixel one colour.
inline auto Solid(COLORREF color)
{
    return [color](int, int) { return color; };
}
