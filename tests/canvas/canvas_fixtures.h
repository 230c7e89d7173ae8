// Small pictures for the canvas tests: every depth the canvas can have, with
// seeded random colour tables and rows.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "canvas/dib_section_lite_ex.h"

// One canvas depth for the parameterised suites. `name` becomes part of a test name, so it must be
// unique and hold only letters, digits or underscores. `masks` runs red, green, blue and matters
// only with BI_BITFIELDS.
struct DepthCase {
    const char* name;
    int bits;
    DWORD compression;
    DWORD masks[3];
};

inline std::ostream& operator<<(std::ostream& os, const DepthCase& d)
{
    return os << d.name;
}

inline const std::vector<DepthCase>& EveryDepth()
{
    // Some tests pick a case by position: [2] is pal4, [3] is pal8 and [6] is rgb24. A new depth
    // belongs at the end, or those tests get another picture.
    static const std::vector<DepthCase> cases = {
        {"pal1", 1, BI_RGB, {}},
        {"pal2", 2, BI_RGB, {}},
        {"pal4", 4, BI_RGB, {}},
        {"pal8", 8, BI_RGB, {}},
        {"rgb555", 16, BI_RGB, {}},
        {"rgb565", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}},
        {"rgb24", 24, BI_RGB, {}},
        {"rgb32", 32, BI_RGB, {}},
        {"bgr32fields", 32, BI_BITFIELDS, {0x000000FF, 0x0000FF00, 0x00FF0000}},
        {"rgb101010", 32, BI_BITFIELDS, {0x3FF00000, 0x000FFC00, 0x000003FF}},
    };
    return cases;
}

inline BITMAPINFOHEADER Header(int width, int height, int bits, DWORD compression = BI_RGB)
{
    BITMAPINFOHEADER h = PlainBitmapHeader(width, height, static_cast<WORD>(bits));
    h.biCompression = compression;
    return h;
}

// A canvas of that depth, zero rows, and a colour table of distinct random colours
// at palette depths (entry 0 black, the last white) or the masks at 16 and 32 bits.
inline bool MakeCanvas(CDIBSectionLite& canvas, const DepthCase& d, int width, int height, std::mt19937& rng)
{
    DIBINFO info{};
    info.bmiHeader = Header(width, height, d.bits, d.compression);
    if (d.bits <= 8) {
        const int n = 1 << d.bits;
        for (int i = 0; i < n; ++i) {
            const DWORD c = rng();
            info.bmiColors[i] =
                RGBQUAD{static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16), 0};
        }
        // Set after the loop so the random values cannot replace them. At 1 bit n is 2, and these
        // two are the whole table.
        info.bmiColors[0] = RGBQUAD{0, 0, 0, 0};
        info.bmiColors[n - 1] = RGBQUAD{255, 255, 255, 0};
    } else if (d.compression == BI_BITFIELDS) {
        // The masks overlay the first three 4-byte colour entries, where a BI_BITFIELDS header
        // expects them.
        std::memcpy(info.bmiColors, d.masks, sizeof d.masks);
    }
    return canvas.CreateFromInfo(&info, nullptr);
}

inline void RandomRows(CDIBSectionLite& canvas, std::mt19937& rng)
{
    // Padding and unused bits become random too, so a byte comparison notices when they change.
    for (std::size_t i = 0; i < canvas.RowBytes(); ++i)
        canvas.m_pBits[i] = static_cast<BYTE>(rng());
}

// Rows from a pattern of `colors`, written through WritePixel.
inline void PaintPattern(CDIBSectionLiteEx& canvas, const std::vector<std::string>& rows,
                         const std::vector<COLORREF>& colors)
{
    // Each character is a digit that indexes `colors`: '2' takes colors[2]. rows[0] is the top
    // row.
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x)
            canvas.WritePixel(x, y, colors[rows[y][x] - '0']);
}

inline std::vector<COLORREF> Pixels(const CDIBSectionLiteEx& canvas)
{
    // Top row first: pixel (x, y) lands at index y * width + x.
    std::vector<COLORREF> out;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            out.push_back(canvas.ReadPixel(x, y));
    return out;
}

inline std::vector<BYTE> Rows(const CDIBSectionLite& canvas)
{
    // Stored order, bottom row first and padding included.
    return std::vector<BYTE>(canvas.m_pBits, canvas.m_pBits + canvas.RowBytes());
}

// The largest difference between two colours' channels.
inline int ChannelDistance(COLORREF a, COLORREF b)
{
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8)
        most = std::max(
            most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return most;
}

// Every pixel 4-connected to the seed through pixels whose channels lie within
// `tolerance` of the seed's, breadth first through ReadPixel: the fills' oracle.
inline std::vector<bool> NearArea(const CDIBSectionLiteEx& c, int sx, int sy, int tolerance)
{
    const int W = c.Width(), H = c.Height();
    const COLORREF seed = c.ReadPixel(sx, sy);
    std::vector<bool> in(static_cast<std::size_t>(W) * H, false);
    std::deque<POINT> todo{{sx, sy}};
    in[static_cast<std::size_t>(sy) * W + sx] = true;
    while (!todo.empty()) {
        const POINT p = todo.front();
        todo.pop_front();
        for (POINT n : {POINT{p.x - 1, p.y}, POINT{p.x + 1, p.y}, POINT{p.x, p.y - 1}, POINT{p.x, p.y + 1}}) {
            if (n.x < 0 || n.y < 0 || n.x >= W || n.y >= H || in[static_cast<std::size_t>(n.y) * W + n.x] ||
                ChannelDistance(c.ReadPixel(n.x, n.y), seed) > tolerance)
                continue;
            in[static_cast<std::size_t>(n.y) * W + n.x] = true;
            todo.push_back(n);
        }
    }
    return in;
}
