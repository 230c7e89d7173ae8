/*
 * Passes commands from a view to its document, and scrolls content larger than its window. New
 * content sizes and window resizes lead to UpdateBars, which decides on the bars, reserves room
 * for them and pulls the scroll offset back into range. Wheel, keys, bar clicks and thumb drags
 * all end in OnScrollBy, which clamps the target and moves the picture. The offset in m_ptScroll
 * is the shared state: Bar builds a fresh bar from it for each painting, hit test or drag step.
 */
#include "platform/framework/view.h"

#include <algorithm>

#include "platform/framework/dialog.h"
#include "platform/framework/document.h"
#include "platform/framework/system_colors.h"

bool CView::RouteCommand(UINT id, CmdMode mode, CCmdUI* ui)
{
    if (OnCmdMsg(id, mode, ui))
        return true;
    return m_pDocument && m_pDocument->OnCmdMsg(id, mode, ui);
}

void CScrollView::SetScrollSizes(int, CSize total, CSize page, CSize line)
{
    // A total of 2000 gives a page of 200 and a line of 20. A size with just one side set is taken
    // as given, the other side staying 0.
    m_totalSize = total;
    // The platform's defaults: a page is a tenth of the total, a line a tenth of a page.
    m_pageSize = page.cx || page.cy ? page : CSize(total.cx / 10, total.cy / 10);
    m_lineSize = line.cx || line.cy ? line : CSize(m_pageSize.cx / 10, m_pageSize.cy / 10);
    UpdateBars();
}

void CScrollView::UpdateBars()
{
    // OnSize calls this too, so a size message raised by the inset change below would come back in
    // here; the flag turns it away.
    if (m_bInUpdateBars)
        return;
    m_bInUpdateBars = true;
    // The picture stays at device pixels, but the bars are controls, enlarged as the
    // dialogs' are.
    m_nBarScale = std::max(1, DialogScale());
    const int thick = BarThickness();
    // Client size without any bar, then decide each bar; one bar can make the other
    // necessary.
    int w = m_rect.Width();
    int h = m_rect.Height();
    bool horz = m_totalSize.cx > w;
    bool vert = m_totalSize.cy > h;
    // With bars 16 thick, content of 310 x 195 in a window of 300 x 200 needs the horizontal bar;
    // that leaves 184 rows, so the vertical one is needed as well.
    if (horz && !vert)
        vert = m_totalSize.cy > h - thick;
    if (vert && !horz)
        horz = m_totalSize.cx > w - thick;
    m_bHorzBar = horz;
    m_bVertBar = vert;
    SetNonClientInsets(CRect(0, 0, vert ? thick : 0, horz ? thick : 0));
    // MaxScroll measures the client area, so the insets have to be set before it is asked.
    CSize max = MaxScroll();
    CPoint clamped(std::clamp<LONG>(m_ptScroll.x, 0, max.cx), std::clamp<LONG>(m_ptScroll.y, 0, max.cy));
    if (!(clamped == m_ptScroll)) {
        m_ptScroll = clamped;
        Invalidate(true);
    }
    InvalidateNonClient();
    m_bInUpdateBars = false;
}

CSize CScrollView::MaxScroll() const
{
    CRect client;
    GetClientRect(&client);
    // Content that fits gives 0, not a negative range, which also keeps the bounds of std::clamp
    // in order for the callers.
    return CSize(std::max<LONG>(0, m_totalSize.cx - client.Width()),
                 std::max<LONG>(0, m_totalSize.cy - client.Height()));
}

void CScrollView::ScrollToPosition(CPoint p)
{
    OnScrollBy(CSize(p.x - m_ptScroll.x, p.y - m_ptScroll.y), true);
}

