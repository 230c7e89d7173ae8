// A small picture with a modified mark for the freehand tool tests, and ways to look at
// which pixels a step painted.
#pragma once

#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "canvas/dib_section_lite_ex.h"
#include "tools/tool_host.h"

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

using PixelSet = std::set<std::pair<int, int>>;

// What the tools paint: a picture and the mark they set when they change it.
class TestDoc : public CToolCanvas {
public:
    CDIBSectionLiteEx& Picture() override { return m_picture; }
    void SetModifiedFlag(bool modified = true) override { m_bModified = modified; }
    bool IsModified() const { return m_bModified; }
    // Every rectangle announced before a change, so a test can check that nothing was
    // drawn outside them.
    void WillChange(const RECT& rect) override { m_announced.push_back(rect); }

    CDIBSectionLiteEx m_picture;
    std::vector<CRect> m_announced;

private:
    bool m_bModified = false;
};

class ToolCanvas {
public:
    explicit ToolCanvas(int width = 64, int height = 64, int bits = 24, COLORREF fill = kWhite)
        : m_width(width), m_height(height), m_bits(bits), m_fill(fill)
    {
        Clear();
    }

    CDIBSectionLiteEx& Picture() { return doc.m_picture; }

    // Recreates the picture in the fill colour.
    void Clear()
    {
        DIBINFO info{};
        info.bmiHeader.biSize = 40;
        info.bmiHeader.biWidth = m_width;
        info.bmiHeader.biHeight = m_height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = static_cast<WORD>(m_bits);
        info.bmiHeader.biCompression = BI_RGB;
        int fillIndex = 0;
        if (m_bits == 8) {
            // A 6 x 6 x 6 colour cube: black, white and the primaries are exact.
            int n = 0;
            for (int r = 0; r < 6; ++r) {
                for (int g = 0; g < 6; ++g) {
                    for (int b = 0; b < 6; ++b, ++n) {
                        info.bmiColors[n] = RGBQUAD{static_cast<BYTE>(b * 51), static_cast<BYTE>(g * 51),
                                                    static_cast<BYTE>(r * 51), 0};
                        if (RgbQuadToColor(info.bmiColors[n]) == m_fill) {
                            fillIndex = n;
                        }
                    }
                }
            }
            info.bmiHeader.biClrUsed = 216;
        }
        const std::size_t stride = (static_cast<std::size_t>(m_width) * m_bits + 31) / 32 * 4;
        std::vector<BYTE> rows(stride * m_height);
        for (int y = 0; y < m_height; ++y) {
            BYTE* row = rows.data() + stride * y;
            for (int x = 0; x < m_width; ++x) {
                if (m_bits == 8) {
                    row[x] = static_cast<BYTE>(fillIndex);
                } else {
                    const int bytes = m_bits / 8;
                    row[x * bytes] = static_cast<BYTE>(GetBValue(m_fill));
                    row[x * bytes + 1] = static_cast<BYTE>(GetGValue(m_fill));
                    row[x * bytes + 2] = static_cast<BYTE>(GetRValue(m_fill));
                }
            }
        }
        doc.m_picture.CreateFromInfo(&info, rows.data());
        doc.SetModifiedFlag(false);
    }

    COLORREF At(int x, int y) const { return doc.m_picture.ReadPixel(x, y); }

    // Fills the picture with colours that differ from pixel to pixel in every channel.
    void Pattern()
    {
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                doc.m_picture.WritePixel(x, y,
                                         RGB(x * 37 + y * 5, y * 29 + x * 3, (x * y * 13) ^ (x + 7 * y)));
            }
        }
    }

    // Pixels whose colour differs from the same pixel of `other`.
    PixelSet Differences(const ToolCanvas& other) const
    {
        PixelSet set;
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                if (At(x, y) != other.At(x, y)) {
                    set.insert({x, y});
                }
            }
        }
        return set;
    }

    // Every pixel that no longer has the fill colour.
    PixelSet Painted() const
    {
        PixelSet set;
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                if (At(x, y) != m_fill) {
                    set.insert({x, y});
                }
            }
        }
        return set;
    }

    // Rows of '#' (painted) and '.' (fill colour) over `area`, for grids written in tests.
    std::string Map(const CRect& area) const
    {
        std::string map;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                map += At(x, y) == m_fill ? '.' : '#';
            }
            map += '\n';
        }
        return map;
    }

    TestDoc doc;

private:
    int m_width;
    int m_height;
    int m_bits;
    COLORREF m_fill;
};

inline PixelSet RectPixels(const CRect& r)
{
    PixelSet set;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            set.insert({x, y});
        }
    }
    return set;
}

// Pixels of `set` outside `r`.
inline PixelSet Outside(const PixelSet& set, const CRect& r)
{
    PixelSet out;
    for (const auto& p : set) {
        if (!r.PtInRect(POINT{p.first, p.second})) {
            out.insert(p);
        }
    }
    return out;
}

inline bool Contains(const PixelSet& set, const PixelSet& part)
{
    for (const auto& p : part) {
        if (!set.count(p)) {
            return false;
        }
    }
    return true;
}

inline void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
