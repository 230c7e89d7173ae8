/*
 * Turns the logo into a square with a transparent surround, then resamples it to the requested
 * size. SquareLogo finds the surround with a flood fill from the border, so white enclosed by the
 * drawing, such as the thumb hole, stays opaque. AppIconPixels averages the source block under
 * each output pixel, and a size of zero or less gives an empty result.
 */
#include "app/resources/app_icon.h"

#include <algorithm>
#include <deque>

#include "app/resources/about_logo.h"

namespace {
// The logo centred on a transparent square; the white reachable from its edge goes.
std::vector<std::uint32_t> SquareLogo(int* side)
{
    BitmapResource logo = AboutLogo();
    const int w = logo.width, h = logo.height, n = std::max(w, h);
    std::vector<bool> clear(std::size_t(w) * h, false);
    std::deque<std::pair<int, int>> todo;
    // A pixel is marked when it is queued, not when it is taken out, so it enters the queue at
    // most once and the fill ends.
    auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h || clear[std::size_t(y) * w + x] ||
            logo.pixels[std::size_t(y) * w + x] != RGB(0xFF, 0xFF, 0xFF))
            return;
        clear[std::size_t(y) * w + x] = true;
        todo.emplace_back(x, y);
    };
    for (int x = 0; x < w; ++x) {
        visit(x, 0);
        visit(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        visit(0, y);
        visit(w - 1, y);
    }
    while (!todo.empty()) {
        auto [x, y] = todo.front();
        todo.pop_front();
        visit(x + 1, y);
        visit(x - 1, y);
        visit(x, y + 1);
        visit(x, y - 1);
    }
    std::vector<std::uint32_t> square(std::size_t(n) * n, 0);
    // With a 69 x 83 logo the square is 83 wide, so ox is 7 and oy is 0.
    const int ox = (n - w) / 2, oy = (n - h) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::size_t i = std::size_t(y) * w + x;
            if (clear[i])
                continue;
            COLORREF c = logo.pixels[i];
            // COLORREF keeps red in its low byte, so the channels are reordered here.
            square[std::size_t(y + oy) * n + (x + ox)] = 0xFF000000u | (std::uint32_t(GetRValue(c)) << 16) |
                                                         (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
        }
    *side = n;
    return square;
}
} // namespace

std::vector<std::uint32_t> AppIconPixels(int size)
{
    if (size <= 0)
        return {};
    int n = 0;
    const std::vector<std::uint32_t> src = SquareLogo(&n);
    std::vector<std::uint32_t> out(std::size_t(size) * size, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The source pixels this pixel covers; at least the one under its centre.
            int x0 = x * n / size, x1 = std::max(x0 + 1, (x + 1) * n / size);
            // At size 32 pixel 0 covers source rows 0 and 1; at size 166 rows 0 and 1 both take
            // source row 0, where max keeps the block from being empty.
            int y0 = y * n / size, y1 = std::max(y0 + 1, (y + 1) * n / size);
            std::uint64_t a = 0, r = 0, g = 0, b = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    std::uint32_t p = src[std::size_t(sy) * n + sx];
                    std::uint32_t pa = p >> 24;
                    a += pa;
                    r += pa * ((p >> 16) & 0xFF);
                    g += pa * ((p >> 8) & 0xFF);
                    b += pa * (p & 0xFF);
                }
            const std::uint64_t count = std::uint64_t(x1 - x0) * (y1 - y0);
            if (a == 0)
                continue;
            // Alpha is averaged over the whole block but colour only by alpha weight, so
            // transparent pixels don't darken edges: two opaque reds of 224 among four pixels give
            // alpha 127 and red 224.
            out[std::size_t(y) * size + x] =
                std::uint32_t((a / count) << 24 | (r / a) << 16 | (g / a) << 8 | (b / a));
        }
    return out;
}