bool CScrollView::OnScrollBy(CSize delta, bool doScroll)
{
    CSize max = MaxScroll();
    CPoint target(std::clamp<LONG>(m_ptScroll.x + delta.cx, 0, max.cx),
                  std::clamp<LONG>(m_ptScroll.y + delta.cy, 0, max.cy));
    // Already at the edge, or no distance asked for. With `doScroll` false the caller learns only
    // whether a move is possible.
    if (target == m_ptScroll)
        return false;
    if (doScroll) {
        // Old minus new: going from 10 to 30 shifts the picture by -20. The offset is stored
        // before UpdateWindow, so that painting uses the new one.
        int dx = m_ptScroll.x - target.x;
        int dy = m_ptScroll.y - target.y;
        m_ptScroll = target;
        ScrollWindow(dx, dy);
        InvalidateNonClient();
        UpdateWindow();
    }
    return true;
}

void CScrollView::OnSize(UINT, int, int)
{
    UpdateBars();
}

std::vector<AccessiblePart> CScrollView::GetAccessibleParts()
{
    std::vector<AccessiblePart> parts;
    // Hidden bars are skipped, so a lone vertical bar is part 0.
    const CSize most = MaxScroll();
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? m_bHorzBar : m_bVertBar))
            continue;
        AccessiblePart bar;
        bar.role = AccessibleRole::ScrollBar;
        bar.rect = axis == 0 ? HorzBarRect() : VertBarRect();
        bar.value = axis == 0 ? m_ptScroll.x : m_ptScroll.y;
        bar.maximum = axis == 0 ? most.cx : most.cy;
        parts.push_back(bar);
    }
    return parts;
}

CRect CScrollView::HorzBarRect() const
{
    if (!m_bHorzBar)
        return CRect();
    // With both bars up, each stops one thickness short of the corner, which OnNcPaint fills.
    return CRect(0, m_rect.Height() - BarThickness(), m_rect.Width() - (m_bVertBar ? BarThickness() : 0),
                 m_rect.Height());
}

CRect CScrollView::VertBarRect() const
{
    if (!m_bVertBar)
        return CRect();
    return CRect(m_rect.Width() - BarThickness(), 0, m_rect.Width(),
                 m_rect.Height() - (m_bHorzBar ? BarThickness() : 0));
}

ScrollBar CScrollView::Bar(int axis) const
{
    CRect client;
    GetClientRect(&client);
    const bool horizontal = axis == 0;
    // The rectangle is in window coordinates and empty for a hidden bar, since callers build both
    // bars without asking which are shown.
    return ScrollBar(
        horizontal ? HorzBarRect() : VertBarRect(), horizontal, horizontal ? m_totalSize.cx : m_totalSize.cy,
        horizontal ? client.Width() : client.Height(), horizontal ? m_ptScroll.x : m_ptScroll.y, m_nBarScale);
}

void CScrollView::OnNcPaint(CDC* dc)
{
    Bar(0).Paint(dc);
    Bar(1).Paint(dc);
    if (m_bHorzBar && m_bVertBar) {
        CRect corner(m_rect.Width() - BarThickness(), m_rect.Height() - BarThickness(), m_rect.Width(),
                     m_rect.Height());
        dc->FillSolidRect(&corner, SysColors().face);
    }
}

void CScrollView::OnNcLButtonDown(CPoint p)
{
    for (int axis = 0; axis < 2; ++axis) {
        const ScrollBar bar = Bar(axis);
        const bool horizontal = axis == 0;
        const int line = std::max<LONG>(1, horizontal ? m_lineSize.cx : m_lineSize.cy);
        const int pageStep = std::max<LONG>(1, horizontal ? m_pageSize.cx : m_pageSize.cy);
        int delta = 0;
        switch (bar.HitTest(p)) {
        case ScrollBar::Part::None:
            // Goes on to the other axis, as the press was not on this bar.
            continue;
        case ScrollBar::Part::LineBack:
            delta = -line;
            break;
        case ScrollBar::Part::LineForward:
            delta = line;
            break;
        case ScrollBar::Part::PageBack:
            delta = -pageStep;
            break;
        case ScrollBar::Part::PageForward:
            delta = pageStep;
            break;
        case ScrollBar::Part::Thumb:
            m_nDragAxis = axis;
            m_nDragStart = bar.Along(p);
            m_nDragStartScroll = horizontal ? m_ptScroll.x : m_ptScroll.y;
            SetCaptureNonClient();
            return;
        }
        OnScrollBy(horizontal ? CSize(delta, 0) : CSize(0, delta), true);
        return;
    }
}

