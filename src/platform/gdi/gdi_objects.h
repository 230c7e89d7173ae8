// Graphics objects (pens, brushes, fonts, DIB sections, palettes) and their handles.
// A handle is a pointer to the object; stock objects are never deleted.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/gdi/win_types.h"

class CGdiObject;

enum class GdiKind { Pen, Brush, Font, Bitmap, Palette };

struct GdiObject {
    explicit GdiObject(GdiKind k) : kind(k) {}
    virtual ~GdiObject() = default;
    GdiKind kind;
    bool stock = false;
    // The wrapper that owns this handle, or a temporary one made by FromHandle.
    CGdiObject* wrapper = nullptr;
    std::unique_ptr<CGdiObject> temporaryWrapper;
};
using HGDIOBJ = GdiObject*;

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;

struct LOGPEN {
    UINT lopnStyle = PS_SOLID;
    POINT lopnWidth{}; // only x is used
    COLORREF lopnColor = 0;
};

struct PenObject : GdiObject {
    PenObject() : GdiObject(GdiKind::Pen) {}
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};
using HPEN = PenObject*;

constexpr int BS_SOLID = 0;
constexpr int BS_NULL = 1;

struct BrushObject : GdiObject {
    BrushObject() : GdiObject(GdiKind::Brush) {}
    int style = BS_SOLID;
    COLORREF color = 0;
};
using HBRUSH = BrushObject*;

constexpr int LF_FACESIZE = 32;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;

struct LOGFONT {
    LONG lfHeight = 0;
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = 0;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};
};

struct FontObject : GdiObject {
    FontObject() : GdiObject(GdiKind::Font) {}
    LOGFONT lf{};
};
using HFONT = FontObject*;

struct PaletteObject : GdiObject {
    PaletteObject() : GdiObject(GdiKind::Palette) {}
    int count = 0;
    RGBQUAD entries[256]{};
};
using HPALETTE = PaletteObject*;

// A device-independent bitmap: bottom-up rows padded to 4 bytes, any of 1, 2, 4, 8,
// 16, 24 or 32 bits per pixel. The raster layer draws straight into `bits`.
struct DibSection : GdiObject {
    DibSection() : GdiObject(GdiKind::Bitmap) {}
    ~DibSection() override;
    BITMAPINFOHEADER header{};  // biHeight is positive: rows bottom-up
    RGBQUAD colors[256]{};      // the colour table the section was created with
    int colorCount = 0;         // entries of `colors` in use (palette depths)
    DWORD masks[3] = {0, 0, 0}; // red, green, blue channel masks at 16 and 32 bits
    BYTE* bits = nullptr;
    std::size_t stride = 0;
    std::size_t byteSize = 0;
    bool mapped = false; // `bits` came from mmap rather than the heap

    int Width() const { return header.biWidth; }
    int Height() const { return header.biHeight; }
    int BitCount() const { return header.biBitCount; }
    // Picture row y (0 at the top).
    BYTE* Row(int y) const { return bits + stride * static_cast<std::size_t>(Height() - 1 - y); }
};
using HBITMAP = DibSection*;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_PALETTE = 15;

HGDIOBJ GetStockObject(int which);
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* lp);
HBRUSH CreateSolidBrush(COLORREF color);
HFONT CreateFontIndirect(const LOGFONT* lf);
HPALETTE CreatePalette(int count, const RGBQUAD* entries);
// Deletes a non-stock object; false for a stock object or null.
bool DeleteObject(HGDIOBJ obj);
// Copies an object's description (LOGFONT, LOGPEN, DibSection header) into `out`;
// the number of bytes written, 0 when the kind or size does not fit.
int GetObject(HGDIOBJ obj, int size, void* out);

// Largest pixel-row allocation a DIB section may make (bytes). Bigger requests fail
// as memory exhausted without allocating. Default 1 GiB.
std::size_t GetDibMemoryCap();
void SetDibMemoryCap(std::size_t bytes);

// Creates a DIB section from a header and (for palette depths) its colour table,
// with masks in the first three table entries when biCompression is BI_BITFIELDS.
// Only BI_RGB and BI_BITFIELDS are accepted. Rows start zeroed. Null on failure.
HBITMAP CreateDIBSection(const BITMAPINFOHEADER* header, const RGBQUAD* colors, void** bitsOut);
// Gives an existing section the header, colour table and masks of another of the same
// size and row length, keeping its memory (and so its pixels); false, with the section
// unchanged, when the header does not fit it.
bool RedescribeDIBSection(HBITMAP dib, const BITMAPINFOHEADER* header, const RGBQUAD* colors);

// MFC-style owning wrappers.
class CGdiObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject();

    HGDIOBJ m_hObject = nullptr;
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    bool Attach(HGDIOBJ h);
    HGDIOBJ Detach();
    bool DeleteObject();
    // The wrapper of a handle: its owner, or a temporary one that never deletes it.
    static CGdiObject* FromHandle(HGDIOBJ h);

protected:
    bool m_bTemporary = false;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    bool CreatePen(int style, int width, COLORREF color);
    bool CreatePenIndirect(const LOGPEN* lp);
    HPEN Handle() const { return static_cast<HPEN>(m_hObject); }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    bool CreateSolidBrush(COLORREF color);
    bool CreateStockObject(int which);
    HBRUSH Handle() const { return static_cast<HBRUSH>(m_hObject); }
};

class CFont : public CGdiObject {
public:
    bool CreateFontIndirect(const LOGFONT* lf);
    bool GetLogFont(LOGFONT* lf) const;
    HFONT Handle() const { return static_cast<HFONT>(m_hObject); }
};

class CPalette : public CGdiObject {
public:
    bool CreatePalette(int count, const RGBQUAD* entries);
    HPALETTE Handle() const { return static_cast<HPALETTE>(m_hObject); }
};

class CBitmap : public CGdiObject {
public:
    HBITMAP Handle() const { return static_cast<HBITMAP>(m_hObject); }
};
