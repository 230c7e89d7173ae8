/*
 * Turns a picture clockwise by tenths of a degree into another canvas. RotatedSize gives the box
 * that holds the turned picture, and RotateInto makes a target of that size. Multiples of 90
 * degrees go to TurnInto; for other angles it walks the target's pixels, maps each back into the
 * source and blends the four pixels around that point. Working from target to source leaves no
 * gaps, and the source is only read, so the bands can share it.
 */
#include "canvas/picture_rotate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "canvas/blended_picture.h"
#include "canvas/core_bands.h"
#include "canvas/pixel_format.h"

namespace {

// Channels run from 0 to 255; `a` is opacity, the reverse of the transparency byte a canvas
// stores.
struct Bgra {
    double b, g, r, a;
};

double Radians(int tenths)
{
    return tenths / 10.0 * std::numbers::pi / 180.0;
}

} // namespace

void RotatedSize(int width, int height, int tenths, std::int64_t& outWidth, std::int64_t& outHeight)
{
    // The % operator keeps the sign, so the second step brings negative angles into 0..3599: -900
    // becomes 2700.
    const int turned = ((tenths % 3600) + 3600) % 3600;
    if (turned % 900 == 0) {
        const bool across = turned == 900 || turned == 2700;
        outWidth = across ? height : width;
        outHeight = across ? width : height;
        return;
    }
    // Measures the box around the turned corners: 100 x 50 at 300 tenths is 86.6 + 25 by 50 +
    // 43.3, so 112 x 94.
    const double c = std::fabs(std::cos(Radians(tenths))), s = std::fabs(std::sin(Radians(tenths)));
    // A hair below a whole number is that number, not one more.
    outWidth = static_cast<std::int64_t>(std::ceil(width * c + height * s - 1e-6));
    outHeight = static_cast<std::int64_t>(std::ceil(width * s + height * c - 1e-6));
}

bool RotateInto(const CDIBSectionLiteEx& picture, CDIBSectionLite& target, int tenths, COLORREF background)
{
    // Tested before Reset, which would empty the source if both were one canvas.
    if (&target == &picture)
        return false;
    target.Reset();
    if (picture.IsEmpty())
        return false;
    const int turned = ((tenths % 3600) + 3600) % 3600;
    if (turned % 900 == 0)
        return picture.TurnInto(target, turned / 900);

    const int width = picture.Width(), height = picture.Height();
    std::int64_t outWidth = 0, outHeight = 0;
    RotatedSize(width, height, tenths, outWidth, outHeight);
    if (outWidth > 0x7FFFFFFF || outHeight > 0x7FFFFFFF)
        return false;
    const bool alpha = picture.HasAlpha();
    if (!CreateBlendedLike(picture, target, static_cast<LONG>(outWidth), static_cast<LONG>(outHeight)))
        return false;

    // With alpha the surroundings are fully transparent, so edges fade out; without it they are
    // opaque and edges blend into the background.
    const Bgra outside{static_cast<double>(GetBValue(background)), static_cast<double>(GetGValue(background)),
                       static_cast<double>(GetRValue(background)), alpha ? 0.0 : 255.0};
    const std::size_t stride = picture.Stride();
    const int bits = picture.BitCount();
    auto fetch = [&](int x, int y) -> Bgra {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return outside;
        if (bits == 24 || bits == 32) {
            const BYTE* p = picture.m_pBits + stride * static_cast<std::size_t>(height - 1 - y) +
                            static_cast<std::size_t>(bits / 8) * static_cast<std::size_t>(x);
            // Here the bytes lie as blue, green, red and can be read directly; other layouts go
            // through ReadPixel below.
            if (bits == 24 || picture.m_info.bmiHeader.biCompression == BI_RGB)
                return Bgra{double(p[0]), double(p[1]), double(p[2]), alpha ? 255.0 - p[3] : 255.0};
        }
        const COLORREF c = picture.ReadPixel(x, y);
        return Bgra{double(GetBValue(c)), double(GetGValue(c)), double(GetRValue(c)), 255.0};
    };

    const double angle = Radians(tenths), c = std::cos(angle), s = std::sin(angle);
    const double outCentreX = outWidth / 2.0, outCentreY = outHeight / 2.0;
    const double inCentreX = width / 2.0, inCentreY = height / 2.0;
    const int outBytes = alpha ? 4 : 3;
    // Each new row samples the old picture on its own, so bands of rows go to the cores.
    RunInBands(static_cast<int>(outHeight), picture.RowBytes() + target.RowBytes(), [&](int first, int end) {
        for (std::int64_t y = first; y < end; ++y) {
            BYTE* row = target.m_pBits + target.Stride() * static_cast<std::size_t>(outHeight - 1 - y);
            const double dy = y + 0.5 - outCentreY;
            for (std::int64_t x = 0; x < outWidth; ++x) {
                const double dx = x + 0.5 - outCentreX;
                // The source point this one came from, in pixel-centre coordinates.
                const double u = dx * c + dy * s + inCentreX - 0.5;
                // Together with `u` this undoes a clockwise turn, with y pointing down, about the
                // two centres; the final 0.5 makes whole numbers fall on pixel centres.
                const double v = -dx * s + dy * c + inCentreY - 0.5;
                const double fu = std::floor(u), fv = std::floor(v);
                // Clamped at -2 so that this pixel and its neighbour at -1 are both outside; wx
                // and wy still come from the unclamped values.
                const int x0 = static_cast<int>(std::max(fu, -2.0)),
                          y0 = static_cast<int>(std::max(fv, -2.0));
                const double wx = u - fu, wy = v - fv;
                const Bgra q[4] = {fetch(x0, y0), fetch(x0 + 1, y0), fetch(x0, y0 + 1),
                                   fetch(x0 + 1, y0 + 1)};
                const double w[4] = {(1 - wx) * (1 - wy), wx * (1 - wy), (1 - wx) * wy, wx * wy};
                // Weighted by alpha, so a transparent neighbour lends no colour.
                double b = 0, g = 0, r = 0, a = 0;
                for (int k = 0; k < 4; ++k) {
                    // Half an opaque blue of 200 and half a transparent pixel give a = 127.5 and b
                    // / a = 200: the colour holds while the opacity halves.
                    const double wa = w[k] * q[k].a;
                    b += q[k].b * wa;
                    g += q[k].g * wa;
                    r += q[k].r * wa;
                    a += wa;
                }
                BYTE* p = row + outBytes * static_cast<std::size_t>(x);
                // No neighbour contributes here, and the other branch would divide by zero.
                if (a <= 0) {
                    p[0] = static_cast<BYTE>(outside.b);
                    p[1] = static_cast<BYTE>(outside.g);
                    p[2] = static_cast<BYTE>(outside.r);
                } else {
                    p[0] = static_cast<BYTE>(std::lround(std::clamp(b / a, 0.0, 255.0)));
                    p[1] = static_cast<BYTE>(std::lround(std::clamp(g / a, 0.0, 255.0)));
                    p[2] = static_cast<BYTE>(std::lround(std::clamp(r / a, 0.0, 255.0)));
                }
                if (alpha)
                    p[3] = static_cast<BYTE>(255 - std::lround(std::clamp(a, 0.0, 255.0)));
            }
        }
    });
    return true;
}
