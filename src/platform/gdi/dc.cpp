/*
 * Draws pixels, fills and pattern operations into a bitmap, either one selected into a memory
 * context or a surface given to AttachSurface. The drawing calls here ask DeviceTarget for the
 * bitmap and the usable rectangle, move their coordinates by Shift() onto the surface, cut them to
 * that rectangle and then write. The clip is kept in surface coordinates, while callers pass
 * logical ones. Selected objects are borrowed: the context frees only its own placeholder bitmap.
 */
#include "platform/gdi/dc.h"

#include "platform/gdi/pixel_format.h"
#include "platform/gdi/span_painter.h"

CDC::CDC() = default;

CDC::~CDC()
{
    DeleteDC();
}

bool CDC::CreateCompatibleDC(CDC* reference)
{
    DeleteDC();
    BITMAPINFOHEADER h = PlainBitmapHeader(1, 1, 1);
    // A 1 by 1 bitmap of one bit is selected until the caller brings a real one; SelectObject
    // hands it back as the previous bitmap, so callers can restore it. `reference` is not used.
    m_placeholder = CreateDIBSection(&h, nullptr, nullptr);
    if (!m_placeholder)
        return false;
    m_valid = true;
    m_bitmap = m_placeholder;
    m_surfaceOrigin = POINT{};
    m_origin = POINT{};
    m_hasClip = false;
    m_pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
    m_brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    m_font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    m_rop2 = R2_COPYPEN;
    m_textColor = 0;
    m_bkColor = RGB(255, 255, 255);
    m_bkMode = OPAQUE;
    m_pos = POINT{};
    return true;
}

// Deletes the placeholder but not a bitmap the caller selected, which stays the caller's. Returns
// whether the context was valid before.
bool CDC::DeleteDC()
{
    bool was = m_valid;
    if (m_placeholder) {
        ::DeleteObject(m_placeholder);
        m_placeholder = nullptr;
    }
    m_valid = false;
    m_bitmap = nullptr;
    m_pen = nullptr;
    m_brush = nullptr;
    m_font = nullptr;
    return was;
}

void CDC::AttachSurface(HBITMAP surface, POINT origin, const RECT& clip)
{
    // Stock objects are set only when the context was not valid, so attaching again keeps the
    // selected pen, brush and font.
    if (!m_valid) {
        m_pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
        m_brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        m_font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    }
    // A null surface leaves the context invalid, and DeviceTarget then refuses to draw.
    m_valid = surface != nullptr;
    m_bitmap = surface;
    m_surfaceOrigin = origin;
    m_origin = POINT{};
    m_clip = clip;
    m_hasClip = true;
}

// Returns the object replaced, so that the caller can select it again when done. Null, or an
// invalid context, changes nothing.
HGDIOBJ CDC::SelectObject(HGDIOBJ obj)
{
    if (!obj || !m_valid)
        return nullptr;
    HGDIOBJ previous = nullptr;
    switch (obj->kind) {
    case GdiKind::Pen:
        previous = m_pen;
        m_pen = static_cast<HPEN>(obj);
        break;
    case GdiKind::Brush:
        previous = m_brush;
        m_brush = static_cast<HBRUSH>(obj);
        break;
    case GdiKind::Font:
        previous = m_font;
        m_font = static_cast<HFONT>(obj);
        break;
    case GdiKind::Bitmap:
        previous = m_bitmap;
        m_bitmap = static_cast<HBITMAP>(obj);
        break;
    case GdiKind::Palette:
        return nullptr;
    }
    return previous;
}

CPen* CDC::SelectObject(CPen* pen)
{
    return static_cast<CPen*>(CGdiObject::FromHandle(SelectObject(pen ? pen->GetSafeHandle() : nullptr)));
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    return static_cast<CBrush*>(
        CGdiObject::FromHandle(SelectObject(brush ? brush->GetSafeHandle() : nullptr)));
}

CFont* CDC::SelectObject(CFont* font)
{
    return static_cast<CFont*>(CGdiObject::FromHandle(SelectObject(font ? font->GetSafeHandle() : nullptr)));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    return static_cast<CBitmap*>(
        CGdiObject::FromHandle(SelectObject(bitmap ? bitmap->GetSafeHandle() : nullptr)));
}

CGdiObject* CDC::SelectStockObject(int which)
{
    return CGdiObject::FromHandle(SelectObject(GetStockObject(which)));
}

int CDC::SetROP2(int mode)
{
    int previous = m_rop2;
    m_rop2 = mode;
    return previous;
}

COLORREF CDC::SetTextColor(COLORREF c)
{
    COLORREF previous = m_textColor;
    // Drops the top byte, leaving only red, green and blue.
    m_textColor = c & 0x00FFFFFF;
    return previous;
}

COLORREF CDC::SetBkColor(COLORREF c)
{
    COLORREF previous = m_bkColor;
    m_bkColor = c & 0x00FFFFFF;
    return previous;
}

int CDC::SetBkMode(int mode)
{
    int previous = m_bkMode;
    m_bkMode = mode;
    return previous;
}

int CDC::GetDeviceCaps(int index) const
{
    switch (index) {
    case HORZRES:
        return m_bitmap ? m_bitmap->Width() : 0;
    case VERTRES:
        return m_bitmap ? m_bitmap->Height() : 0;
    case BITSPIXEL:
        return m_bitmap ? m_bitmap->BitCount() : 0;
    case PLANES:
        return 1;
    case RASTERCAPS:
        return RC_BITBLT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT;
    case LOGPIXELSX:
    case LOGPIXELSY:
        // Fixed at 96 pixels per inch, so 12 points make 16 pixels.
        return 96;
    default:
        return 0;
    }
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    CPoint previous(m_origin);
    // Kept apart from m_surfaceOrigin, so a paint handler can move its origin without losing the
    // window's place on the surface.
    m_origin = POINT{x, y};
    return previous;
}

