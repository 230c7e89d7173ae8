/*
 * Draws the default palette side by side in one 24-bit strip; slot 3, for example, fills x from 24
 * to 32.
 */
#include "app/resources/color_swatches.h"

#include "app/resources/text_pixmap.h"
#include "palettes/palette_colors.h"

BitmapResource ColorSwatchImages()
{
    BitmapResource strip = BlankBitmap(kSwatchWidth * kPaletteColorCount, kSwatchHeight, 24, 0);
    for (int slot = 0; slot < kPaletteColorCount; ++slot)
        FillBox(strip, {slot * kSwatchWidth, 0, (slot + 1) * kSwatchWidth, kSwatchHeight},
                g_crDefaultPalette[slot]);
    return strip;
}