void CScrollView::OnNcMouseMove(CPoint p)
{
    if (m_nDragAxis < 0)
        return;
    const bool horizontal = m_nDragAxis == 0;
    const ScrollBar bar = Bar(m_nDragAxis);
    // Reckoned from where the drag began, not from the last move, so rounding and clamping do not
    // build up along the way.
    const int target = bar.DragPosition(m_nDragStartScroll, bar.Along(p) - m_nDragStart);
    const int pos = horizontal ? m_ptScroll.x : m_ptScroll.y;
    OnScrollBy(horizontal ? CSize(target - pos, 0) : CSize(0, target - pos), true);
}

void CScrollView::OnNcLButtonUp(CPoint)
{
    if (m_nDragAxis >= 0) {
        m_nDragAxis = -1;
        ReleaseCapture();
    }
}

int CScrollView::WheelNotchPixels()
{
    // The dialogs' scale is the screen's pixel ratio as a whole factor.
    return WHEEL_NOTCH_PIXELS * DialogScale();
}

bool CScrollView::OnMouseWheel(UINT modifiers, int dx, int dy, CPoint p)
{
    // The point comes in client coordinates while the bar rectangles are in window coordinates, so
    // the insets are added.
    CPoint inWindow(p.x + m_ncInsets.left, p.y + m_ncInsets.top);
    bool overHorzBar = !HorzBarRect().IsRectEmpty() && HorzBarRect().PtInRect(inWindow);
    if (dx == 0 && ((modifiers & MOD_SHIFT) || overHorzBar))
        std::swap(dx, dy);
    // Fine-grained wheels and touchpads send parts of a notch; the remainders add up.
    long long x = static_cast<long long>(-dx) * WheelNotchPixels() + m_wheelRest.cx;
    // At scale 1 a full notch is 48 pixels. Three turns of -1 unit each add 48: the first two move
    // nothing, the third reaches 144, moves one pixel and keeps 24. The remainder keeps its sign,
    // so turning back cancels it.
    long long y = static_cast<long long>(-dy) * WheelNotchPixels() + m_wheelRest.cy;
    m_wheelRest = CSize(static_cast<LONG>(x % WHEEL_DELTA), static_cast<LONG>(y % WHEEL_DELTA));
    OnScrollBy(CSize(static_cast<LONG>(x / WHEEL_DELTA), static_cast<LONG>(y / WHEEL_DELTA)), true);
    // Taken even when nothing moved, so a turn at the edge does not pass on to a parent window.
    return true;
}

bool CScrollView::ScrollByKey(UINT vk, UINT modifiers)
{
    CRect client;
    GetClientRect(&client);
    CSize max = MaxScroll();
    // At scale 1 a line is 16 pixels. A page is the client height less one line, so 400 rows move
    // by 384 and a strip stays in sight; in a very low window it is still a full line.
    int line = std::max(1, WheelNotchPixels() / 3);
    int page = std::max(line, static_cast<int>(client.Height()) - line);
    bool ctrl = (modifiers & MOD_CONTROL) != 0;
    // Without a vertical bar, Home and End go along the horizontal one.
    bool vertical = m_bVertBar || !m_bHorzBar;
    CPoint target = m_ptScroll;
    switch (vk) {
    case VK_PRIOR:
        target.y -= page;
        break;
    case VK_NEXT:
        target.y += page;
        break;
    case VK_UP:
        target.y -= line;
        break;
    case VK_DOWN:
        target.y += line;
        break;
    case VK_LEFT:
        target.x -= line;
        break;
    case VK_RIGHT:
        target.x += line;
        break;
    case VK_HOME:
        if (ctrl || vertical)
            target.y = 0;
        if (ctrl || !vertical)
            target.x = 0;
        break;
    case VK_END:
        if (ctrl || vertical)
            target.y = max.cy;
        if (ctrl || !vertical)
            target.x = max.cx;
        break;
    default:
        return false;
    }
    // The target may lie outside the range here; OnScrollBy clamps it. The key counts as handled
    // even if the view stays put.
    ScrollToPosition(target);
    return true;
}