// Gives the bitmap and the part of it that may be written. A 100 by 50 bitmap with a clip of (80,
// 40, 120, 60) gives (80, 40, 100, 50), so callers that stay inside it stay inside the bitmap. An
// empty result counts as failure and leaves the outputs unset.
bool CDC::DeviceTarget(DibSection** dib, RECT* clip) const
{
    if (!m_valid || !m_bitmap || !m_bitmap->bits)
        return false;
    CRect box(0, 0, m_bitmap->Width(), m_bitmap->Height());
    if (m_hasClip && !box.IntersectRect(box, m_clip))
        return false;
    *dib = m_bitmap;
    *clip = box;
    return true;
}

int CDC::GetClipBox(RECT* rect) const
{
    DibSection* dib;
    CRect box;
    if (!DeviceTarget(&dib, &box)) {
        if (rect)
            *rect = RECT{};
        return NULLREGION;
    }
    POINT s = Shift();
    box.OffsetRect(-s.x, -s.y);
    if (rect)
        *rect = box;
    return SIMPLEREGION;
}

int CDC::IntersectClipRect(const RECT& rect)
{
    DibSection* dib;
    CRect box;
    if (!DeviceTarget(&dib, &box))
        return NULLREGION;
    POINT s = Shift();
    CRect r(rect);
    r.OffsetRect(s.x, s.y);
    CRect result;
    result.IntersectRect(box, r);
    // The clip can only shrink here, and being in surface coordinates it doesn't move with a later
    // SetViewportOrg.
    m_clip = result;
    m_hasClip = true;
    return result.IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF c)
{
    DibSection* dib;
    CRect clip;
    if (!DeviceTarget(&dib, &clip))
        return CLR_INVALID;
    POINT s = Shift();
    POINT p{x + s.x, y + s.y};
    if (!clip.PtInRect(p))
        return CLR_INVALID;
    // SetPixel ignores the mix mode.
    PixelFormat format(*dib);
    // A COLORREF holds red in its low byte and the raw conversion wants it high: 0x0000FF becomes
    // 0xFF0000.
    std::uint32_t raw = format.XrgbToRaw(SwapRedBlue(c & 0x00FFFFFF));
    PixelFormat::WriteRaw(dib->Row(p.y), dib->BitCount(), p.x, raw);
    // Converts the raw value back, so the caller gets the colour the bitmap's format could hold.
    return SwapRedBlue(format.RawToXrgb(raw));
}

COLORREF CDC::GetPixel(int x, int y) const
{
    DibSection* dib;
    CRect clip;
    if (!DeviceTarget(&dib, &clip))
        return CLR_INVALID;
    POINT s = Shift();
    POINT p{x + s.x, y + s.y};
    if (!clip.PtInRect(p))
        return CLR_INVALID;
    PixelFormat format(*dib);
    return SwapRedBlue(format.RawToXrgb(PixelFormat::ReadRaw(dib->Row(p.y), dib->BitCount(), p.x)));
}

void CDC::FillRect(const RECT* rect, CBrush* brush)
{
    FillRect(rect, brush ? brush->Handle() : nullptr);
}

void CDC::FillRect(const RECT* rect, HBRUSH brush)
{
    if (!rect || !brush || brush->style == BS_NULL)
        return;
    FillSolidRect(rect, brush->color);
}

void CDC::FillSolidRect(const RECT* rect, COLORREF c)
{
    DibSection* dib;
    CRect clip;
    if (!rect || !DeviceTarget(&dib, &clip))
        return;
    POINT s = Shift();
    CRect r(*rect);
    r.NormalizeRect();
    r.OffsetRect(s.x, s.y);
    if (!r.IntersectRect(r, clip))
        return;
    // Copies the colour, whatever mode SetROP2 has set.
    SpanPainter painter(*dib, c, R2_COPYPEN);
    for (int y = r.top; y < r.bottom; ++y)
        painter.Fill(y, r.left, r.right);
}

bool CDC::PatBlt(int x, int y, int w, int h, DWORD rop)
{
    DibSection* dib;
    CRect clip;
    if (!DeviceTarget(&dib, &clip))
        return false;
    COLORREF color = 0;
    int mode = R2_COPYPEN;
    switch (rop) {
    case PATCOPY:
    case PATINVERT:
        // An empty brush draws nothing, which counts as success.
        if (!m_brush || m_brush->style == BS_NULL)
            return true;
        color = m_brush->color;
        mode = rop == PATCOPY ? R2_COPYPEN : R2_XORPEN;
        break;
    case DSTINVERT:
        mode = R2_NOT;
        break;
    case BLACKNESS:
        color = 0;
        break;
    case WHITENESS:
        color = RGB(255, 255, 255);
        break;
    default:
        return false;
    }
    POINT s = Shift();
    CRect r(x, y, x + w, y + h);
    // A negative size reaches to the left or up: x 10 with w -4 covers 6 to 10.
    r.NormalizeRect();
    r.OffsetRect(s.x, s.y);
    if (!r.IntersectRect(r, clip))
        return true;
    SpanPainter painter(*dib, color, mode);
    for (int row = r.top; row < r.bottom; ++row)
        painter.Fill(row, r.left, r.right);
    return true;
}
