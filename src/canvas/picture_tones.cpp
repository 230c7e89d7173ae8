/*
 * Changes each pixel's colour on its own to its inverse or its grey, and works out which colours a
 * paletted picture needs for that. ToneRect changes pixels in place: up to 8 bits it swaps indices
 * and leaves the colour table alone, above that it rewrites the channel bits. TonedColorsIn lists
 * the colours those new indices would ideally stand for. ToneTableInto goes the other way and
 * changes the table but not the indices. ToneOf and the byte-wise helpers follow the same
 * arithmetic, so the paths must be changed together.
 */
#include "canvas/picture_tones.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "canvas/core_bands.h"
#include "canvas/pixel_format.h"

namespace {

BYTE* RowOf(CDIBSectionLite& picture, int y)
{
    return picture.m_pBits + picture.Stride() * static_cast<std::size_t>(picture.Height() - 1 - y);
}

BYTE Luma(int r, int g, int b)
{
    // The weights add up to 1000 and the 500 rounds to nearest, so greys keep their value; pure
    // red gives 76745 / 1000 = 76.
    return static_cast<BYTE>((299 * r + 587 * g + 114 * b + 500) / 1000);
}

// Blue, green, red bytes as 24- and plain 32-bit pixels keep them.
void ToneBgr(BYTE* p, Tone tone)
{
    if (tone == Tone::Invert) {
        p[0] = static_cast<BYTE>(255 - p[0]);
        p[1] = static_cast<BYTE>(255 - p[1]);
        p[2] = static_cast<BYTE>(255 - p[2]);
    } else {
        // Luma is worked out in full before the first byte is overwritten.
        p[0] = p[1] = p[2] = Luma(p[2], p[1], p[0]);
    }
}

// Every byte of a 24-bit run is a channel: inverting is 255 - b for each, a word at a time.
void InvertBytes(BYTE* p, std::size_t n)
{
    std::size_t i = 0;
    // Flipping all bits of a byte is 255 minus it, with no carry into its neighbour, so byte order
    // does not matter. memcpy is used because the run may start at any address. 30 bytes go as
    // three words and six single bytes.
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        word = ~word;
        std::memcpy(p + i, &word, 8);
    }
    for (; i < n; ++i)
        p[i] = static_cast<BYTE>(255 - p[i]);
}

// The memory a change of `r`'s rows touches.
std::uint64_t BandBytes(const CDIBSectionLite& picture, const RECT& r)
{
    return static_cast<std::uint64_t>(picture.Stride()) * static_cast<std::uint64_t>(r.bottom - r.top);
}

RECT Clipped(const CDIBSectionLite& picture, const RECT& rect)
{
    return RECT{std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0),
                std::min<LONG>(rect.right, picture.Width()), std::min<LONG>(rect.bottom, picture.Height())};
}

RGBQUAD QuadOf(COLORREF c)
{
    return RGBQUAD{static_cast<BYTE>(GetBValue(c)), static_cast<BYTE>(GetGValue(c)),
                   static_cast<BYTE>(GetRValue(c)), 0};
}

} // namespace

COLORREF ToneOf(Tone tone, COLORREF color)
{
    const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    if (tone == Tone::Invert)
        return RGB(255 - r, 255 - g, 255 - b);
    const BYTE y = Luma(r, g, b);
    return RGB(y, y, y);
}

