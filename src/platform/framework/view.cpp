#include "platform/framework/view.h"

#include <algorithm>

#include "platform/framework/document.h"

bool CView::RouteCommand(UINT id, CmdMode mode, CCmdUI* ui)
{
    if (OnCmdMsg(id, mode, ui))
        return true;
    return m_pDocument && m_pDocument->OnCmdMsg(id, mode, ui);
}

void CScrollView::SetScrollSizes(int, CSize total, CSize page, CSize line)
{
    m_totalSize = total;
    // The platform's defaults: a page is a tenth of the total, a line a tenth of a page.
    m_pageSize = page.cx || page.cy ? page : CSize(total.cx / 10, total.cy / 10);
    m_lineSize = line.cx || line.cy ? line : CSize(m_pageSize.cx / 10, m_pageSize.cy / 10);
    UpdateBars();
}

void CScrollView::UpdateBars()
{
    if (m_bInUpdateBars)
        return;
    m_bInUpdateBars = true;
    // Client size without any bar, then decide each bar; one bar can make the other
    // necessary.
    int w = m_rect.Width();
    int h = m_rect.Height();
    bool horz = m_totalSize.cx > w;
    bool vert = m_totalSize.cy > h;
    if (horz && !vert)
        vert = m_totalSize.cy > h - SB_THICKNESS;
    if (vert && !horz)
        horz = m_totalSize.cx > w - SB_THICKNESS;
    m_bHorzBar = horz;
    m_bVertBar = vert;
    SetNonClientInsets(CRect(0, 0, vert ? SB_THICKNESS : 0, horz ? SB_THICKNESS : 0));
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
    if (target == m_ptScroll)
        return false;
    if (doScroll) {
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

CRect CScrollView::HorzBarRect() const
{
    if (!m_bHorzBar)
        return CRect();
    return CRect(0, m_rect.Height() - SB_THICKNESS, m_rect.Width() - (m_bVertBar ? SB_THICKNESS : 0),
                 m_rect.Height());
}

CRect CScrollView::VertBarRect() const
{
    if (!m_bVertBar)
        return CRect();
    return CRect(m_rect.Width() - SB_THICKNESS, 0, m_rect.Width(),
                 m_rect.Height() - (m_bHorzBar ? SB_THICKNESS : 0));
}

namespace {
// Thumb position and length along a bar of `length` pixels between its two arrows.
void ThumbSpan(int length, int total, int page, int pos, int* start, int* size)
{
    int track = std::max(0, length - 2 * SB_THICKNESS);
    int thumb =
        total > 0 ? std::max(8, static_cast<int>(static_cast<long long>(track) * page / total)) : track;
    thumb = std::min(thumb, track);
    int range = std::max(1, total - page);
    *start = SB_THICKNESS + static_cast<int>(static_cast<long long>(track - thumb) * pos / range);
    *size = thumb;
}

void DrawArrowBox(CDC* dc, const CRect& r)
{
    CRect face = r;
    dc->FillSolidRect(&face, RGB(0xC0, 0xC0, 0xC0));
    CBrush dark(RGB(0x40, 0x40, 0x40));
    CRect edge(r.left, r.bottom - 1, r.right, r.bottom);
    dc->FillRect(&edge, &dark);
    edge = CRect(r.right - 1, r.top, r.right, r.bottom);
    dc->FillRect(&edge, &dark);
}
} // namespace

void CScrollView::OnNcPaint(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    auto paintBar = [&](const CRect& bar, bool horizontal) {
        if (bar.IsRectEmpty())
            return;
        dc->FillSolidRect(&bar, RGB(0xE0, 0xE0, 0xE0));
        int length = horizontal ? bar.Width() : bar.Height();
        int total = horizontal ? m_totalSize.cx : m_totalSize.cy;
        int page = horizontal ? client.Width() : client.Height();
        int pos = horizontal ? m_ptScroll.x : m_ptScroll.y;
        int start = 0, size = 0;
        ThumbSpan(length, total, page, pos, &start, &size);
        CRect a1, a2, thumb;
        if (horizontal) {
            a1 = CRect(bar.left, bar.top, bar.left + SB_THICKNESS, bar.bottom);
            a2 = CRect(bar.right - SB_THICKNESS, bar.top, bar.right, bar.bottom);
            thumb = CRect(bar.left + start, bar.top, bar.left + start + size, bar.bottom);
        } else {
            a1 = CRect(bar.left, bar.top, bar.right, bar.top + SB_THICKNESS);
            a2 = CRect(bar.left, bar.bottom - SB_THICKNESS, bar.right, bar.bottom);
            thumb = CRect(bar.left, bar.top + start, bar.right, bar.top + start + size);
        }
        DrawArrowBox(dc, a1);
        DrawArrowBox(dc, a2);
        DrawArrowBox(dc, thumb);
        // Arrow heads.
        CBrush black(RGB(0, 0, 0));
        for (int i = 0; i < 4; ++i) {
            CRect t1, t2;
            int c1x = a1.left + SB_THICKNESS / 2, c1y = a1.top + SB_THICKNESS / 2;
            int c2x = a2.left + SB_THICKNESS / 2, c2y = a2.top + SB_THICKNESS / 2;
            if (horizontal) {
                t1 = CRect(c1x - 2 + i, c1y - i, c1x - 1 + i, c1y + i + 1);
                t2 = CRect(c2x + 1 - i, c2y - i, c2x + 2 - i, c2y + i + 1);
            } else {
                t1 = CRect(c1x - i, c1y - 2 + i, c1x + i + 1, c1y - 1 + i);
                t2 = CRect(c2x - i, c2y + 1 - i, c2x + i + 1, c2y + 2 - i);
            }
            dc->FillRect(&t1, &black);
            dc->FillRect(&t2, &black);
        }
    };
    paintBar(HorzBarRect(), true);
    paintBar(VertBarRect(), false);
    if (m_bHorzBar && m_bVertBar) {
        CRect corner(m_rect.Width() - SB_THICKNESS, m_rect.Height() - SB_THICKNESS, m_rect.Width(),
                     m_rect.Height());
        dc->FillSolidRect(&corner, RGB(0xC0, 0xC0, 0xC0));
    }
}

void CScrollView::OnNcLButtonDown(CPoint p)
{
    CRect client;
    GetClientRect(&client);
    for (int axis = 0; axis < 2; ++axis) {
        CRect bar = axis == 0 ? HorzBarRect() : VertBarRect();
        if (bar.IsRectEmpty() || !bar.PtInRect(p))
            continue;
        bool horizontal = axis == 0;
        int along = horizontal ? p.x - bar.left : p.y - bar.top;
        int length = horizontal ? bar.Width() : bar.Height();
        int total = horizontal ? m_totalSize.cx : m_totalSize.cy;
        int page = horizontal ? client.Width() : client.Height();
        int pos = horizontal ? m_ptScroll.x : m_ptScroll.y;
        int line = std::max<LONG>(1, horizontal ? m_lineSize.cx : m_lineSize.cy);
        int pageStep = std::max<LONG>(1, horizontal ? m_pageSize.cx : m_pageSize.cy);
        int start = 0, size = 0;
        ThumbSpan(length, total, page, pos, &start, &size);
        int delta = 0;
        if (along < SB_THICKNESS)
            delta = -line;
        else if (along >= length - SB_THICKNESS)
            delta = line;
        else if (along < start)
            delta = -pageStep;
        else if (along >= start + size)
            delta = pageStep;
        else {
            m_nDragAxis = axis;
            m_nDragStart = along;
            m_nDragStartScroll = pos;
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
    CRect client;
    GetClientRect(&client);
    bool horizontal = m_nDragAxis == 0;
    CRect bar = horizontal ? HorzBarRect() : VertBarRect();
    int along = horizontal ? p.x - bar.left : p.y - bar.top;
    int length = horizontal ? bar.Width() : bar.Height();
    int total = horizontal ? m_totalSize.cx : m_totalSize.cy;
    int page = horizontal ? client.Width() : client.Height();
    int start = 0, size = 0;
    ThumbSpan(length, total, page, 0, &start, &size);
    int track = std::max(1, length - 2 * SB_THICKNESS - size);
    int target = m_nDragStartScroll + static_cast<int>(static_cast<long long>(along - m_nDragStart) *
                                                       std::max(0, total - page) / track);
    int pos = horizontal ? m_ptScroll.x : m_ptScroll.y;
    OnScrollBy(horizontal ? CSize(target - pos, 0) : CSize(0, target - pos), true);
}

void CScrollView::OnNcLButtonUp(CPoint)
{
    if (m_nDragAxis >= 0) {
        m_nDragAxis = -1;
        ReleaseCapture();
    }
}

bool CScrollView::OnMouseWheel(UINT modifiers, int dx, int dy, CPoint p)
{
    CPoint inWindow(p.x + m_ncInsets.left, p.y + m_ncInsets.top);
    bool overHorzBar = !HorzBarRect().IsRectEmpty() && HorzBarRect().PtInRect(inWindow);
    if (dx == 0 && ((modifiers & MOD_SHIFT) || overHorzBar))
        std::swap(dx, dy);
    // Fine-grained wheels and touchpads send parts of a notch; the remainders add up.
    long long x = static_cast<long long>(-dx) * WheelNotchPixels() + m_wheelRest.cx;
    long long y = static_cast<long long>(-dy) * WheelNotchPixels() + m_wheelRest.cy;
    m_wheelRest = CSize(static_cast<LONG>(x % WHEEL_DELTA), static_cast<LONG>(y % WHEEL_DELTA));
    OnScrollBy(CSize(static_cast<LONG>(x / WHEEL_DELTA), static_cast<LONG>(y / WHEEL_DELTA)), true);
    return true;
}

bool CScrollView::ScrollByKey(UINT vk, UINT modifiers)
{
    CRect client;
    GetClientRect(&client);
    CSize max = MaxScroll();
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
    ScrollToPosition(target);
    return true;
}
