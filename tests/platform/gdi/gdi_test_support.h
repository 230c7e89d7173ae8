// Surfaces of every pixel format, and pictures of them as text grids.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_objects.h"

struct PixelFormatCase {
    const char* name;
    int bits;
    DWORD compression;
    DWORD masks[3];
};

inline std::vector<PixelFormatCase> AllPixelFormats()
{
    return {
        {"bpp1", 1, BI_RGB, {}},
        {"bpp2", 2, BI_RGB, {}},
        {"bpp4", 4, BI_RGB, {}},
        {"bpp8", 8, BI_RGB, {}},
        {"bpp16_555", 16, BI_RGB, {}},
        {"bpp16_565", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}},
        {"bpp24", 24, BI_RGB, {}},
        {"bpp32", 32, BI_RGB, {}},
        {"bpp32_bgr", 32, BI_BITFIELDS, {0x000000FF, 0x0000FF00, 0x00FF0000}},
    };
}

inline std::string FormatName(const testing::TestParamInfo<PixelFormatCase>& info)
{
    return info.param.name;
}

// The colours every palette in these tests holds (1-bit pictures: the first two).
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

inline HBITMAP MakeSection(const PixelFormatCase& f, int w, int h)
{
    BITMAPINFO256 info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(f.bits);
    info.bmiHeader.biCompression = f.compression;
    if (f.compression == BI_BITFIELDS) {
        std::memcpy(info.bmiColors, f.masks, sizeof f.masks);
    } else if (f.bits <= 8) {
        const COLORREF first[4] = {kBlack, kWhite, kRed, kBlue};
        int n = 1 << f.bits;
        for (int i = 0; i < n; ++i) {
            COLORREF c = i < 4 ? first[i] : RGB(i * 7 % 256, i * 13 % 256, i * 29 % 256);
            info.bmiColors[i] = ColorToRgbQuad(c);
        }
    }
    return CreateDIBSection(&info.bmiHeader, info.bmiColors, nullptr);
}

// A memory context drawing on a fresh section, released with it.
class Surface {
public:
    Surface(const PixelFormatCase& f, int w, int h) : m_dib(MakeSection(f, w, h))
    {
        m_dc.CreateCompatibleDC(nullptr);
        m_old = m_dc.SelectObject(m_dib);
    }
    ~Surface()
    {
        m_dc.SelectObject(m_old);
        DeleteObject(m_dib);
    }
    CDC& dc() { return m_dc; }
    HBITMAP dib() const { return m_dib; }
    int width() const { return m_dib->Width(); }
    int height() const { return m_dib->Height(); }
    void Fill(COLORREF c)
    {
        CRect all(0, 0, width(), height());
        m_dc.FillSolidRect(&all, c);
    }

private:
    HBITMAP m_dib;
    CDC m_dc;
    HGDIOBJ m_old = nullptr;
};

// One character per pixel: '#' for `ink`, '.' for `paper`, '?' for anything else.
inline std::string Picture(CDC& dc, int w, int h, COLORREF ink, COLORREF paper)
{
    std::string s;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            COLORREF c = dc.GetPixel(x, y);
            s += c == ink ? '#' : c == paper ? '.' : '?';
        }
        s += '\n';
    }
    return s;
}

// Joins grid rows written one string per row in a test.
inline std::string Rows(std::initializer_list<const char*> rows)
{
    std::string s;
    for (const char* r : rows) {
        s += r;
        s += '\n';
    }
    return s;
}

// Every raw byte of a section's rows, for exact before/after comparison.
inline std::vector<BYTE> Bytes(HBITMAP dib)
{
    return std::vector<BYTE>(dib->bits, dib->bits + dib->byteSize);
}