void ToneRect(CDIBSectionLiteEx& picture, const RECT& rect, Tone tone)
{
    if (picture.IsEmpty())
        return;
    const RECT r = Clipped(picture, rect);
    const int bits = picture.BitCount();
    if (bits <= 8) {
        // Each entry's toned colour is looked up once, not once a pixel.
        const RGBQUAD* table = picture.m_info.bmiColors;
        const int count = picture.m_nColorCount;
        std::array<int, 256> to{};
        for (int i = 0; i < count; ++i) {
            const COLORREF want = ToneOf(tone, RgbQuadToColor(table[i]));
            // Among duplicates the lowest entry wins. In a table of black and white, Invert gives
            // to[0] = 1 and to[1] = 0.
            const RGBQUAD* exact = std::find_if(table, table + count,
                                                [&](const RGBQUAD& q) { return RgbQuadToColor(q) == want; });
            to[i] = exact != table + count ? static_cast<int>(exact - table)
                                           : NearestColorIndex(table, count, want);
        }
        // Bands are split by row, so two of them do not write the same byte even where pixels
        // share one.
        RunInBands(r.bottom - r.top, BandBytes(picture, r), [&](int first, int end) {
            for (int y = r.top + first; y < r.top + end; ++y) {
                BYTE* row = RowOf(picture, y);
                for (int x = r.left; x < r.right; ++x)
                    StoreIndex(row, x, bits, to[LoadIndex(row, x, bits) & 0xFF]);
            }
        });
        return;
    }
    const MaskLayout layout = MaskLayout::Of(picture);
    const DWORD channels = layout.red.mask | layout.green.mask | layout.blue.mask;
    // The bits beside the channels (a fourth byte, transparency) stay as they are;
    // inverting every bit of a channel is 255 - c at any channel width.
    auto toned = [&](DWORD v) {
        // In a 5-bit channel 10 becomes 21, which is 31 - 10.
        if (tone == Tone::Invert)
            return v ^ channels;
        // Masked again so that bits Encode may return outside the channels cannot disturb the kept
        // ones.
        return (v & ~channels) | (layout.Encode(v, ToneOf(tone, layout.Decode(v))) & channels);
    };
    // With this layout ToneBgr can work on the bytes directly, and it leaves the fourth one alone.
    const bool plain32 = bits == 32 && layout.red.mask == 0x00FF0000 && layout.green.mask == 0x0000FF00 &&
                         layout.blue.mask == 0x000000FF;
    RunInBands(r.bottom - r.top, BandBytes(picture, r), [&](int first, int end) {
        for (int y = r.top + first; y < r.top + end; ++y) {
            BYTE* row = RowOf(picture, y);
            // One run covers the rectangle's width, so the row's padding is not touched.
            if (bits == 24 && tone == Tone::Invert) {
                InvertBytes(row + 3 * static_cast<std::size_t>(r.left),
                            3 * static_cast<std::size_t>(r.right - r.left));
                continue;
            }
            for (int x = r.left; x < r.right; ++x) {
                if (bits == 24) {
                    ToneBgr(row + 3 * static_cast<std::size_t>(x), tone);
                } else if (plain32) {
                    ToneBgr(row + 4 * static_cast<std::size_t>(x), tone);
                } else if (bits == 32) {
                    BYTE* p = row + 4 * static_cast<std::size_t>(x);
                    StorePixel32(p, toned(LoadPixel32(p)));
                } else {
                    BYTE* p = row + 2 * static_cast<std::size_t>(x);
                    StorePixel16(p, toned(LoadPixel16(p)));
                }
            }
        }
    });
}

std::vector<COLORREF> TonedColorsIn(const CDIBSectionLiteEx& picture, const RECT& rect, Tone tone)
{
    std::vector<COLORREF> out;
    // Deeper pictures have no indices to remap, so their list is empty.
    if (picture.IsEmpty() || picture.BitCount() > 8)
        return out;
    const RECT r = Clipped(picture, rect);
    const int bits = picture.BitCount();
    bool used[256]{};
    for (int y = r.top; y < r.bottom; ++y) {
        const BYTE* row =
            picture.m_pBits + picture.Stride() * static_cast<std::size_t>(picture.Height() - 1 - y);
        for (int x = r.left; x < r.right; ++x)
            used[LoadIndex(row, x, bits) & 0xFF] = true;
    }
    for (int i = 0; i < picture.m_nColorCount; ++i) {
        const COLORREF c = ToneOf(tone, RgbQuadToColor(picture.m_info.bmiColors[i]));
        // Different entries can share a tone: pure red and (76, 76, 76) both turn into grey 76,
        // which is listed once. The order is that of the table.
        if (used[i] && std::find(out.begin(), out.end(), c) == out.end())
            out.push_back(c);
    }
    return out;
}

bool ToneTableInto(const CDIBSectionLite& picture, CDIBSectionLite& target, Tone tone)
{
    target.Reset();
    if (&target == &picture || picture.IsEmpty() || picture.BitCount() > 8 || picture.m_nColorCount <= 0)
        return false;
    RGBQUAD table[256]{};
    for (int i = 0; i < picture.m_nColorCount; ++i)
        table[i] = QuadOf(ToneOf(tone, RgbQuadToColor(picture.m_info.bmiColors[i])));
    BITMAPINFOHEADER header = picture.m_info.bmiHeader;
    header.biSizeImage = 0;
    // The source's rows go in as they are: each pixel keeps its index and changes colour through
    // the table.
    if (!target.CreateFromInfo(&header, table, picture.m_pBits))
        return false;
    // The alpha mark is kept beside the header, not in it, so it has to be carried over
    // separately.
    target.m_bAlpha = picture.m_bAlpha;
    return true;
}
