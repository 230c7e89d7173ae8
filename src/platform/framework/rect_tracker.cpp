/*
 * Draws a dashed frame around a rectangle, tells which part of it a point grabs, and runs the drag
 * that moves or resizes it. Track and TrackRubberBand both end in TrackHandle, which puts its
 * callbacks into the shared FrameworkState and runs a modal loop while mouse events change m_rect.
 * The outline of a drag is drawn by inversion, so each drawing must be undone by a second one with
 * the same rectangle. Frame, handles and hit testing all start from HitRect and so agree on where
 * the frame lies.
 */
#include "platform/framework/rect_tracker.h"

#include <algorithm>
#include <cstdlib>

#include "platform/framework/dialog.h"
#include "platform/framework/framework_state.h"
#include "platform/framework/modal_scope.h"
#include "platform/framework/window_system.h"
#include "platform/framework/wnd.h"

namespace {
constexpr int kDash = 3;

// The frame's lines, dashes and handles grow with the UI scale, so that they stay as
// visible and as easy to grab on a high-density screen.
int LineWidth()
{
    return DialogScale();
}

// Edges far outside the clip box are pulled in to just outside it, so a frame around a
// very large rectangle costs no more than one around the window, and looks the same.
CRect PullToClip(const CRect& r, const CRect& clip)
{
    // Twice the line width, so that a pulled-in edge lies outside the clip box with its whole
    // thickness and none of it shows.
    const LONG margin = 2 * LineWidth();
    auto pull = [margin](LONG v, LONG lo, LONG hi) { return std::clamp(v, lo - margin, hi + margin); };
    return CRect(pull(r.left, clip.left, clip.right), pull(r.top, clip.top, clip.bottom),
                 pull(r.right, clip.left, clip.right), pull(r.bottom, clip.top, clip.bottom));
}

// One dashed edge, `width` pixels thick: `count` pixels from (x, y) stepping by
// (dx, dy), the pattern of dashes `width` times as long counted from the edge's first
// pixel. Only the part inside `clip` is painted.
void DashedEdge(CDC* dc, const CRect& clip, LONG x, LONG y, int dx, int dy, LONG count, COLORREF gap,
                bool paintGaps, int width)
{
    const int dashLength = kDash * width;
    LONG first = 0, last = count;
    if (dx) {
        if (y + width <= clip.top || y >= clip.bottom)
            return;
        first = std::max<LONG>(0, clip.left - x);
        last = std::min<LONG>(count, clip.right - x);
    } else {
        if (x + width <= clip.left || x >= clip.right)
            return;
        first = std::max<LONG>(0, clip.top - y);
        last = std::min<LONG>(count, clip.bottom - y);
    }
    for (LONG i = first; i < last;) {
        bool dash = (i / dashLength) % 2 == 0;
        // A run ends at the next multiple of the dash length or at the cut. With width 1, pixels 4
        // to 9 of an edge give the runs 4-5, 6-8 and 9; i / 3 is 1, 2 and 3 there, so gap, dash,
        // gap, just as on the uncut edge.
        LONG runEnd = std::min<LONG>(last, (i / dashLength + 1) * dashLength);
        if (dash || paintGaps) {
            // Right and bottom are exclusive: along the edge the run ends one past its last pixel,
            // across it the run is `width` thick.
            CRect run(x + dx * i, y + dy * i, x + dx * (runEnd - 1) + (dx ? 1 : width),
                      y + dy * (runEnd - 1) + (dy ? 1 : width));
            dc->FillSolidRect(&run, dash ? RGB(0, 0, 0) : gap);
        }
        i = runEnd;
    }
}

// The outline shown while the stylus drags: inverted pixels, so drawing it twice
// leaves the window as it was.
void InvertOutline(CWnd* wnd, const CRect& hit)
{
    CClientDC dc(wnd);
    CRect clip;
    dc.GetClipBox(&clip);
    CRect r = PullToClip(hit, clip);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush hollow;
    hollow.CreateStockObject(NULL_BRUSH);
    // With a black pen this mode inverts each pixel the outline covers; a white pen would change
    // nothing. The hollow brush keeps the inside untouched.
    int oldRop = dc.SetROP2(R2_NOTXORPEN);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&hollow);
    // Nested one-pixel outlines, so that each pixel of a wide one is inverted once.
    const int width = LineWidth();
    for (int k = 0; k < width && r.Width() > 2 * k && r.Height() > 2 * k; ++k)
        dc.Rectangle(r.left + k, r.top + k, r.right - k, r.bottom - k);
    // The pen and brush end with this function, so they must leave the context first.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    dc.SetROP2(oldRop);
}

