// Plain value types of the graphics layer, named as the program names them.
#pragma once

#include <algorithm>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = unsigned int;
using BOOL = int;
using COLORREF = std::uint32_t;

// Each channel keeps just its low byte, so 256 becomes 0 and -1 becomes 255 instead of spilling
// into the neighbour. Red sits lowest: RGB(255, 128, 0) gives 0x000080FF.
constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c)
{
    return static_cast<int>(c & 0xFF);
}
constexpr int GetGValue(COLORREF c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int GetBValue(COLORREF c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}

// GetPixel's answer for a point outside the surface or clip.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

struct POINT {
    LONG x = 0;
    LONG y = 0;
};

struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
};

struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};

class CPoint : public POINT {
public:
    constexpr CPoint() : POINT{0, 0} {}
    constexpr CPoint(LONG px, LONG py) : POINT{px, py} {}
    constexpr CPoint(POINT p) : POINT(p) {}
    constexpr bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    constexpr CPoint operator+(const CPoint& o) const { return {x + o.x, y + o.y}; }
    constexpr CPoint operator-(const CPoint& o) const { return {x - o.x, y - o.y}; }
    void Offset(LONG dx, LONG dy)
    {
        x += dx;
        y += dy;
    }
};

class CSize : public SIZE {
public:
    constexpr CSize() : SIZE{0, 0} {}
    constexpr CSize(LONG w, LONG h) : SIZE{w, h} {}
    constexpr bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
};

// Left and top inclusive, right and bottom exclusive.
class CRect : public RECT {
public:
    constexpr CRect() : RECT{0, 0, 0, 0} {}
    constexpr CRect(LONG l, LONG t, LONG r, LONG b) : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& r) : RECT(r) {}
    // Corner plus size gives exclusive far edges: point (2, 3) with size (4, 5) ends at right 6,
    // bottom 8, so the last pixel is (5, 7).
    constexpr CRect(CPoint p, CSize s) : RECT{p.x, p.y, p.x + s.cx, p.y + s.cy} {}

    constexpr LONG Width() const { return right - left; }
    constexpr LONG Height() const { return bottom - top; }
    constexpr CSize Size() const { return {Width(), Height()}; }
    constexpr CPoint TopLeft() const { return {left, top}; }
    // Reversed edges count as empty too. {5, 5, 5, 5} is empty but not null, as IsRectNull wants
    // all four zero.
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // The half-open test means an empty or reversed rectangle contains no point.
    constexpr bool PtInRect(POINT p) const
    {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr bool operator==(const CRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    void SetRect(LONG l, LONG t, LONG r, LONG b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void OffsetRect(LONG dx, LONG dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // Both sides move, so the width changes by twice dx: 10..20 inflated by 1 becomes 9..21, 12
    // wide.
    void InflateRect(LONG dx, LONG dy)
    {
        left -= dx;
        right += dx;
        top -= dy;
        bottom += dy;
    }
    // Edges may cross, and nothing resets them: 10..20 deflated by 6 becomes 16..14, width -2,
    // which IsRectEmpty reports as empty.
    void DeflateRect(LONG dx, LONG dy) { InflateRect(-dx, -dy); }
    // Swaps edges without adjusting for the exclusive side: 5..2 becomes 2..5, which covers pixels
    // 2 to 4 and not 5.
    void NormalizeRect()
    {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }
    // Intersection; an empty result is set to all zeros, as the platform does.
    bool IntersectRect(const RECT& a, const RECT& b)
    {
        // Each of these four lines reads only the field it is about to write, so a or b may be
        // this same rectangle.
        left = std::max(a.left, b.left);
        top = std::max(a.top, b.top);
        right = std::min(a.right, b.right);
        bottom = std::min(a.bottom, b.bottom);
        // Rectangles that merely touch share no pixel: 0..10 and 10..20 meet as 10..10, which is
        // empty.
        if (IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        return true;
    }
    // Bounding rectangle; empty inputs do not count.
    bool UnionRect(const RECT& a, const RECT& b)
    {
        // Without the empty checks an all-zero rectangle would drag the bounds out to the origin.
        CRect ra(a), rb(b);
        if (ra.IsRectEmpty()) {
            *this = rb;
        } else if (rb.IsRectEmpty()) {
            *this = ra;
        } else {
            // All four arguments are computed before SetRect stores any, so passing this rectangle
            // as a or b works.
            SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                    std::max(a.bottom, b.bottom));
        }
        // Reached as empty only when both inputs are; the copied one may hold odd or reversed
        // edges, hence the reset.
        if (IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        return true;
    }
};

#pragma pack(push, 1)
struct BITMAPINFOHEADER {
    DWORD biSize = 0;
    LONG biWidth = 0;
    LONG biHeight = 0;
    WORD biPlanes = 0;
    WORD biBitCount = 0;
    DWORD biCompression = 0;
    DWORD biSizeImage = 0;
    LONG biXPelsPerMeter = 0;
    LONG biYPelsPerMeter = 0;
    DWORD biClrUsed = 0;
    DWORD biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

// The header of a plain bitmap: uncompressed, one plane, bottom-up for a positive height.
inline BITMAPINFOHEADER PlainBitmapHeader(LONG width, LONG height, WORD bitCount)
{
    // Fields not set below stay zero, and a zero biCompression is BI_RGB.
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bitCount;
    return h;
}

// Blue comes first in memory, the reverse of COLORREF, so convert with the two helpers below
// rather than copying the bits.
struct RGBQUAD {
    BYTE rgbBlue = 0;
    BYTE rgbGreen = 0;
    BYTE rgbRed = 0;
    BYTE rgbReserved = 0;
};
static_assert(sizeof(RGBQUAD) == 4);

// A header followed by room for 256 colour-table entries.
struct BITMAPINFO256 {
    // Packed to 40 + 256 * 4 = 1064 bytes, with the colours starting right after the header.
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[256];
};
#pragma pack(pop)

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr DWORD BI_BITFIELDS = 3;
constexpr UINT DIB_RGB_COLORS = 0;

constexpr COLORREF RgbQuadToColor(const RGBQUAD& q)
{
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}
constexpr RGBQUAD ColorToRgbQuad(COLORREF c)
{
    // The top byte of c is dropped: 0x000080FF becomes {0, 128, 255, 0}, and CLR_INVALID would
    // turn into plain white.
    return RGBQUAD{static_cast<BYTE>(GetBValue(c)), static_cast<BYTE>(GetGValue(c)),
                   static_cast<BYTE>(GetRValue(c)), 0};
}
