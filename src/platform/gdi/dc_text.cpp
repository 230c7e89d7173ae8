// Text output of the device context.
#include <algorithm>

#include "platform/gdi/dc.h"
#include "platform/gdi/font_engine.h"
#include "platform/gdi/span_painter.h"
#include "platform/gdi/text_layout.h"

namespace {

// A null font stands for the stock system font. Callers hold the returned pointer while they draw,
// which keeps the cache from dropping the font under them.
std::shared_ptr<RealizedFont> FontOf(HFONT font)
{
    if (!font)
        font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    return RealizedFont::Get(font->lf);
}

CRect Clipped(const RECT& a, const RECT& b)
{
    CRect r;
    r.IntersectRect(a, b);
    return r;
}

} // namespace

// Takes surface coordinates: the callers have already added Shift, and adding it here would move
// the text twice. y is the top of the character cell, not the baseline.
void CDC::PaintText(int x, int y, std::u32string_view line, const RECT& clip)
{
    DibSection* dib;
    CRect surface;
    if (!DeviceTarget(&dib, &surface))
        return;
    CRect box = Clipped(surface, clip);
    if (box.IsRectEmpty())
        return;
    auto font = FontOf(m_font);
    const int baseline = y + font->Metrics().tmAscent;
    SpanPainter painter(*dib, m_textColor, R2_COPYPEN);
    int penX = x;
    for (char32_t c : line) {
        const RealizedFont::Glyph& g = font->GlyphOf(c);
        // A glyph's top counts upwards from the baseline. With y = 100, an ascent of 12 and a top
        // of 9 the baseline is 112 and the bitmap starts at row 103.
        const int gx = penX + g.left, gy = baseline - g.top;
        for (int row = 0; row < g.height; ++row) {
            const int py = gy + row;
            if (py < box.top || py >= box.bottom)
                continue;
            const BYTE* ink = g.pixels.data() + static_cast<std::size_t>(row) * g.width;
            // Neighbouring ink pixels are joined into one fill. The row 0 1 1 0 1 gives the runs 1
            // .. 3 and 4 .. 5, ends exclusive.
            for (int col = 0; col < g.width;) {
                if (!ink[col]) {
                    ++col;
                    continue;
                }
                int end = col;
                while (end < g.width && ink[end])
                    ++end;
                int x0 = std::max<int>(gx + col, box.left), x1 = std::min<int>(gx + end, box.right);
                // Clamping can turn a run that lies wholly outside the box inside out, so it is
                // dropped here.
                if (x0 < x1)
                    painter.Fill(py, x0, x1);
                col = end;
            }
        }
        // The pen advances for clipped and blank glyphs too, because its final position is the
        // right end of the underline and strike-out bars.
        penX += g.advance;
    }
    const LOGFONT& lf = font->Description();
    auto bar = [&](int top) {
        CRect r = Clipped(box, CRect(x, top, penX, top + font->BarThickness()));
        for (int py = r.top; py < r.bottom; ++py)
            painter.Fill(py, r.left, r.right);
    };
    if (lf.lfUnderline)
        bar(baseline + font->UnderlineOffset() - 1);
    if (lf.lfStrikeOut)
        bar(baseline + font->StrikeOffset());
}

