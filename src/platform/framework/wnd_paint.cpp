// Painting of the window tree: invalid areas, erase then draw, children over their
// parents, scrolling of a window's pixels, and the window device contexts.
#include <algorithm>
#include <cstdlib>

#include "platform/framework/framework_state.h"
#include "platform/framework/window_system.h"
#include "platform/framework/wnd.h"

void CWnd::Invalidate(bool erase)
{
    CRect client;
    GetClientRect(&client);
    InvalidateRect(&client, erase);
}

void CWnd::InvalidateRect(const RECT* rect, bool erase)
{
    if (!m_bCreated)
        return;
    CRect client;
    GetClientRect(&client);
    CRect r;
    // Null means the whole client area. A rectangle wholly outside it is dropped before it can set
    // the erase flag.
    if (!rect)
        r = client;
    else if (!r.IntersectRect(*rect, client))
        return;
    CRect u;
    // One bounding rectangle holds all pending areas: 10 by 10 squares in opposite corners of a
    // 100 by 100 client make the whole client invalid. One request to erase then applies to all of
    // it.
    u.UnionRect(m_invalid, r);
    m_invalid = u;
    if (erase)
        m_bEraseNeeded = true;
}

void CWnd::InvalidateNonClient()
{
    if (m_ncInsets.left || m_ncInsets.top || m_ncInsets.right || m_ncInsets.bottom)
        m_bNcDirty = true;
}

void CWnd::UpdateWindow()
{
    if (HasInvalidArea())
        PaintNow();
}

void CWnd::PaintNow()
{
    if (!m_bCreated)
        return;
    CWnd* top = GetTopLevel();
    HBITMAP surface = top->m_surface;
    IWindowSystem* ws = Framework::WindowSystem();
    // A window that can't be seen forgets its pending areas; showing it or its hidden ancestor
    // invalidates afresh.
    if (!IsWindowVisible() || !surface) {
        m_invalid.SetRectEmpty();
        m_bNcDirty = false;
        m_bEraseNeeded = false;
        return;
    }
    CRect presented;
    if (m_bNcDirty) {
        m_bNcDirty = false;
        CRect win;
        GetWindowRect(&win);
        CPoint s = top->m_ptScreenOrigin;
        win.OffsetRect(-s.x, -s.y);
        CRect clip = win;
        if (m_pParent) {
            CRect parentVis = m_pParent->VisibleClientInTop();
            clip.IntersectRect(win, parentVis);
        }
        if (!clip.IsRectEmpty()) {
            CDC dc;
            // The origin is the window's top left, so OnNcPaint draws in window coordinates, not
            // client ones.
            dc.AttachSurface(surface, win.TopLeft(), clip);
            OnNcPaint(&dc);
            presented.UnionRect(presented, clip);
        }
    }
    CRect inv = m_invalid;
    bool erase = m_bEraseNeeded;
    // Cleared before the handlers run, so an Invalidate made inside OnPaint stays pending for the
    // next paint.
    m_invalid.SetRectEmpty();
    m_bEraseNeeded = false;
    if (!inv.IsRectEmpty()) {
        CPoint o = ClientOriginInTop();
        CRect clip = inv;
        clip.OffsetRect(o.x, o.y);
        CRect visible = VisibleClientInTop();
        if (clip.IntersectRect(clip, visible)) {
            {
                CPaintDC dc(this, inv);
                if (erase)
                    OnEraseBkgnd(&dc);
                OnPaint(&dc);
            }
            presented.UnionRect(presented, clip);
            // Children lie over what was just painted: repaint their part of it.
            for (CWnd* c : m_children) {
                if (!c->m_bVisible)
                    continue;
                CRect overlap;
                if (overlap.IntersectRect(inv, c->m_rect)) {
                    // From this window's client coordinates to the child's: with the child at left
                    // 20 and a left inset of 2, an overlap starting at 30 starts at 8. An overlap
                    // on the frame alone invalidates no client area, but the frame is still
                    // redrawn.
                    overlap.OffsetRect(-c->m_rect.left - c->m_ncInsets.left,
                                       -c->m_rect.top - c->m_ncInsets.top);
                    c->InvalidateRect(&overlap, true);
                    c->InvalidateNonClient();
                    c->PaintNow();
                }
            }
        }
    }
    if (ws && !presented.IsRectEmpty())
        ws->Present(top, presented);
}

