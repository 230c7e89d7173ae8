// Figures and lines of the device context: translate, clip, gather, paint.
#include <algorithm>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/figure_painter.h"
#include "platform/gdi/raster/line_raster.h"
#include "platform/gdi/raster/polygon_raster.h"
#include "platform/gdi/raster/row_shape.h"
#include "platform/gdi/span_painter.h"

namespace {

// Far enough outside any surface, small enough for the rasterisers' arithmetic.
constexpr long long kCoordLimit = 1LL << 29;

// Logical coordinate to surface coordinate. The sum is formed in 64 bits and then held within the
// limit, so a huge coordinate cannot wrap to the other side: 2147483647 with a shift of 10 becomes
// 536870912.
LONG Place(long long v, long long shift)
{
    return static_cast<LONG>(std::clamp(v + shift, -kCoordLimit, kCoordLimit));
}

// Figures accept their corners in either order.
RECT NormalBox(int l, int t, int r, int b, POINT s)
{
    RECT box{Place(std::min(l, r), s.x), Place(std::min(t, b), s.y), Place(std::max(l, r), s.x),
             Place(std::max(t, b), s.y)};
    return box;
}

} // namespace

// Common path of the three box figures. It fails only when there is no target to draw on; an empty
// box is a success that paints nothing.
bool CDC::BoxFigure(BoxKind kind, int l, int t, int r, int b, int w, int h)
{
    DibSection* dib;
    RECT clip;
    if (!DeviceTarget(&dib, &clip))
        return false;
    RECT box = NormalBox(l, t, r, b, Shift());
    // Two different corners can also meet here after clamping: 600000000 and 700000000 both become
    // 536870912, and such a box lies far outside the surface anyway.
    if (box.left == box.right || box.top == box.bottom)
        return true;
    RowShape shape = kind == BoxKind::Rect      ? RowShape::Rect(box)
                     : kind == BoxKind::Ellipse ? RowShape::Ellipse(box)
                                                : RowShape::RoundRect(box, w, h);
    FigureStyle style{m_pen, m_brush, m_rop2, kind == BoxKind::Rect ? PenTip::Square : PenTip::Round};
    // The callbacks hold shape by reference. That works because PaintFigure calls them before it
    // returns and does not keep them.
    PaintFigure(
        *dib, clip, box, style, [&](Coverage& c) { shape.AddFill(c); },
        [&](Coverage& c) { shape.AddOutline(c); });
    return true;
}

bool CDC::Rectangle(int l, int t, int r, int b)
{
    return BoxFigure(BoxKind::Rect, l, t, r, b, 0, 0);
}

bool CDC::Ellipse(int l, int t, int r, int b)
{
    return BoxFigure(BoxKind::Ellipse, l, t, r, b, 0, 0);
}

bool CDC::RoundRect(int l, int t, int r, int b, int w, int h)
{
    return BoxFigure(BoxKind::RoundRect, l, t, r, b, w, h);
}

// Two points are enough for a call to succeed; fewer, or a null array, fail before the target is
// asked for.
bool CDC::Polygon(const POINT* points, int count)
{
    DibSection* dib;
    RECT clip;
    if (!points || count < 2 || !DeviceTarget(&dib, &clip))
        return false;
    POINT s = Shift();
    std::vector<POINT> pts(static_cast<std::size_t>(count));
    // The box starts inside out so that the first point sets all four edges. The added 1 makes
    // right and bottom exclusive, so a lone x of 5 gives 5 .. 6.
    RECT box{LONG(kCoordLimit), LONG(kCoordLimit), LONG(-kCoordLimit), LONG(-kCoordLimit)};
    for (int i = 0; i < count; ++i) {
        pts[i] = POINT{Place(points[i].x, s.x), Place(points[i].y, s.y)};
        box.left = std::min(box.left, pts[i].x);
        box.top = std::min(box.top, pts[i].y);
        box.right = std::max(box.right, pts[i].x + 1);
        box.bottom = std::max(box.bottom, pts[i].y + 1);
    }
    FigureStyle style{m_pen, m_brush, m_rop2, PenTip::Round};
    // The region includes the outline pixels, as PaintFigure expects. With a pen they are
    // subtracted again before the brush paints; without one they stay and take the brush colour.
    PaintFigure(
        *dib, clip, box, style,
        [&](Coverage& c) {
            AddPolygonInterior(pts.data(), count, c);
            AddPolygonOutline(pts.data(), count, c);
        },
        [&](Coverage& c) { AddPolygonOutline(pts.data(), count, c); });
    return true;
}

// The position is kept in logical units. The shift is added only when LineTo draws, so a change of
// origin between the two calls affects the start point as well.
CPoint CDC::MoveTo(int x, int y)
{
    CPoint previous(m_pos);
    m_pos = POINT{x, y};
    return previous;
}

bool CDC::LineTo(int x, int y)
{
    POINT from = m_pos;
    // The position moves before any check, so it advances even when there is no target, no pen or
    // nothing visible.
    m_pos = POINT{x, y};
    DibSection* dib;
    RECT clip;
    if (!DeviceTarget(&dib, &clip))
        return false;
    if (!m_pen || m_pen->style == PS_NULL || (from.x == x && from.y == y))
        return true;
    POINT s = Shift();
    POINT a{Place(from.x, s.x), Place(from.y, s.y)};
    POINT b{Place(x, s.x), Place(y, s.y)};
    if (m_pen->width <= 1) {
        LineRaster line(a, b);
        long long first, last;
        // Only the indices whose pixels fall within the clip are walked, so a very long line costs
        // no more than its visible part.
        if (!line.ClipRange(clip, &first, &last))
            return true;
        // The end pixel is left out, so that in a chain of lines a joint is plotted once, by the
        // line that starts there. From (0,0) to (3,0) the pixels at x = 0, 1 and 2 are painted.
        // With an inverting mix a second plot would undo the first.
        const long long skip = line.IndexOf(b);
        SpanPainter painter(*dib, m_pen->color, m_rop2);
        for (long long i = first; i <= last; ++i)
            if (i != skip) {
                POINT p = line.At(i);
                painter.Plot(p.x, p.y);
            }
        return true;
    }
    // A thick line has a cap at both ends, so it looks the same drawn either way.
    RECT box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
    // Without a brush PaintFigure does not call the region callback, so an empty one will do.
    FigureStyle style{m_pen, nullptr, m_rop2, PenTip::Round};
    PaintFigure(
        *dib, clip, box, style, [](Coverage&) {}, [&](Coverage& c) { AddLine(a, b, c); });
    return true;
}
