// Single pixels, read and written straight on the rows at every depth.
#include "canvas/dib_section_lite_ex.h"
#include "canvas/pixel_format.h"

namespace {

// Rows are stored bottom-up, which Create ensures by refusing heights of zero or less. In a canvas
// 10 high, y = 0 is the last stored row (9) and y = 9 the first (0). The caller checks y.
BYTE* RowOf(const CDIBSectionLite& canvas, int y)
{
    return canvas.m_pBits + canvas.Stride() * static_cast<std::size_t>(canvas.Height() - 1 - y);
}

} // namespace

COLORREF CDIBSectionLiteEx::ReadPixel(int x, int y) const
{
    if (!m_pBits || x < 0 || y < 0 || x >= Width() || y >= Height())
        return PIXEL_OUTSIDE;
    const BYTE* row = RowOf(*this, y);
    switch (BitCount()) {
    case 1:
    case 2:
    case 4:
    case 8:
        // An index beyond the colours in use still falls inside the 256 entries of bmiColors,
        // where unused ones are zero. At 4 bits, x = 3 is the low half of byte 1.
        return RgbQuadToColor(m_info.bmiColors[LoadIndex(row, x, BitCount())]);
    case 16:
        return MaskLayout::Of(*this).Decode(LoadPixel16(row + 2 * static_cast<std::size_t>(x)));
    case 24: {
        const BYTE* p = row + 3 * static_cast<std::size_t>(x);
        return RGB(p[2], p[1], p[0]);
    }
    case 32:
        return MaskLayout::Of(*this).Decode(LoadPixel32(row + 4 * static_cast<std::size_t>(x)));
    default:
        return PIXEL_OUTSIDE;
    }
}

// Positions outside the canvas are ignored, so callers may draw across its edges without clipping
// first.
void CDIBSectionLiteEx::WritePixel(int x, int y, COLORREF color)
{
    if (!m_pBits || x < 0 || y < 0 || x >= Width() || y >= Height())
        return;
    BYTE* row = RowOf(*this, y);
    switch (BitCount()) {
    case 1:
    case 2:
    case 4:
    case 8:
        // The entry SetPixel would store, chosen here without a drawing context.
        StoreIndex(row, x, BitCount(),
                   NearestColorIndex(SectionColors(*this), SectionColorCount(*this), color));
        break;
    case 16: {
        BYTE* p = row + 2 * static_cast<std::size_t>(x);
        // The old pixel is passed in because Encode keeps its bits outside the masks, and also the
        // bits of channels that already read as the wanted value.
        StorePixel16(p, MaskLayout::Of(*this).Encode(LoadPixel16(p), color));
        break;
    }
    case 24: {
        BYTE* p = row + 3 * static_cast<std::size_t>(x);
        p[0] = static_cast<BYTE>(GetBValue(color));
        p[1] = static_cast<BYTE>(GetGValue(color));
        p[2] = static_cast<BYTE>(GetRValue(color));
        break;
    }
    case 32: {
        BYTE* p = row + 4 * static_cast<std::size_t>(x);
        StorePixel32(p, MaskLayout::Of(*this).Encode(LoadPixel32(p), color));
        break;
    }
    default:
        break;
    }
}
