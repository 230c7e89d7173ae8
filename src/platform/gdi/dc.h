// The device context: drawing state (target surface, origin, clip, pen, brush, font,
// mix mode, colours) plus the primitives the program draws with. Every primitive
// translates by the origin, clips to the clip rectangle and the surface, and returns
// early when nothing is left.
#pragma once

#include <string>
#include <string_view>

#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/win_types.h"

constexpr int R2_COPYPEN = 13;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOT = 6;

constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// DrawText formats.
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;

// ExtTextOut options.
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int RASTERCAPS = 38;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int RC_BITBLT = 0x0001;
constexpr int RC_DI_BITMAP = 0x0080;
constexpr int RC_PALETTE = 0x0100;
constexpr int RC_DIBTODEV = 0x0200;
constexpr int RC_STRETCHBLT = 0x0800;

// GetClipBox results.
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;

struct TEXTMETRIC {
    LONG tmHeight = 0;
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmInternalLeading = 0;
    LONG tmExternalLeading = 0;
    LONG tmAveCharWidth = 0;
    LONG tmMaxCharWidth = 0;
    LONG tmWeight = 0;
};

class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Memory device context, holding a 1 x 1 placeholder bitmap until one is selected.
    bool CreateCompatibleDC(CDC* reference);
    // Drops the context; the selected objects stay alive (they belong to their owners).
    bool DeleteDC();
    bool IsValid() const { return m_valid; }
    // For window contexts: draw onto `surface` with (0, 0) at `origin`, clipped to
    // `clip` (surface pixels).
    void AttachSurface(HBITMAP surface, POINT origin, const RECT& clip);

    // Selecting returns the previous object of the same kind.
    HGDIOBJ SelectObject(HGDIOBJ obj);
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    CGdiObject* SelectStockObject(int which);
    HBITMAP GetCurrentBitmap() const { return m_bitmap; }

    int SetROP2(int mode);
    COLORREF SetTextColor(COLORREF c);
    COLORREF SetBkColor(COLORREF c);
    int SetBkMode(int mode);
    COLORREF GetBkColor() const { return m_bkColor; }
    int GetBkMode() const { return m_bkMode; }
    int GetDeviceCaps(int index) const;
    CPoint SetViewportOrg(int x, int y);
    // Clip box in logical coordinates.
    int GetClipBox(RECT* rect) const;
    // Narrows the clip to a rectangle in logical coordinates.
    int IntersectClipRect(const RECT& rect);

    // Figures: the pen draws the outline, the brush fills the interior.
    bool Rectangle(int l, int t, int r, int b);
    bool Ellipse(int l, int t, int r, int b);
    bool RoundRect(int l, int t, int r, int b, int w, int h);
    bool Polygon(const POINT* points, int count);
    CPoint MoveTo(int x, int y);
    bool LineTo(int x, int y); // the end point is not painted
    COLORREF SetPixel(int x, int y, COLORREF c);
    COLORREF GetPixel(int x, int y) const;
    void FillRect(const RECT* rect, CBrush* brush);
    void FillRect(const RECT* rect, HBRUSH brush);
    void FillSolidRect(const RECT* rect, COLORREF c);

    // Block transfers from the bitmap selected in `src` (SRCCOPY only): nearest
    // pixel, no averaging; a negative source extent mirrors.
    bool BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop);
    bool StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop);
    // Fills with the brush (PATCOPY, PATINVERT) or without it (DSTINVERT, BLACKNESS, WHITENESS).
    bool PatBlt(int x, int y, int w, int h, DWORD rop);

    // Text (UTF-8).
    int DrawText(std::string_view text, RECT* rect, UINT format);
    bool ExtTextOut(int x, int y, UINT options, const RECT* rect, std::string_view text);
    bool GetTextMetrics(TEXTMETRIC* tm) const;
    CSize GetTextExtent(std::string_view text) const;
    // Family name of the face the selected font resolved to.
    std::string GetTextFace() const;

private:
    enum class BoxKind { Rect, Ellipse, RoundRect };
    // The figures drawn in a box: outline by the pen, interior by the brush.
    bool BoxFigure(BoxKind kind, int l, int t, int r, int b, int w, int h);

protected:
    // Drawing surface and clip in surface pixels; false when nothing can be drawn.
    bool DeviceTarget(DibSection** dib, RECT* clip) const;
    POINT Shift() const { return POINT{m_surfaceOrigin.x + m_origin.x, m_surfaceOrigin.y + m_origin.y}; }
    void PaintText(int x, int y, std::u32string_view line, const RECT& clip);

    bool m_valid = false;
    HBITMAP m_bitmap = nullptr;      // target surface
    HBITMAP m_placeholder = nullptr; // the 1 x 1 bitmap of a fresh memory context
    POINT m_surfaceOrigin{};         // where a window's (0, 0) lies on its surface
    POINT m_origin{};                // viewport origin, on top of the surface origin
    RECT m_clip{};                   // surface pixels
    bool m_hasClip = false;
    HPEN m_pen = nullptr;
    HBRUSH m_brush = nullptr;
    HFONT m_font = nullptr;
    int m_rop2 = R2_COPYPEN;
    COLORREF m_textColor = 0;
    COLORREF m_bkColor = RGB(255, 255, 255);
    int m_bkMode = OPAQUE;
    POINT m_pos{};
};
