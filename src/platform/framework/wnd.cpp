/*
 * Keeps a tree of windows and the rectangles, flags and shared state that input and painting rely
 * on. A child stores its rectangle in its parent's client coordinates, so conversions to surface
 * or screen positions climb the parent links to the top-level window. Creation links a window in
 * before OnCreate; DestroyWindow takes the children down, then removes the window from the
 * capture, focus, timers and lists in FrameworkState. Changes of size or visibility only mark
 * areas invalid, to be painted later.
 */
#include "platform/framework/wnd.h"

#include <algorithm>

#include "platform/framework/framework_state.h"
#include "platform/framework/window_system.h"

CWnd::CWnd() = default;

// The derived part of the object is already gone, so OnDestroy resolves to the empty CWnd version.
// A derived class that needs its own must call DestroyWindow earlier.
CWnd::~CWnd()
{
    DestroyWindow();
}

bool CWnd::CreateChild(CWnd* parent, const RECT& rect, UINT id, bool visible)
{
    if (m_bCreated || !parent)
        return false;
    m_pParent = parent;
    m_rect = rect;
    m_nID = id;
    m_bVisible = visible;
    // Created and linked before OnCreate, so the handler can already add children, invalidate or
    // convert coordinates.
    m_bCreated = true;
    parent->m_children.push_back(this);
    // -1 from OnCreate refuses the window; DestroyWindow then unlinks it from the parent, and
    // OnDestroy still runs.
    if (OnCreate() == -1) {
        DestroyWindow();
        return false;
    }
    CRect client;
    GetClientRect(&client);
    OnSize(0, client.Width(), client.Height());
    Invalidate(true);
    return true;
}

bool CWnd::CreateTopLevel(const std::string& caption, int clientWidth, int clientHeight)
{
    if (m_bCreated)
        return false;
    m_bTopLevel = true;
    m_bVisible = false;
    m_strText = caption;
    m_rect = CRect(0, 0, clientWidth, clientHeight);
    SetSurfaceSize(clientWidth, clientHeight);
    if (!m_surface)
        return false;
    m_bCreated = true;
    FrameworkState::Get().topLevels.push_back(this);
    if (IWindowSystem* ws = Framework::WindowSystem())
        ws->CreateTopLevel(this);
    if (OnCreate() == -1) {
        DestroyWindow();
        return false;
    }
    OnSize(0, clientWidth, clientHeight);
    Invalidate(true);
    return true;
}

// Replaces the backing surface. Sizes are raised to at least 1, so an empty client area still gets
// a bitmap. A device context attached to the old surface must not be used afterwards.
void CWnd::SetSurfaceSize(int width, int height)
{
    if (m_surface)
        DeleteObject(m_surface);
    BITMAPINFOHEADER h = PlainBitmapHeader(std::max(1, width), std::max(1, height), 32);
    void* bits = nullptr;
    m_surface = CreateDIBSection(&h, nullptr, &bits);
}

void CWnd::DestroyWindow()
{
    if (!m_bCreated)
        return;
    FrameworkState& st = FrameworkState::Get();
    // Runs first, while the parent, children and surface still exist for the handler to use.
    OnDestroy();
    // Each child erases itself from m_children in its own DestroyWindow, which ends the loop. The
    // child objects are only unlinked, not deleted.
    while (!m_children.empty())
        m_children.back()->DestroyWindow();
    if (st.capture == this)
        st.capture = nullptr;
    if (st.focus == this)
        st.focus = nullptr;
    st.RemoveTimers(this);
    if (m_pParent) {
        auto& sib = m_pParent->m_children;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
        // m_rect is in the parent's client coordinates, so it names the area this window uncovers.
        // This must come before m_pParent is cleared.
        if (m_bVisible)
            m_pParent->InvalidateRect(&m_rect, true);
        m_pParent = nullptr;
    }
    if (m_bTopLevel) {
        auto& tops = st.topLevels;
        tops.erase(std::remove(tops.begin(), tops.end(), this), tops.end());
        // A window made later at this address is not under the pointer.
        if (st.pointerTop == this)
            st.pointerTop = nullptr;
        if (IWindowSystem* ws = Framework::WindowSystem())
            ws->DestroyTopLevel(this);
    }
    if (m_surface) {
        DeleteObject(m_surface);
        m_surface = nullptr;
    }
    m_bCreated = false;
}

CWnd* CWnd::GetTopLevel()
{
    CWnd* w = this;
    while (w->m_pParent)
        w = w->m_pParent;
    return w;
}

CWnd* CWnd::GetDlgItem(UINT id) const
{
    for (CWnd* c : m_children)
        if (c->m_nID == id)
            return c;
    return nullptr;
}

