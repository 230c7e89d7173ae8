/*
 * Works out the channel masks that reads and writes at 16 and 32 bits go through, and picks the
 * table entry that an indexed write stores.
 */
#include "canvas/pixel_format.h"

MaskLayout MaskLayout::Of(const CDIBSectionLite& canvas)
{
    MaskLayout layout;
    const BITMAPINFOHEADER& h = canvas.m_info.bmiHeader;
    DWORD masks[3] = {0, 0, 0};
    // With BI_BITFIELDS the first three colour entries are not colours but the red, green and blue
    // masks, in that order.
    if (h.biCompression == BI_BITFIELDS) {
        std::memcpy(masks, canvas.m_info.bmiColors, sizeof masks);
    } else if (h.biBitCount == 16) {
        // Five bits per channel. Together they cover 0x7FFF, so `preserve` below becomes 0x8000,
        // the one bit no channel uses.
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    } else {
        masks[0] = 0x00FF0000;
        masks[1] = 0x0000FF00;
        masks[2] = 0x000000FF;
    }
    layout.red = ChannelMask::From(masks[0]);
    layout.green = ChannelMask::From(masks[1]);
    layout.blue = ChannelMask::From(masks[2]);
    // At 16 bits the unused bits are kept, so a write of a read value is exact; at
    // 32 bits the fourth byte is written as 0.
    if (h.biBitCount == 16)
        layout.preserve = 0xFFFF & ~(masks[0] | masks[1] | masks[2]);
    return layout;
}

int NearestColorIndex(const RGBQUAD* table, int count, COLORREF color)
{
    const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    int best = 0;
    // The largest possible distance is 3 * 255 * 255 = 195075, so the first entry always beats
    // this start value. An empty table yields index 0.
    int bestDistance = 0x7FFFFFFF;
    for (int i = 0; i < count; ++i) {
        const int dr = table[i].rgbRed - r, dg = table[i].rgbGreen - g, db = table[i].rgbBlue - b;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
            if (distance == 0)
                break;
        }
    }
    return best;
}