CRect Hit(const CRect& rect)
{
    CRect r(rect);
    // Normalised before it is inflated, because inflating a rectangle with swapped edges would
    // move them towards each other.
    r.NormalizeRect();
    r.InflateRect(LineWidth(), LineWidth());
    return r;
}
} // namespace

CRectTracker::CRectTracker(const RECT* rect, UINT style) : m_rect(*rect), m_nStyle(style) {}

CRect CRectTracker::HitRect() const
{
    return Hit(m_rect);
}

bool CRectTracker::HasSideHandles(bool horizontalSides) const
{
    CRect r(m_rect);
    r.NormalizeRect();
    // Shorter sides have corner handles only. At line width 1 a side of 17 has a hit edge of 19;
    // three handles of 4 take 12 of it, which leaves 7 pixels that still grab the whole rectangle.
    return (horizontalSides ? r.Width() : r.Height()) >= 17 * LineWidth();
}

CRect CRectTracker::HandleRect(int handle) const
{
    CRect h = HitRect();
    int s = m_nHandleSize * LineWidth();
    // Side handles are centred on their side. Handles extend inwards from the hit rectangle's
    // edges instead of straddling them.
    LONG cx = h.left + (h.Width() - s) / 2;
    LONG cy = h.top + (h.Height() - s) / 2;
    switch (handle) {
    case hitTopLeft:
        return CRect(h.left, h.top, h.left + s, h.top + s);
    case hitTopRight:
        return CRect(h.right - s, h.top, h.right, h.top + s);
    case hitBottomRight:
        return CRect(h.right - s, h.bottom - s, h.right, h.bottom);
    case hitBottomLeft:
        return CRect(h.left, h.bottom - s, h.left + s, h.bottom);
    case hitTop:
        return CRect(cx, h.top, cx + s, h.top + s);
    case hitRight:
        return CRect(h.right - s, cy, h.right, cy + s);
    case hitBottom:
        return CRect(cx, h.bottom - s, cx + s, h.bottom);
    case hitLeft:
        return CRect(h.left, cy, h.left + s, cy + s);
    default:
        return CRect();
    }
}

int CRectTracker::HitTest(CPoint p) const
{
    if (!HitRect().PtInRect(p))
        return hitNothing;
    // Corners come before sides and win where the two overlap; when corners of a tiny rectangle
    // overlap, the lowest number wins. Both loops depend on the enum's order, corners 0 to 3 and
    // sides 4 to 7.
    for (int corner = hitTopLeft; corner <= hitBottomLeft; ++corner)
        if (HandleRect(corner).PtInRect(p))
            return corner;
    for (int side = hitTop; side <= hitLeft; ++side) {
        bool horizontal = side == hitTop || side == hitBottom;
        if (HasSideHandles(horizontal) && HandleRect(side).PtInRect(p))
            return side;
    }
    return hitMiddle;
}

void CRectTracker::Draw(CDC* dc) const
{
    CRect clip;
    dc->GetClipBox(&clip);
    CRect h = HitRect();
    if (h.IsRectEmpty())
        return;
    COLORREF gap = dc->GetBkColor();
    bool paintGaps = dc->GetBkMode() != TRANSPARENT;
    // Only the visible part of each edge is walked, but the pattern counts from the
    // frame's corner, so the dashes do not crawl when the frame scrolls.
    LONG w = h.Width(), ht = h.Height();
    const int lw = LineWidth();
    DashedEdge(dc, clip, h.left, h.top, 1, 0, w, gap, paintGaps, lw);
    DashedEdge(dc, clip, h.left, h.bottom - lw, 1, 0, w, gap, paintGaps, lw);
    // The upright edges leave the corners to the horizontal ones: in a hit rectangle 20 high with
    // lw 1 they cover rows 1 to 18.
    DashedEdge(dc, clip, h.left, h.top + lw, 0, 1, ht - 2 * lw, gap, paintGaps, lw);
    DashedEdge(dc, clip, h.right - lw, h.top + lw, 0, 1, ht - 2 * lw, gap, paintGaps, lw);
}

