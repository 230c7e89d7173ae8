/*
 * Builds the outline of a tip, or of the area it covers between two points, as a CToolFigure and
 * paints that in one go. Down stamps the tip once; Move, which also serves the lift, sweeps it
 * from m_ptLast to the new point. m_ptLast links the steps, so a sweep starts where the previous
 * one ended. The figure carries its own dirty rectangle, which goes to WillChange before painting
 * and back to the caller after it.
 */
#include "tools/brush_tool.h"

#include <algorithm>
#include <cmath>

#include "canvas/dib_section_lite_ex.h"
#include "tools/tool_host.h"
#include "tools/tool_painter.h"

CBrushTool::Tip CBrushTool::TipOf(int shape)
{
    if (shape < 1 || shape > 12) {
        return NoTip;
    }
    static constexpr Tip kTips[4] = {Circular, Square, ForwardDiagonal, BackwardDiagonal};
    // Three consecutive shapes share a tip: shape 8 gives 7 / 3 = 2, ForwardDiagonal, and TipSize
    // uses the remainder 1 to pick size 4.
    return kTips[(shape - 1) / 3];
}

int CBrushTool::TipSize(int shape)
{
    const Tip tip = TipOf(shape);
    if (tip == NoTip) {
        return 0;
    }
    static constexpr int kCircleSizes[3] = {3, 4, 8};
    static constexpr int kOtherSizes[3] = {2, 4, 8};
    const int step = (shape - 1) % 3;
    return tip == Circular ? kCircleSizes[step] : kOtherSizes[step];
}

CSize CBrushTool::SweepOffsets(int dx, int dy, int h)
{
    // The quotient in single precision and the root in double, as the offsets have
    // always been computed: u = h for moves steeper than 30 degrees, v = h for moves
    // flatter than 60 degrees.
    const float d2 = static_cast<float>(dx * dx + dy * dy);
    // The move must not be (0, 0), which would divide by zero; SweepFigure returns early for that
    // case.
    const float qy = static_cast<float>(dy * dy) / d2;
    const float qx = static_cast<float>(dx * dx) / d2;
    // The cast drops the fraction before h is applied, hence 0 or h and nothing between. For a
    // move of (10, 2) with h = 2 the roots are about 0.20 and 0.98, giving u = 0 and v = 2.
    const int u = h * static_cast<int>(std::sqrt(static_cast<double>(qy)) + 0.5);
    const int v = h * static_cast<int>(std::sqrt(static_cast<double>(qx)) + 0.5);
    return CSize(u, v);
}

CToolFigure CBrushTool::StampFigure(int shape, int x, int y)
{
    const int k = TipSize(shape);
    const int h = k / 2;
    CToolFigure f;
    switch (TipOf(shape)) {
    case Circular:
        f.AddEllipse(x - h, y - h, x - h + k, y - h + k);
        f.m_rcDirty.SetRect(x - h, y - h, x - h + k + 1, y - h + k + 1);
        break;
    case Square:
        // Polygon corners are painted pixels, so the far ones sit at k - 1, while the dirty
        // rectangle excludes its right and bottom edges and ends at k. A 4-pixel square at (10,
        // 10) has corners at 8 and 11 and a dirty range of 8 to 12.
        f.SetPolygon(
            {{x - h, y - h}, {x - h + k - 1, y - h}, {x - h + k - 1, y - h + k - 1}, {x - h, y - h + k - 1}});
        f.m_rcDirty.SetRect(x - h, y - h, x - h + k, y - h + k);
        break;
    case ForwardDiagonal:
        f.SetPolygon({{x + h - 1, y - h}, {x + h - k, y - h + k - 1}});
        f.m_rcDirty.SetRect(x + h - k, y - h, x + h, y - h + k);
        break;
    case BackwardDiagonal:
        f.SetPolygon({{x - h, y - h}, {x - h + k - 1, y - h + k - 1}});
        f.m_rcDirty.SetRect(x - h, y - h, x - h + k, y - h + k);
        break;
    case NoTip:
        break;
    }
    return f;
}