CWnd* CWnd::ChildWindowFromPoint(CPoint p)
{
    // Later children lie on top.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        CWnd* c = *it;
        if (!c->m_bVisible || c->m_bMouseTransparent || !c->m_rect.PtInRect(p))
            continue;
        // From this window's client coordinates to the child's. With the child at left 10 and a
        // left inset of 2, x 15 becomes 3.
        CPoint inChild(p.x - c->m_rect.left - c->m_ncInsets.left, p.y - c->m_rect.top - c->m_ncInsets.top);
        CRect client;
        c->GetClientRect(&client);
        // The point is on the child's non-client part, where grandchildren are clipped away, so
        // the child itself is the answer.
        if (!client.PtInRect(inChild))
            return c;
        return c->ChildWindowFromPoint(inChild);
    }
    return this;
}

// The client area starts at (0, 0): a width of 100 with side insets of 2 and 18 gives 80. Insets
// larger than the window give an empty area, not a negative size.
void CWnd::GetClientRect(RECT* rect) const
{
    *rect = CRect(0, 0, std::max(0, m_rect.Width() - m_ncInsets.left - m_ncInsets.right),
                  std::max(0, m_rect.Height() - m_ncInsets.top - m_ncInsets.bottom));
}

void CWnd::SetNonClientInsets(const RECT& insets)
{
    CRect n(insets);
    // Stopping on equal insets lets an OnSize handler set them again without endless recursion.
    if (n == m_ncInsets)
        return;
    m_ncInsets = n;
    CRect client;
    GetClientRect(&client);
    OnSize(0, client.Width(), client.Height());
    Invalidate(true);
    InvalidateNonClient();
}

// Adds up offsets and insets from here to the top-level window, whose client area starts at the
// surface's own (0, 0). A child at left 10 with inset 2, inside one at left 50 without insets, has
// its client origin at 62.
CPoint CWnd::ClientOriginInTop() const
{
    if (m_bTopLevel || !m_pParent)
        return CPoint(0, 0);
    CPoint parent = m_pParent->ClientOriginInTop();
    return CPoint(parent.x + m_rect.left + m_ncInsets.left, parent.y + m_rect.top + m_ncInsets.top);
}

CRect CWnd::VisibleClientInTop() const
{
    CRect client;
    GetClientRect(&client);
    CPoint o = ClientOriginInTop();
    client.OffsetRect(o.x, o.y);
    // Every ancestor clips: a child scrolled out of its parent gets an empty rectangle. Visibility
    // flags are not looked at here.
    if (m_pParent) {
        CRect parent = m_pParent->VisibleClientInTop();
        CRect out;
        out.IntersectRect(client, parent);
        return out;
    }
    return client;
}

void CWnd::GetWindowRect(RECT* rect) const
{
    CRect r;
    if (m_bTopLevel || !m_pParent) {
        r = CRect(m_ptScreenOrigin.x, m_ptScreenOrigin.y, m_ptScreenOrigin.x + m_rect.Width(),
                  m_ptScreenOrigin.y + m_rect.Height());
    } else {
        CPoint o = m_pParent->ClientOriginInTop();
        r = m_rect;
        r.OffsetRect(o.x, o.y);
        CPoint s = const_cast<CWnd*>(this)->GetTopLevel()->m_ptScreenOrigin;
        r.OffsetRect(s.x, s.y);
    }
    *rect = r;
}

void CWnd::ClientToScreen(POINT* p) const
{
    CPoint o = ClientOriginInTop();
    CPoint s = const_cast<CWnd*>(this)->GetTopLevel()->m_ptScreenOrigin;
    p->x += o.x + s.x;
    p->y += o.y + s.y;
}

void CWnd::ScreenToClient(POINT* p) const
{
    CPoint o = ClientOriginInTop();
    CPoint s = const_cast<CWnd*>(this)->GetTopLevel()->m_ptScreenOrigin;
    p->x -= o.x + s.x;
    p->y -= o.y + s.y;
}

void CWnd::ClientToScreen(RECT* r) const
{
    POINT a{r->left, r->top}, b{r->right, r->bottom};
    ClientToScreen(&a);
    ClientToScreen(&b);
    *r = CRect(a.x, a.y, b.x, b.y);
}

void CWnd::ScreenToClient(RECT* r) const
{
    POINT a{r->left, r->top}, b{r->right, r->bottom};
    ScreenToClient(&a);
    ScreenToClient(&b);
    *r = CRect(a.x, a.y, b.x, b.y);
}