bool CRectTracker::Track(CWnd* wnd, CPoint p, bool allowInvert)
{
    int handle = HitTest(p);
    if (handle == hitNothing)
        return false;
    return TrackHandle(handle, wnd, p, allowInvert);
}

bool CRectTracker::TrackRubberBand(CWnd* wnd, CPoint p, bool allowInvert)
{
    // With both corners at `p` the grabbed corner has no offset from the stylus. This also
    // replaces the earlier rectangle for good: after a tap without a move, the empty one at `p` is
    // what remains.
    m_rect = CRect(p.x, p.y, p.x, p.y);
    return TrackHandle(hitBottomRight, wnd, p, allowInvert);
}

void CRectTracker::AdjustSize(int handle, bool allowInvert)
{
    if (handle == hitMiddle)
        return;
    // Holds one moving edge at least `minimum` away from the fixed one. `natural` is the direction
    // in which it lies when the rectangle is not flipped, also used when both edges coincide.
    // Example: the left edge dragged to 105, with the right at 100 and a minimum of 8, becomes 92
    // without inversion and 108 with it.
    auto keep = [&](LONG& moving, LONG fixed, int natural, LONG minimum) {
        LONG d = moving - fixed;
        int dir = d > 0 ? 1 : d < 0 ? -1 : natural;
        if (!allowInvert && dir != natural)
            moving = fixed + natural * minimum;
        else if (std::abs(d) < minimum)
            moving = fixed + dir * minimum;
    };
    bool left = handle == hitTopLeft || handle == hitBottomLeft || handle == hitLeft;
    bool right = handle == hitTopRight || handle == hitBottomRight || handle == hitRight;
    bool top = handle == hitTopLeft || handle == hitTopRight || handle == hitTop;
    bool bottom = handle == hitBottomLeft || handle == hitBottomRight || handle == hitBottom;
    if (left)
        keep(m_rect.left, m_rect.right, -1, m_sizeMin.cx);
    if (right)
        keep(m_rect.right, m_rect.left, 1, m_sizeMin.cx);
    if (top)
        keep(m_rect.top, m_rect.bottom, -1, m_sizeMin.cy);
    if (bottom)
        keep(m_rect.bottom, m_rect.top, 1, m_sizeMin.cy);
}