// Returns the text height, line count times cell height, even when there is no surface to paint
// on. The caller's rectangle changes only with DT_CALCRECT, which measures and paints nothing.
int CDC::DrawText(std::string_view text, RECT* rect, UINT format)
{
    if (!rect)
        return 0;
    auto font = FontOf(m_font);
    const TEXTMETRIC& tm = font->Metrics();
    const CRect r(*rect);
    auto lines = LayoutLines(DecodeUtf8(text), (format & DT_WORDBREAK) && !(format & DT_SINGLELINE),
                             r.Width(), [&](char32_t c) { return font->Advance(c); });
    // The laid-out pieces are joined with nothing between them. assign leaves exactly one line, so
    // empty text still measures one cell height.
    if (format & DT_SINGLELINE) {
        std::u32string joined;
        for (const auto& l : lines)
            joined += l;
        lines.assign(1, joined);
    }
    const int total = static_cast<int>(lines.size()) * tm.tmHeight;
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const auto& l : lines)
            widest = std::max(widest, font->Width(l));
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }
    const POINT s = Shift();
    CRect device = r;
    device.OffsetRect(s.x, s.y);
    // DT_NOCLIP gives a rectangle larger than any surface; the surface bounds still apply, both to
    // the background and in PaintText.
    const CRect clip = (format & DT_NOCLIP) ? CRect(-(1 << 29), -(1 << 29), 1 << 29, 1 << 29) : device;
    int y = device.top;
    // Vertical alignment needs a single line; otherwise the text starts at the top. A cell of 16
    // in a height of 30 is moved down by 7, and in a height of 10 it begins 3 above the rectangle.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = device.top + (device.Height() - tm.tmHeight) / 2;
        else if (format & DT_BOTTOM)
            y = device.bottom - tm.tmHeight;
    }
    for (const auto& l : lines) {
        const int w = font->Width(l);
        int x = device.left;
        if (format & DT_CENTER)
            x = device.left + (device.Width() - w) / 2;
        else if (format & DT_RIGHT)
            x = device.right - w;
        // The background must go down before the glyphs of its line. It covers the line's own
        // width and not the whole rectangle.
        if (m_bkMode == OPAQUE) {
            DibSection* dib;
            CRect surface;
            if (DeviceTarget(&dib, &surface)) {
                CRect cell = Clipped(Clipped(surface, clip), CRect(x, y, x + w, y + tm.tmHeight));
                SpanPainter bk(*dib, m_bkColor, R2_COPYPEN);
                for (int py = cell.top; py < cell.bottom; ++py)
                    bk.Fill(py, cell.left, cell.right);
            }
        }
        PaintText(x, y, l, clip);
        y += tm.tmHeight;
    }
    return total;
}

bool CDC::ExtTextOut(int x, int y, UINT options, const RECT* rect, std::string_view text)
{
    DibSection* dib;
    CRect surface;
    if (!DeviceTarget(&dib, &surface))
        return false;
    auto font = FontOf(m_font);
    const POINT s = Shift();
    const int dx = x + s.x, dy = y + s.y;
    CRect area;
    if (rect) {
        area = CRect(*rect);
        // The corners may come in either order, and the clipping below needs them sorted.
        area.NormalizeRect();
        area.OffsetRect(s.x, s.y);
    }
    SpanPainter bk(*dib, m_bkColor, R2_COPYPEN);
    auto fill = [&](const CRect& r) {
        CRect c = Clipped(surface, r);
        for (int py = c.top; py < c.bottom; ++py)
            bk.Fill(py, c.left, c.right);
    };
    CRect clip = surface;
    if (rect && (options & ETO_CLIPPED))
        clip = Clipped(surface, area);
    // Painting order matters: the opaque rectangle first, then the background of the text cell,
    // then the glyphs, each over the one before. The rectangle is filled whether or not
    // ETO_CLIPPED is set.
    if (rect && (options & ETO_OPAQUE))
        fill(area);
    const std::u32string codes = DecodeUtf8(text);
    if (m_bkMode == OPAQUE) {
        const int w = font->Width(codes);
        fill(Clipped(clip, CRect(dx, dy, dx + w, dy + font->Metrics().tmHeight)));
    }
    PaintText(dx, dy, codes, clip);
    return true;
}

bool CDC::GetTextMetrics(TEXTMETRIC* tm) const
{
    if (!tm)
        return false;
    *tm = FontOf(m_font)->Metrics();
    return true;
}

// The height is one cell whatever the text holds, so an empty string measures 0 wide but a full
// line high.
CSize CDC::GetTextExtent(std::string_view text) const
{
    auto font = FontOf(m_font);
    return CSize(font->Width(DecodeUtf8(text)), font->Metrics().tmHeight);
}

std::string CDC::GetTextFace() const
{
    return FontOf(m_font)->FaceName();
}
