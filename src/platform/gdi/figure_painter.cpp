/*
 * Paints a figure by collecting its pixels in coverage sets and filling the resulting spans. The
 * caller's callbacks supply the region and the thin outline; a wide pen is made by widening that
 * outline. Each set is normalized after its last addition and before it is read. The outline has
 * to be complete before the interior is painted, since it is subtracted from it.
 */
#include "platform/gdi/figure_painter.h"

#include <algorithm>

#include "platform/gdi/span_painter.h"

namespace {

RECT Intersect(const RECT& a, const RECT& b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Rectangles that do not meet give an empty one and not a negative size: 0 .. 5 with 8 .. 10
    // becomes 8 .. 8.
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    return r;
}

RECT Inflate(const RECT& r, int before, int after)
{
    return RECT{r.left - before, r.top - before, r.right + after, r.bottom + after};
}

} // namespace

void PaintCoverage(DibSection& dib, const Coverage& pixels, COLORREF color, int rop2)
{
    SpanPainter painter(dib, color, rop2);
    pixels.ForEach([&](int y, int x0, int x1) { painter.Fill(y, x0, x1); });
}

void PaintFigure(DibSection& dib, const RECT& clip, const RECT& box, const FigureStyle& style,
                 const std::function<void(Coverage&)>& addRegion,
                 const std::function<void(Coverage&)>& addOutline)
{
    const bool penOn = style.pen && style.pen->style != PS_NULL;
    const bool brushOn = style.brush && style.brush->style != BS_NULL;
    if (!penOn && !brushOn)
        return;
    const int width = penOn ? std::max(1, style.pen->width) : 1;
    const int before = PenReachBefore(width), after = PenReachAfter(width);

    // The pen reaches `before`/`after` beyond the thin outline on each side.
    Coverage outline(Intersect(clip, Inflate(box, before, after)));
    if (penOn) {
        if (width == 1) {
            addOutline(outline);
        } else {
            // The thin outline is needed only where the pen can reach a visible pixel, so the two
            // reaches swap sides. With 1 before and 2 after, pixel 10 is covered from thin pixels
            // 8 .. 11.
            Coverage thin(Intersect(box, Inflate(outline.Bounds(), after, before)));
            addOutline(thin);
            thin.Normalize();
            AddWidened(thin, width, style.tip, outline);
        }
        outline.Normalize();
    }
    if (brushOn) {
        Coverage interior(Intersect(clip, box));
        addRegion(interior);
        interior.Normalize();
        // Without a pen the outline is empty, and the interior keeps its edge pixels.
        interior.Subtract(outline);
        PaintCoverage(dib, interior, style.brush->color, style.rop2);
    }
    if (penOn)
        PaintCoverage(dib, outline, style.pen->color, style.rop2);
}
