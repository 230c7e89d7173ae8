/*
 * Paints the logo in layers on a white 69 x 83 bitmap: the oval, its hole, five paint spots, then
 * the brush. Later layers overwrite earlier ones, so the order of the steps decides what shows.
 */
#include "app/resources/about_logo.h"

#include "app/resources/text_pixmap.h"

namespace {
constexpr int kWidth = 69;
constexpr int kHeight = 83;

void Disc(BitmapResource& b, int cx, int cy, int r, COLORREF c)
{
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x)
            if (x >= 0 && y >= 0 && x < b.width && y < b.height &&
                (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                b.pixels[std::size_t(y) * b.width + x] = c;
}
} // namespace

BitmapResource AboutLogo()
{
    BitmapResource b = BlankBitmap(kWidth, kHeight, 8, RGB(0xFF, 0xFF, 0xFF));
    // The palette: a wooden oval with a thumb hole.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Centre (34, 46) with radii 31 and 26, so the oval spans columns 3 to 65 and rows 20
            // to 72.
            double dx = (x - 34.0) / 31.0, dy = (y - 46.0) / 26.0;
            if (dx * dx + dy * dy <= 1.0)
                b.pixels[std::size_t(y) * kWidth + x] = RGB(0xC8, 0x96, 0x5A);
        }
    Disc(b, 22, 56, 5, RGB(0xFF, 0xFF, 0xFF));
    const COLORREF paints[] = {RGB(0xE0, 0x20, 0x20), RGB(0xF0, 0xC0, 0x00), RGB(0x20, 0xA0, 0x40),
                               RGB(0x20, 0x50, 0xE0), RGB(0x90, 0x30, 0xB0)};
    const POINT spots[] = {{16, 38}, {28, 30}, {42, 30}, {53, 38}, {50, 54}};
    for (int i = 0; i < 5; ++i)
        Disc(b, spots[i].x, spots[i].y, 4, paints[i]);
    // The brush: a dark handle from the top right, a metal ferrule and a red tip.
    for (int t = 0; t < 40; ++t) {
        // Runs diagonally from (62, 4) at t = 0 to (23, 43) at t = 39; the 3 x 3 boxes overlap,
        // which leaves no gaps between steps.
        int x = 62 - t, y = 4 + t;
        COLORREF c = t < 26 ? RGB(0x40, 0x28, 0x18) : t < 31 ? RGB(0xA0, 0xA0, 0xA8) : RGB(0xE0, 0x20, 0x20);
        FillBox(b, CRect(x - 1, y - 1, x + 2, y + 2), c);
    }
    return b;
}