void CWnd::MoveWindow(const RECT& rect, bool repaint)
{
    CRect r(rect);
    // For a top-level window the position goes to m_ptScreenOrigin and m_rect keeps only the size.
    // The backend hears of a changed size, not of a move, and `repaint` has no effect.
    if (m_bTopLevel) {
        bool resized = r.Width() != m_rect.Width() || r.Height() != m_rect.Height();
        m_ptScreenOrigin = r.TopLeft();
        m_rect = CRect(0, 0, r.Width(), r.Height());
        if (resized) {
            SetSurfaceSize(r.Width(), r.Height());
            if (IWindowSystem* ws = Framework::WindowSystem())
                ws->SetClientSize(this, r.Width(), r.Height());
            OnSize(0, r.Width(), r.Height());
            Invalidate(true);
        }
        return;
    }
    if (r == m_rect)
        return;
    CRect old = m_rect;
    bool resized = r.Width() != old.Width() || r.Height() != old.Height();
    m_rect = r;
    // The parent has to redraw both the area left behind and the one now covered.
    if (m_pParent && m_bVisible && repaint) {
        m_pParent->InvalidateRect(&old, true);
        m_pParent->InvalidateRect(&m_rect, true);
    }
    if (resized) {
        CRect client;
        GetClientRect(&client);
        OnSize(0, client.Width(), client.Height());
    }
    if (repaint) {
        Invalidate(true);
        InvalidateNonClient();
    }
}

void CWnd::ShowWindow(int cmd)
{
    bool show = cmd != SW_HIDE;
    if (m_bTopLevel) {
        m_bVisible = show;
        if (IWindowSystem* ws = Framework::WindowSystem())
            ws->ShowTopLevel(this, show);
        if (show)
            Invalidate(true);
        return;
    }
    if (show == m_bVisible)
        return;
    m_bVisible = show;
    if (m_pParent)
        m_pParent->InvalidateRect(&m_rect, true);
    if (show) {
        Invalidate(true);
        InvalidateNonClient();
    } else {
        FrameworkState& st = FrameworkState::Get();
        if (st.capture == this)
            st.capture = nullptr;
    }
}

bool CWnd::IsWindowVisible() const
{
    for (const CWnd* w = this; w; w = w->m_pParent)
        if (!w->m_bVisible)
            return false;
    return m_bCreated;
}

void CWnd::SetWindowText(const std::string& text)
{
    m_strText = text;
    if (m_bTopLevel) {
        if (IWindowSystem* ws = Framework::WindowSystem())
            ws->SetCaption(this, text);
    } else {
        Invalidate(true);
    }
}

CWnd* CWnd::SetCapture()
{
    FrameworkState& st = FrameworkState::Get();
    CWnd* old = st.capture;
    st.capture = this;
    st.captureNonClient = false;
    return old;
}

void CWnd::SetCaptureNonClient()
{
    SetCapture();
    // Set after SetCapture, which clears the flag.
    FrameworkState::Get().captureNonClient = true;
}

CWnd* CWnd::GetCapture()
{
    return FrameworkState::Get().capture;
}

void CWnd::ReleaseCapture()
{
    FrameworkState::Get().capture = nullptr;
    FrameworkState::Get().captureNonClient = false;
}

CWnd* CWnd::SetFocus()
{
    FrameworkState& st = FrameworkState::Get();
    CWnd* old = st.focus;
    if (old == this)
        return old;
    // Changed before the handlers run, so GetFocus already gives the new window inside
    // OnKillFocus.
    st.focus = this;
    if (old)
        old->OnKillFocus();
    OnSetFocus();
    return old;
}

CWnd* CWnd::GetFocus()
{
    return FrameworkState::Get().focus;
}

UINT CWnd::SetTimer(UINT id, UINT elapseMs)
{
    FrameworkState::Get().SetTimer(this, id, elapseMs);
    return id;
}

bool CWnd::KillTimer(UINT id)
{
    return FrameworkState::Get().KillTimer(this, id);
}

bool CWnd::OnCommand(UINT id, long)
{
    // A command that has become disabled is not run, wherever it came from.
    CCmdUI state;
    state.m_nID = id;
    bool hasUpdate = RouteCommand(id, CmdMode::Update, &state);
    bool hasHandler = RouteCommand(id, CmdMode::Query, nullptr);
    // An update handler that set the enabled state decides. Otherwise, say when it left that state
    // alone or there is none, the command is enabled if a handler for it exists.
    bool enabled = hasUpdate && state.m_bEnableChanged ? state.m_bEnabled : hasHandler;
    if (!enabled)
        return false;
    return RouteCommand(id, CmdMode::Execute, nullptr);
}

AccessibleState CWnd::GetAccessibleState() const
{
    AccessibleState st;
    st.focused = FrameworkState::Get().focus == this;
    return st;
}
