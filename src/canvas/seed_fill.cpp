// Heckbert's segment-stack scan-line seed fill (Graphics Gems, 1990), 4-connected,
// working on the rows directly. The stack grows as needed and coordinates are
// 32-bit, so every fill is complete whatever the canvas's size or raggedness.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <vector>

#include "canvas/dib_section_lite_ex.h"
#include "canvas/pixel_format.h"

namespace {

// Pixels xl..xr of row y, whose neighbours in row y + dy are still to be examined.
struct Segment {
    int y, xl, xr, dy;
};

struct Surface {
    BYTE* bits;
    std::size_t stride;
    int width;
    int height;
    // Told of each run before it is filled; may be empty.
    const std::function<void(const RECT&)>* willFill = nullptr;
    BYTE* Row(int y) const { return bits + stride * static_cast<std::size_t>(height - 1 - y); }
};

// A pixel format gives Inside(row, x) (the pixel reads as the old colour), Fill(row,
// from, to) (writes the new colour over from..to, both inclusive) and the three scans
// below; PixelScans gives them pixel by pixel, a format may give faster ones.
template <class Format> struct PixelScans {
    // The nearest pixel left of x, or x, that is not inside; -1 if there is none.
    int SkipInsideLeft(const BYTE* row, int x) const
    {
        while (x >= 0 && Self().Inside(row, x))
            --x;
        return x;
    }
    // The first pixel from x on that is not inside, or end.
    int SkipInside(const BYTE* row, int x, int end) const
    {
        while (x < end && Self().Inside(row, x))
            ++x;
        return x;
    }
    // The first pixel from x on that is inside, or end.
    int SkipOutside(const BYTE* row, int x, int end) const
    {
        while (x < end && !Self().Inside(row, x))
            ++x;
        return x;
    }
    const Format& Self() const { return static_cast<const Format&>(*this); }
};

template <class Format> void Heckbert(const Surface& s, int seedX, int seedY, const Format& f)
{
    std::vector<Segment> stack;
    stack.reserve(256);
    auto push = [&](int y, int xl, int xr, int dy) {
        if (y + dy >= 0 && y + dy < s.height)
            stack.push_back(Segment{y, xl, xr, dy});
    };
    push(seedY, seedX, seedX, 1);
    stack.push_back(Segment{seedY + 1, seedX, seedX, -1});

    while (!stack.empty()) {
        const Segment seg = stack.back();
        stack.pop_back();
        const int y = seg.y + seg.dy;
        const int x1 = seg.xl, x2 = seg.xr, dy = seg.dy;
        BYTE* row = s.Row(y);
        auto fill = [&](int from, int to) {
            if (s.willFill && *s.willFill)
                (*s.willFill)(RECT{from, y, to + 1, y + 1});
            f.Fill(row, from, to);
        };

        int x = f.SkipInsideLeft(row, x1);
        int l = 0;
        bool run = x < x1;
        if (run) {
            fill(x + 1, x1);
            l = x + 1;
            if (l < x1)
                push(y, l, x1 - 1, -dy);
            x = x1 + 1;
        }
        for (;;) {
            if (run) {
                const int start = x;
                x = f.SkipInside(row, x, s.width);
                if (x > start)
                    fill(start, x - 1);
                push(y, l, x - 1, dy);
                if (x > x2 + 1)
                    push(y, x2 + 1, x - 1, -dy);
            }
            x = f.SkipOutside(row, x + 1, x2 + 1);
            l = x;
            if (x > x2)
                break;
            run = true;
        }
    }
}

// Eight 24-bit pixels of one colour as three 64-bit words: large areas are compared
// and written eight pixels at a time.
class Run24 {
public:
    Run24(BYTE b, BYTE g, BYTE r)
    {
        BYTE bytes[sizeof m_words];
        for (std::size_t i = 0; i < sizeof bytes; i += 3) {
            bytes[i] = b;
            bytes[i + 1] = g;
            bytes[i + 2] = r;
        }
        std::memcpy(m_words, bytes, sizeof bytes);
    }
    bool Matches(const BYTE* p) const
    {
        std::uint64_t w[3];
        std::memcpy(w, p, sizeof w);
        return ((w[0] ^ m_words[0]) | (w[1] ^ m_words[1]) | (w[2] ^ m_words[2])) == 0;
    }
    void Store(BYTE* p) const { std::memcpy(p, m_words, sizeof m_words); }

private:
    std::uint64_t m_words[3];
};

struct Rgb24Format {
    BYTE ob, og, orr;
    BYTE nb, ng, nr;
    Run24 oldRun{ob, og, orr}, newRun{nb, ng, nr};