void CWnd::ScrollWindow(int dx, int dy)
{
    CRect client;
    GetClientRect(&client);
    HBITMAP surface = GetTopLevel()->m_surface;
    if (!surface || !IsWindowVisible())
        return;
    CRect vis = VisibleClientInTop();
    // Move the pixels inside the visible client area, then repaint what was uncovered.
    CDC dc;
    // Origin (0, 0) makes this context use surface coordinates, with the visible client area as
    // its clip.
    dc.AttachSurface(surface, CPoint(0, 0), vis);
    CDC src;
    src.CreateCompatibleDC(nullptr);
    CRect moved = vis;
    moved.OffsetRect(dx, dy);
    CRect keep;
    // If the shift is at least as large as the visible area, no pixel can be kept and the whole
    // client is repainted.
    if (keep.IntersectRect(moved, vis) && std::abs(dx) < vis.Width() && std::abs(dy) < vis.Height()) {
        // Copy through a temporary so overlapping rows are safe.
        BITMAPINFOHEADER h = PlainBitmapHeader(vis.Width(), vis.Height(), 32);
        void* bits = nullptr;
        HBITMAP tmp = CreateDIBSection(&h, nullptr, &bits);
        if (tmp) {
            CDC tdc;
            tdc.CreateCompatibleDC(nullptr);
            HGDIOBJ old = tdc.SelectObject(tmp);
            src.SelectObject(surface);
            tdc.BitBlt(0, 0, vis.Width(), vis.Height(), &src, vis.left, vis.top, SRCCOPY);
            dc.BitBlt(vis.left + dx, vis.top + dy, vis.Width(), vis.Height(), &tdc, 0, 0, SRCCOPY);
            // Put the old bitmap back first, so that tmp is not selected when it is deleted.
            tdc.SelectObject(old);
            DeleteObject(tmp);
        }
        if (IWindowSystem* ws = Framework::WindowSystem())
            ws->Present(GetTopLevel(), vis);
        CRect uncovered;
        if (dx > 0) {
            uncovered = CRect(0, 0, dx, client.bottom);
            InvalidateRect(&uncovered, true);
        } else if (dx < 0) {
            // With a client width of 200 and dx of -10, the strip runs from 190 to 200.
            uncovered = CRect(client.right + dx, 0, client.right, client.bottom);
            InvalidateRect(&uncovered, true);
        }
        if (dy > 0) {
            uncovered = CRect(0, 0, client.right, dy);
            InvalidateRect(&uncovered, true);
        } else if (dy < 0) {
            uncovered = CRect(0, client.bottom + dy, client.right, client.bottom);
            InvalidateRect(&uncovered, true);
        }
    } else {
        Invalidate(true);
    }
    for (CWnd* c : m_children) {
        CRect r = c->m_rect;
        r.OffsetRect(dx, dy);
        // The children's pixels lie in the same surface and shift with it, so the rectangles are
        // set without MoveWindow and its repaint.
        c->m_rect = r;
    }
}

// The clip box is the area being repainted, so nothing outside it is touched.
bool CWnd::OnEraseBkgnd(CDC* dc)
{
    CRect box;
    dc->GetClipBox(&box);
    dc->FillSolidRect(&box, m_crBackground);
    return true;
}

// Draws straight onto the surface outside the paint cycle; pending invalid areas stay as they are.
CClientDC::CClientDC(CWnd* wnd) : m_pWnd(wnd)
{
    CWnd* top = wnd->GetTopLevel();
    CRect vis = wnd->VisibleClientInTop();
    AttachSurface(top->GetSurface(), wnd->ClientOriginInTop(), vis);
}

CClientDC::~CClientDC()
{
    // The window may have been destroyed while the context was open, but the object itself must
    // still exist.
    if (!m_pWnd->IsCreated())
        return;
    CRect vis = m_pWnd->VisibleClientInTop();
    if (IWindowSystem* ws = Framework::WindowSystem())
        if (!vis.IsRectEmpty())
            ws->Present(m_pWnd->GetTopLevel(), vis);
}

// Unlike CClientDC this does not present what was drawn; PaintNow does so after OnPaint.
CPaintDC::CPaintDC(CWnd* wnd, const RECT& clientClip)
{
    CWnd* top = wnd->GetTopLevel();
    CPoint o = wnd->ClientOriginInTop();
    CRect clip(clientClip);
    clip.OffsetRect(o.x, o.y);
    CRect vis = wnd->VisibleClientInTop();
    clip.IntersectRect(clip, vis);
    AttachSurface(top->GetSurface(), o, clip);
}