namespace {

// Joins the circles at both ends with a four-cornered band whose ends lie across the move. For
// size 4 from (10, 10) to (20, 10) the offsets are u = 0 and v = 2, so the band's corners lie on
// rows 8 and 11.
void SweepCircle(CToolFigure& f, int k, int ox, int oy, int x, int y)
{
    const int h = k / 2;
    const CSize offsets = CBrushTool::SweepOffsets(ox - x, oy - y, h);
    const int u = offsets.cx;
    const int v = offsets.cy;
    f.AddEllipse(x - h, y - h, x - h + k, y - h + k);
    f.AddEllipse(ox - h, oy - h, ox - h + k, oy - h + k);
    // Moves down-right or up-left need band ends that slant from bottom left to top right; the
    // others slant the opposite way. With the wrong slant a diagonal band would collapse along its
    // own direction.
    if ((ox <= x && oy <= y) || (ox > x && oy > y)) {
        f.SetPolygon({{ox - u, oy + v - 1}, {ox + u - 1, oy - v}, {x + u - 1, y - v}, {x - u, y + v - 1}});
    } else {
        f.SetPolygon({{ox - u, oy - v}, {ox + u - 1, oy + v - 1}, {x + u - 1, y + v - 1}, {x - u, y - v}});
    }
    f.m_rcDirty.SetRect(std::min(ox, x) - h, std::min(oy, y) - h, std::max(ox, x) - h + k + 1,
                        std::max(oy, y) - h + k + 1);
}

void SweepSquare(CToolFigure& f, int k, int ox, int oy, int x, int y)
{
    const int h = k / 2;
    const int OL = ox - h, OT = oy - h;
    const int NL = x - h, NT = y - h;
    const int e = k - 1;
    // One branch per direction, each tracing the hull of both squares and leaving out the two
    // corners that fall inside it. With k = 4, (10, 10) to (13, 12) runs from corner (8, 8) to
    // (11, 10) and gives a dirty rectangle of (8, 8, 15, 14). A straight move flattens the hexagon
    // to a rectangle.
    if (OL <= NL && OT <= NT) {
        f.SetPolygon({{OL, OT}, {OL + e, OT}, {NL + e, NT}, {NL + e, NT + e}, {NL, NT + e}, {OL, OT + e}});
        f.m_rcDirty.SetRect(OL, OT, NL + k, NT + k);
    } else if (OL <= NL) {
        f.SetPolygon({{NL, NT}, {NL + e, NT}, {NL + e, NT + e}, {OL + e, OT + e}, {OL, OT + e}, {OL, OT}});
        f.m_rcDirty.SetRect(OL, NT, NL + k, OT + k);
    } else if (OT > NT) {
        f.SetPolygon({{NL, NT}, {NL + e, NT}, {OL + e, OT}, {OL + e, OT + e}, {OL, OT + e}, {NL, NT + e}});
        f.m_rcDirty.SetRect(NL, NT, OL + k, OT + k);
    } else {
        f.SetPolygon({{OL, OT}, {OL + e, OT}, {OL + e, OT + e}, {NL + e, NT + e}, {NL, NT + e}, {NL, NT}});
        f.m_rcDirty.SetRect(NL, OT, OL + k, NT + k);
    }
}

void SweepForward(CToolFigure& f, int k, int ox, int oy, int x, int y)
{
    const int h = k / 2;
    const int OR = ox + h, NR = x + h;
    const int OT = oy - h, NT = y - h;
    // Slides the same two end pixels that StampFigure uses, which makes the sweep a parallelogram.
    // It flattens to a line when the move runs along the diagonal itself.
    f.SetPolygon({{OR - 1, OT}, {NR - 1, NT}, {NR - k, NT + k - 1}, {OR - k, OT + k - 1}});
    f.m_rcDirty.SetRect(std::min(OR, NR) - k, std::min(OT, NT), std::max(OR, NR), std::max(OT, NT) + k);
}

void SweepBackward(CToolFigure& f, int k, int ox, int oy, int x, int y)
{
    const int h = k / 2;
    const int OL = ox - h, NL = x - h;
    const int OT = oy - h, NT = y - h;
    // The order old start, new start, new end, old end keeps the sides from crossing.
    f.SetPolygon({{OL, OT}, {NL, NT}, {NL + k - 1, NT + k - 1}, {OL + k - 1, OT + k - 1}});
    f.m_rcDirty.SetRect(std::min(OL, NL), std::min(OT, NT), std::max(OL, NL) + k, std::max(OT, NT) + k);
}

} // namespace

CToolFigure CBrushTool::SweepFigure(int shape, CPoint from, int x, int y)
{
    CToolFigure f;
    if (from == CPoint(x, y)) {
        return f;
    }
    const int k = TipSize(shape);
    switch (TipOf(shape)) {
    case Circular:
        SweepCircle(f, k, from.x, from.y, x, y);
        break;
    case Square:
        SweepSquare(f, k, from.x, from.y, x, y);
        break;
    case ForwardDiagonal:
        SweepForward(f, k, from.x, from.y, x, y);
        break;
    case BackwardDiagonal:
        SweepBackward(f, k, from.x, from.y, x, y);
        break;
    case NoTip:
        break;
    }
    return f;
}

CRect& CBrushTool::Down(CRect& dirty, int x, int y)
{
    const CToolFigure figure = StampFigure(m_nShape, x, y);
    dirty.SetRectEmpty();
    m_pCanvas->WillChange(figure.m_rcDirty);
    if (figure.HasDrawing() && CToolPainter::Paint(m_pCanvas->Picture(), m_crColor, figure)) {
        dirty = figure.m_rcDirty;
    }
    // Recorded even when the stamp could not be painted, so the first move has a start to sweep
    // from.
    m_ptLast = CPoint(x, y);
    m_pCanvas->SetModifiedFlag(true);
    return dirty;
}

CRect& CBrushTool::Move(CRect& dirty, int x, int y)
{
    dirty.SetRectEmpty();
    if (m_ptLast == CPoint(x, y)) {
        return dirty;
    }
    const CToolFigure figure = SweepFigure(m_nShape, m_ptLast, x, y);
    if (figure.HasDrawing()) {
        m_pCanvas->WillChange(figure.m_rcDirty);
        // A step that could not paint keeps the last point, so the next move bridges the gap.
        if (!CToolPainter::Paint(m_pCanvas->Picture(), m_crColor, figure)) {
            return dirty;
        }
        dirty = figure.m_rcDirty;
    }
    // Also reached when the figure has nothing to draw, so the position still follows the stylus.
    m_ptLast = CPoint(x, y);
    return dirty;
}

// Leaves m_ptLast alone, so the next move sweeps from where the stylus rested.
CRect& CBrushTool::Timer(CRect& dirty)
{
    dirty.SetRectEmpty();
    return dirty;
}