    bool Inside(const BYTE* row, int x) const
    {
        const BYTE* p = row + 3 * static_cast<std::size_t>(x);
        return p[0] == ob && p[1] == og && p[2] == orr;
    }
    void Fill(BYTE* row, int from, int to) const
    {
        BYTE* p = row + 3 * static_cast<std::size_t>(from);
        int n = to - from + 1;
        for (; n >= 8; n -= 8, p += 24)
            newRun.Store(p);
        for (; n > 0; --n, p += 3) {
            p[0] = nb;
            p[1] = ng;
            p[2] = nr;
        }
    }
    // Each scan looks at eight pixels one by one before it tries whole blocks, so the
    // short runs of a ragged area cost no more than they would pixel by pixel.
    int SkipInsideLeft(const BYTE* row, int x) const
    {
        const int stop = std::max(-1, x - 8);
        while (x > stop && Inside(row, x))
            --x;
        if (x > stop)
            return x;
        while (x >= 7 && oldRun.Matches(row + 3 * static_cast<std::size_t>(x - 7)))
            x -= 8;
        while (x >= 0 && Inside(row, x))
            --x;
        return x;
    }
    int SkipInside(const BYTE* row, int x, int end) const
    {
        const int stop = std::min(end, x + 8);
        while (x < stop && Inside(row, x))
            ++x;
        if (x < stop)
            return x;
        while (end - x >= 8 && oldRun.Matches(row + 3 * static_cast<std::size_t>(x)))
            x += 8;
        while (x < end && Inside(row, x))
            ++x;
        return x;
    }
    // Blocks of the new colour are passed over whole: the new colour is never the old
    // one, so such a block holds nothing inside.
    int SkipOutside(const BYTE* row, int x, int end) const
    {
        for (;;) {
            const int stop = std::min(end, x + 8);
            while (x < stop && !Inside(row, x))
                ++x;
            if (x < stop || x >= end)
                return x;
            while (end - x >= 8 && newRun.Matches(row + 3 * static_cast<std::size_t>(x)))
                x += 8;
        }
    }
};

// Palette depths: whether an index reads as the old colour comes from a table,
// since two entries may hold the same colour.
struct Index8Format : PixelScans<Index8Format> {
    const bool* inside;
    BYTE index;
    bool Inside(const BYTE* row, int x) const { return inside[row[x]]; }
    void Fill(BYTE* row, int from, int to) const
    {
        std::memset(row + from, index, static_cast<std::size_t>(to - from + 1));
    }
};

template <int Bits> struct PackedIndexFormat : PixelScans<PackedIndexFormat<Bits>> {
    const bool* inside;
    int index;
    bool Inside(const BYTE* row, int x) const { return inside[LoadIndex(row, x, Bits)]; }
    void Fill(BYTE* row, int from, int to) const
    {
        for (int x = from; x <= to; ++x)
            StoreIndex(row, x, Bits, index);
    }
};

template <int Bytes> struct MaskedFormat : PixelScans<MaskedFormat<Bytes>> {
    MaskLayout layout;
    COLORREF oldColor, newColor;
    static DWORD Load(const BYTE* p) { return Bytes == 2 ? LoadPixel16(p) : LoadPixel32(p); }
    static void Store(BYTE* p, DWORD v)
    {
        if constexpr (Bytes == 2)
            StorePixel16(p, v);
        else
            StorePixel32(p, v);
    }
    bool Inside(const BYTE* row, int x) const
    {
        return layout.Decode(Load(row + Bytes * static_cast<std::size_t>(x))) == oldColor;
    }
    void Fill(BYTE* row, int from, int to) const
    {
        for (int x = from; x <= to; ++x) {
            BYTE* p = row + Bytes * static_cast<std::size_t>(x);
            Store(p, layout.Encode(Load(p), newColor));
        }
    }
};

// A picture with transparency: colour and transparency together make a pixel's colour,
// so an area of one colour is an area of one stored value.
struct Raw32Format : PixelScans<Raw32Format> {
    DWORD oldValue, newValue;
    bool Inside(const BYTE* row, int x) const
    {
        return LoadPixel32(row + 4 * static_cast<std::size_t>(x)) == oldValue;
    }
    void Fill(BYTE* row, int from, int to) const
    {
        for (int x = from; x <= to; ++x)
            StorePixel32(row + 4 * static_cast<std::size_t>(x), newValue);
    }
};

// The value a pixel reading as `oldColor` reads as once `newColor` is written over it.
COLORREF StoredChannel(const ChannelMask& c, int oldValue, int newValue)
{
    return static_cast<COLORREF>(oldValue == newValue ? oldValue : c.Decode(c.Encode(newValue)));
}

COLORREF StoredMasked(const MaskLayout& m, COLORREF oldColor, COLORREF newColor)
{
    return RGB(StoredChannel(m.red, GetRValue(oldColor), GetRValue(newColor)),
               StoredChannel(m.green, GetGValue(oldColor), GetGValue(newColor)),
               StoredChannel(m.blue, GetBValue(oldColor), GetBValue(newColor)));
}

// The largest difference between two pixels' channels, a byte each.
int ChannelDistance(DWORD a, DWORD b)
{
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8)
        most = std::max(
            most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return most;
}

// Inside is "near the seed and not filled yet": the new colour may itself be near the
// seed, so filled pixels are remembered rather than recognised by their colour.
template <class Format, class Value> struct NearFormat : PixelScans<NearFormat<Format, Value>> {
    const Format& paint;
    Value value;
    DWORD seed;
    int tolerance;
    const Surface& surface;
    std::vector<BYTE>& done;

    std::size_t At(const BYTE* row, int x) const
    {
        return static_cast<std::size_t>(row - surface.bits) / surface.stride *
                   static_cast<std::size_t>(surface.width) +
               static_cast<std::size_t>(x);
    }
    bool Inside(const BYTE* row, int x) const
    {
        return !done[At(row, x)] && ChannelDistance(value(row, x), seed) <= tolerance;
    }
    void Fill(BYTE* row, int from, int to) const
    {
        std::memset(&done[At(row, from)], 1, static_cast<std::size_t>(to - from + 1));
        paint.Fill(row, from, to);
    }
};

template <class Format, class Value>
void FillNear(const Surface& s, int x, int y, int tolerance, const Format& paint, Value value)
{
    std::vector<BYTE> done(static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height), 0);
    const NearFormat<Format, Value> near{{}, paint, value, value(s.Row(y), x), tolerance, s, done};
    Heckbert(s, x, y, near);
}

} // namespace