bool CRectTracker::TrackHandle(int handle, CWnd* wnd, CPoint p, bool allowInvert)
{
    // `original` is kept as given, perhaps with swapped edges, to be put back if the drag comes to
    // nothing. `start` is the normalised form used for the move and the final comparison, so
    // normalising alone does not count as a change.
    const CRect original = m_rect;
    m_rect.NormalizeRect();
    const CRect start = m_rect;

    // The edges the handle moves; a null pointer leaves that axis alone. For hitMiddle both stay
    // null and `follow` shifts the whole rectangle.
    LONG* px = nullptr;
    LONG* py = nullptr;
    switch (handle) {
    case hitTopLeft:
        px = &m_rect.left, py = &m_rect.top;
        break;
    case hitTopRight:
        px = &m_rect.right, py = &m_rect.top;
        break;
    case hitBottomRight:
        px = &m_rect.right, py = &m_rect.bottom;
        break;
    case hitBottomLeft:
        px = &m_rect.left, py = &m_rect.bottom;
        break;
    case hitTop:
        py = &m_rect.top;
        break;
    case hitRight:
        px = &m_rect.right;
        break;
    case hitBottom:
        py = &m_rect.bottom;
        break;
    case hitLeft:
        px = &m_rect.left;
        break;
    default:
        break;
    }
    // The grabbed edge keeps its distance from the stylus.
    const LONG xDiff = handle == hitMiddle ? p.x - start.left : px ? p.x - *px : 0;
    const LONG yDiff = handle == hitMiddle ? p.y - start.top : py ? p.y - *py : 0;

    // Pending repaints first: the inverted outline must not be painted over.
    wnd->UpdateWindow();
    // Holding the capture is also what keeps the loop below running: it ends once `wnd` no longer
    // has it.
    wnd->SetCapture();

    bool moved = false;
    bool done = false;
    bool cancelled = false;
    bool shown = false;
    CRect shownHit;
    // Handles one mouse event of the drag. The moving edges are set afresh from the stylus
    // position and the fixed offsets, so a correction by AdjustSize does not build up from event
    // to event.
    auto follow = [&](Framework::MouseKind kind, POINT screen) {
        if (kind == Framework::MouseKind::Down)
            return;
        POINT q = screen;
        wnd->ScreenToClient(&q);
        CRect before = m_rect;
        if (handle == hitMiddle) {
            m_rect =
                CRect(q.x - xDiff, q.y - yDiff, q.x - xDiff + start.Width(), q.y - yDiff + start.Height());
        } else {
            if (px)
                *px = q.x - xDiff;
            if (py)
                *py = q.y - yDiff;
            AdjustSize(handle, allowInvert);
        }
        // Lifting the stylus still updates the rectangle but does not count as a move, so a press
        // and release alone ends with `moved` false.
        bool final = kind == Framework::MouseKind::Up;
        if (!final)
            moved = true;
        // m_rect has already changed here, so the old outline is erased with shownHit, the
        // rectangle it was drawn with. The final event erases without drawing again.
        if (before != m_rect || final) {
            if (shown)
                InvertOutline(wnd, shownHit);
            shown = false;
            if (!final) {
                shownHit = HitRect();
                InvertOutline(wnd, shownHit);
                shown = true;
            }
        }
        done = final;
    };

    FrameworkState& st = FrameworkState::Get();
    // Cleans up however the function is left, by an exception too. The callbacks refer to locals
    // of this function and must be gone before those are; `grab` is declared after them and so is
    // destroyed first. It holds `shown` and `shownHit` by reference to see their values at the end
    // of the drag.
    struct Grab {
        FrameworkState& st;
        CWnd* wnd;
        const bool& shown;
        const CRect& shownHit;
        ~Grab()
        {
            st.stylusGrab = nullptr;
            st.stylusCancel = nullptr;
            // A session end or a close put off during the drag is posted, not run here, since
            // TrackHandle is still on the stack. Each mark is cleared first, so it is delivered
            // once.
            if (st.sessionEndAfterGrab) {
                st.sessionEndAfterGrab = false;
                st.Post([] { Framework::DeliverSessionEnd(); });
            }
            if (CWnd* closing = st.closeAfterGrab) {
                st.closeAfterGrab = nullptr;
                st.Post([closing] { Framework::DeliverClose(closing); });
            }
            // An outline is still showing when the drag ended by a cancel or a lost capture; only
            // a window that still exists can have it erased.
            if (shown && wnd->IsCreated())
                InvertOutline(wnd, shownHit);
            // A capture that has passed to another window is left to it.
            if (CWnd::GetCapture() == wnd)
                CWnd::ReleaseCapture();
        }
    } grab{st, wnd, shown, shownHit};
    st.stylusGrab = follow;
    // Only sets flags; the loop notices `done` at its next check, and the rectangle is put back
    // after it.
    st.stylusCancel = [&] {
        cancelled = true;
        done = true;
    };
    {
        // The inner block ends the modal scope before the result is worked out. Without a window
        // system no events arrive, `moved` stays false and the rectangle is restored.
        ModalScope modal;
        if (IWindowSystem* ws = Framework::WindowSystem())
            ws->RunModalLoop([&] { return done || CWnd::GetCapture() != wnd || !wnd->IsCreated(); });
    }

    // A tap without a move, or tracking given up, leaves the rectangle as it was.
    if (!moved || cancelled) {
        m_rect = original;
        return false;
    }
    // A drag that comes back to where it began reports no change. With inversion allowed m_rect
    // may be left with swapped edges; HitRect normalises only its own copy.
    return moved && m_rect != start;
}