void CDIBSectionLiteEx::FloodFill(int x, int y, COLORREF color,
                                  const std::function<void(const RECT&)>& willFill)
{
    FloodFill(x, y, color, 0, willFill);
}

void CDIBSectionLiteEx::FloodFill(int x, int y, COLORREF color, int tolerance,
                                  const std::function<void(const RECT&)>& willFill)
{
    if (tolerance > 0) {
        NearFill(x, y, color, tolerance, willFill);
        return;
    }
    if (!HasAlpha()) {
        SeedFill(x, y, ReadPixel(x, y), color, willFill);
        return;
    }
    if (!m_pBits || x < 0 || y < 0 || x >= Width() || y >= Height())
        return;
    const Surface surface{m_pBits, Stride(), Width(), Height(), &willFill};
    const DWORD oldValue = LoadPixel32(surface.Row(y) + 4 * static_cast<std::size_t>(x));
    // The fourth byte 0: the fill paints opaque.
    const DWORD newValue = MaskLayout::Of(*this).Encode(0, color & 0x00FFFFFF);
    if (oldValue == newValue)
        return;
    try {
        Heckbert(surface, x, y, Raw32Format{{}, oldValue, newValue});
    } catch (const std::bad_alloc&) {
    }
}

void CDIBSectionLiteEx::SeedFill(int x, int y, COLORREF oldColor, COLORREF newColor,
                                 const std::function<void(const RECT&)>& willFill)
{
    // A colour with a top byte is no pixel's colour, so nothing reads as it.
    if (oldColor == newColor || (oldColor & 0xFF000000) || !m_pBits || x < 0 || y < 0 || x >= Width() ||
        y >= Height())
        return;
    const Surface surface{m_pBits, Stride(), Width(), Height(), &willFill};
    const int depth = BitCount();

    // Compare with the colour as it will be stored: a written colour that reads back
    // as the old one would otherwise make the fill revisit its pixels for ever.
    try {
        if (depth == 24) {
            if ((newColor & 0x00FFFFFF) == oldColor)
                return;
            Heckbert(
                surface, x, y,
                Rgb24Format{static_cast<BYTE>(GetBValue(oldColor)), static_cast<BYTE>(GetGValue(oldColor)),
                            static_cast<BYTE>(GetRValue(oldColor)), static_cast<BYTE>(GetBValue(newColor)),
                            static_cast<BYTE>(GetGValue(newColor)), static_cast<BYTE>(GetRValue(newColor))});
        } else if (depth == 16 || depth == 32) {
            const MaskLayout layout = MaskLayout::Of(*this);
            if (StoredMasked(layout, oldColor, newColor) == oldColor)
                return;
            if (depth == 16)
                Heckbert(surface, x, y, MaskedFormat<2>{{}, layout, oldColor, newColor});
            else
                Heckbert(surface, x, y, MaskedFormat<4>{{}, layout, oldColor, newColor});
        } else if (depth == 1 || depth == 2 || depth == 4 || depth == 8) {
            const int index = NearestColorIndex(SectionColors(*this), SectionColorCount(*this), newColor);
            if (RgbQuadToColor(m_info.bmiColors[index]) == oldColor)
                return;
            bool inside[256];
            for (int i = 0; i < 256; ++i)
                inside[i] = RgbQuadToColor(m_info.bmiColors[i]) == oldColor;
            switch (depth) {
            case 1:
                Heckbert(surface, x, y, PackedIndexFormat<1>{{}, inside, index});
                break;
            case 2:
                Heckbert(surface, x, y, PackedIndexFormat<2>{{}, inside, index});
                break;
            case 4:
                Heckbert(surface, x, y, PackedIndexFormat<4>{{}, inside, index});
                break;
            default:
                Heckbert(surface, x, y, Index8Format{{}, inside, static_cast<BYTE>(index)});
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        // The segment stack could not grow: the fill stops where it is.
    }
}

void CDIBSectionLiteEx::NearFill(int x, int y, COLORREF color, int tolerance,
                                 const std::function<void(const RECT&)>& willFill)
{
    if (!m_pBits || x < 0 || y < 0 || x >= Width() || y >= Height())
        return;
    const Surface surface{m_pBits, Stride(), Width(), Height(), &willFill};
    const int depth = BitCount();
    try {
        if (HasAlpha()) {
            // Transparency is a channel like the others.
            const DWORD newValue = MaskLayout::Of(*this).Encode(0, color & 0x00FFFFFF);
            FillNear(surface, x, y, tolerance, Raw32Format{{}, 0, newValue}, [](const BYTE* row, int at) {
                return LoadPixel32(row + 4 * static_cast<std::size_t>(at));
            });
        } else if (depth == 24) {
            const BYTE b = GetBValue(color), g = GetGValue(color), r = GetRValue(color);
            FillNear(surface, x, y, tolerance, Rgb24Format{0, 0, 0, b, g, r}, [](const BYTE* row, int at) {
                const BYTE* p = row + 3 * static_cast<std::size_t>(at);
                return static_cast<DWORD>(p[0] | p[1] << 8 | p[2] << 16);
            });
        } else if (depth == 16 || depth == 32) {
            const MaskLayout layout = MaskLayout::Of(*this);
            if (depth == 16)
                FillNear(surface, x, y, tolerance, MaskedFormat<2>{{}, layout, 0, color},
                         [&layout](const BYTE* row, int at) {
                             return static_cast<DWORD>(
                                 layout.Decode(LoadPixel16(row + 2 * static_cast<std::size_t>(at))));
                         });
            else
                FillNear(surface, x, y, tolerance, MaskedFormat<4>{{}, layout, 0, color},
                         [&layout](const BYTE* row, int at) {
                             return static_cast<DWORD>(
                                 layout.Decode(LoadPixel32(row + 4 * static_cast<std::size_t>(at))));
                         });
        } else if (depth == 1 || depth == 2 || depth == 4 || depth == 8) {
            const int index = NearestColorIndex(SectionColors(*this), SectionColorCount(*this), color);
            DWORD colors[256];
            for (int i = 0; i < 256; ++i)
                colors[i] = RgbQuadToColor(m_info.bmiColors[i]);
            auto entry = [&colors, depth](const BYTE* row, int at) {
                return colors[LoadIndex(row, at, depth)];
            };
            switch (depth) {
            case 1:
                FillNear(surface, x, y, tolerance, PackedIndexFormat<1>{{}, nullptr, index}, entry);
                break;
            case 2:
                FillNear(surface, x, y, tolerance, PackedIndexFormat<2>{{}, nullptr, index}, entry);
                break;
            case 4:
                FillNear(surface, x, y, tolerance, PackedIndexFormat<4>{{}, nullptr, index}, entry);
                break;
            default:
                FillNear(surface, x, y, tolerance, Index8Format{{}, nullptr, static_cast<BYTE>(index)},
                         entry);
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        // No room for the record of filled pixels, or the stack could not grow.
    }
}
