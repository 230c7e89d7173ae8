/*
 * Turns raw platform events into calls on the framework's windows and runs timers, posted
 * functions and idle painting. The platform layer calls the Deliver functions. Those for user
 * input first pass the input gate, then check that the top-level window still exists, and then
 * hand the event to the grab, the capture, the focus or the window under the point. FrameworkState
 * is the shared memory between them, so one event's handler can change where the next one goes.
 * Timers and posted work ask the window system to wake the loop, which then reaches them through
 * RunDueTimers and Idle.
 */
#include <algorithm>

#include "platform/framework/app.h"
#include "platform/framework/framework_state.h"
#include "platform/framework/modal_scope.h"
#include "platform/framework/window_system.h"
#include "platform/framework/wnd.h"

namespace {
// Not owned here. It may be null, so the code that uses it checks first: timers and posts are
// still recorded then, but no wake-up is asked for.
IWindowSystem* g_windowSystem = nullptr;
}

FrameworkState& FrameworkState::Get()
{
    static FrameworkState state;
    return state;
}

// Setting a timer that already exists for the same window and id replaces it: the period starts
// again from now, and it takes a new order number behind timers due at the same moment.
void FrameworkState::SetTimer(CWnd* wnd, UINT id, UINT period)
{
    IWindowSystem* ws = Framework::WindowSystem();
    std::uint64_t now = ws ? ws->NowMs() : 0;
    KillTimer(wnd, id);
    // The period is at least 1. With 0, RunDueTimers would move the due time to now and find the
    // same timer due again without end. At now = 1000 a period of 0 is stored as 1 and due at
    // 1001.
    timers.push_back(Timer{wnd, id, std::max(1u, period), now + std::max(1u, period), timerOrder++});
    ScheduleWake();
}

// The wake-up already asked for is left alone. RunDueTimers copes with finding nothing due and
// schedules the next one.
bool FrameworkState::KillTimer(CWnd* wnd, UINT id)
{
    auto it = std::find_if(timers.begin(), timers.end(),
                           [&](const Timer& t) { return t.wnd == wnd && t.id == id; });
    if (it == timers.end())
        return false;
    timers.erase(it);
    return true;
}

// RunDueTimers calls the stored window pointer without checking it, so a window's timers have to
// be gone before the window is.
void FrameworkState::RemoveTimers(CWnd* wnd)
{
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.wnd == wnd; }),
                 timers.end());
}

void FrameworkState::ScheduleWake()
{
    IWindowSystem* ws = Framework::WindowSystem();
    if (!ws || timers.empty())
        return;
    // The list is in no order of due time, so the whole of it is searched for the earliest.
    std::uint64_t next = timers.front().due;
    for (const Timer& t : timers)
        next = std::min(next, t.due);
    ws->WakeAt(next);
}

void FrameworkState::Post(std::function<void()> fn)
{
    // Queued even without a window system; it then waits until PumpPosted next runs.
    posted.push_back(std::move(fn));
    if (IWindowSystem* ws = Framework::WindowSystem())
        ws->RequestPump();
}

// Gives samples only while DeliverMouse is handling a move; before and after that the history
// counts as stale. The count must not be null: it is set to 0 before the checks, so a false return
// leaves it defined. With 10 samples and room for 4, samples 6 to 9 are copied, still oldest
// first.
bool GetMouseMovePoints(POINT* buffer, int bufferSize, int* count)
{
    FrameworkState& st = FrameworkState::Get();
    *count = 0;
    if (!st.moveHistoryFresh || !buffer || bufferSize <= 0)
        return false;
    int n =
        static_cast<int>(std::min<std::size_t>(st.moveHistory.size(), static_cast<std::size_t>(bufferSize)));
    // The newest samples matter most when the buffer is too small.
    std::copy(st.moveHistory.end() - n, st.moveHistory.end(), buffer);
    *count = n;
    return n > 0;
}

namespace Framework {

void SetWindowSystem(IWindowSystem* ws)
{
    g_windowSystem = ws;
}

IWindowSystem* WindowSystem()
{
    return g_windowSystem;
}

namespace {
std::function<void()>& InputGate()
{
    static std::function<void()> gate;
    return gate;
}

// Callers run this before they look at any state, so that their checks see whatever the gate has
// changed.
void PassInputGate()
{
    if (InputGate())
        InputGate()();
}

// Compares addresses without following the pointer, so it can be asked about a window that has
// already been destroyed. Child windows are not in this list and give false.
bool IsLive(CWnd* w)
{
    auto& tops = FrameworkState::Get().topLevels;
    return std::find(tops.begin(), tops.end(), w) != tops.end();
}
} // namespace

void SetInputGate(std::function<void()> gate)
{
    InputGate() = std::move(gate);
}

// A grab takes the event before anything else, then the capture, and only then the window under
// the point. The pointer position is recorded in all three cases, so PointerAt stays current
// during a drag.
void DeliverMouse(CWnd* top, MouseKind kind, POINT point, const std::vector<POINT>& history)
{
    PassInputGate();
    FrameworkState& st = FrameworkState::Get();
    if (!IsLive(top))
        return;
    POINT screen{point.x + top->m_ptScreenOrigin.x, point.y + top->m_ptScreenOrigin.y};
    st.pointerTop = top;
    st.pointerAt = point;
    st.moveHistory.clear();
    // The samples are in quarter pixels, so the origin is multiplied by 4 before it is added. With
    // the origin at 100, a sample of 42 (10.5 pixels) becomes 442, which is 110.5 on the screen.
    for (POINT h : history)
        st.moveHistory.push_back(POINT{h.x + 4 * top->m_ptScreenOrigin.x, h.y + 4 * top->m_ptScreenOrigin.y});
    st.moveHistoryFresh = kind == MouseKind::Move;
    if (st.stylusGrab) {
        st.stylusGrab(kind, screen);
        st.moveHistoryFresh = false;
        return;
    }

    CWnd* target = st.capture;
    // Under a capture the kind of message is fixed by how the capture was taken, not by where the
    // pointer is. A scroll-bar thumb keeps getting non-client moves even when the pointer has slid
    // over the client area.
    bool nonClient = target && st.captureNonClient;
    if (!target) {
        target = top->ChildWindowFromPoint(CPoint(point));
        POINT local = screen;
        target->ScreenToClient(&local);
        CRect client;
        target->GetClientRect(&client);
        // Without a capture, a point in the window but outside its client rectangle is on the
        // border or scroll bar.
        nonClient = !client.PtInRect(local);
    }
    POINT local = screen;
    target->ScreenToClient(&local);
    UINT flags = kind == MouseKind::Up ? 0 : MK_LBUTTON;
    if (nonClient) {
        CRect win;
        target->GetWindowRect(&win);
        // Non-client handlers get coordinates from the window's outer top left corner, client
        // handlers from that of the client area.
        CPoint w(screen.x - win.left, screen.y - win.top);
        if (kind == MouseKind::Down)
            target->OnNcLButtonDown(w);
        else if (kind == MouseKind::Move)
            target->OnNcMouseMove(w);
        else
            target->OnNcLButtonUp(w);
    } else if (kind == MouseKind::Down) {
        target->OnLButtonDown(flags, CPoint(local));
    } else if (kind == MouseKind::Move) {
        target->OnMouseMove(flags, CPoint(local));
    } else {
        target->OnLButtonUp(flags, CPoint(local));
    }
    // The samples belong to this one message; a handler asking later must not take them for new
    // ones.
    st.moveHistoryFresh = false;
}

// Only the position is noted for PointerAt; no window handler is called.
void DeliverHover(CWnd* top, POINT point)
{
    FrameworkState& st = FrameworkState::Get();
    if (!IsLive(top))
        return;
    st.pointerTop = top;
    st.pointerAt = point;
}

void DeliverPointerLeave(CWnd* top)
{
    FrameworkState& st = FrameworkState::Get();
    // A leave that arrives after the pointer has entered another top-level window must not wipe
    // out the newer position.
    if (st.pointerTop == top)
        st.pointerTop = nullptr;
}

bool PointerAt(const CWnd* top, POINT& point)
{
    FrameworkState& st = FrameworkState::Get();
    if (!top || st.pointerTop != top || !IsLive(st.pointerTop))
        return false;
    point = st.pointerAt;
    return true;
}

void DeliverSecondaryPress(CWnd* top, POINT point)
{
    PassInputGate();
    FrameworkState& st = FrameworkState::Get();
    // A secondary press in the middle of a drag is dropped, so it cannot start something else
    // under it.
    if (!IsLive(top) || st.stylusGrab || st.capture)
        return;
    CWnd* target = top->ChildWindowFromPoint(CPoint(point));
    POINT local{point.x + top->m_ptScreenOrigin.x, point.y + top->m_ptScreenOrigin.y};
    target->ScreenToClient(&local);
    target->OnRButtonDown(0, CPoint(local));
}

void DeliverWheel(CWnd* top, POINT point, int dx, int dy, UINT modifiers)
{
    PassInputGate();
    FrameworkState& st = FrameworkState::Get();
    if (!IsLive(top) || st.stylusGrab || (dx == 0 && dy == 0))
        return;
    POINT screen{point.x + top->m_ptScreenOrigin.x, point.y + top->m_ptScreenOrigin.y};
    // Starts at the capture or the window under the point and climbs through the parents until one
    // reports the wheel as used. A list box with nothing to scroll returns false, for example, and
    // its parent gets the turn. The point is converted afresh for each window.
    for (CWnd* w = st.capture ? st.capture : top->ChildWindowFromPoint(CPoint(point)); w;
         w = w->GetParent()) {
        POINT local = screen;
        w->ScreenToClient(&local);
        if (w->OnMouseWheel(modifiers, dx, dy, CPoint(local)))
            return;
    }
}

void DeliverKey(CWnd* top, UINT vk, UINT modifiers)
{
    PassInputGate();
    if (!IsLive(top))
        return;
    FrameworkState& st = FrameworkState::Get();
    if (st.stylusGrab) {
        // While the stylus tracks a frame, Escape gives the tracking up; no other key counts.
        if (vk == VK_ESCAPE && modifiers == 0 && st.stylusCancel)
            st.stylusCancel();
        return;
    }
    CWnd* focus = st.focus;
    // A focused control in this window may claim a key before the accelerators see it. A key it
    // does not claim is tried as an accelerator and, failing that, comes back to it as an ordinary
    // key.
    if (focus && focus->GetTopLevel() == top && focus->TakesKeyFirst(vk, modifiers)) {
        focus->OnKeyDown(vk, modifiers);
        return;
    }
    if (top->TranslateAccelerator(vk, modifiers))
        return;
    (focus ? focus : top)->OnKeyDown(vk, modifiers);
}

void DeliverOpenFiles(CWnd* top, const std::vector<std::string>& paths)
{
    PassInputGate();
    if (paths.empty())
        return;
    // Under a question, a dialog or a drag the picture must not change; what the user
    // handed over is opened as soon as that ends, not thrown away.
    if (ModalScope::Active() || FrameworkState::Get().stylusGrab) {
        ModalScope::KeepFiles(paths);
        return;
    }
    if (IsLive(top))
        top->OnOpenFiles(paths);
}

void DeliverPenEraser(CWnd* top, bool on)
{
    PassInputGate();
    if (IsLive(top))
        top->OnPenEraser(on);
}

// A query rather than input: it does not pass the gate, and gives an empty text for a window that
// has gone.
std::string ToolTipAt(CWnd* top, POINT point)
{
    if (!IsLive(top))
        return {};
    CWnd* w = top->ChildWindowFromPoint(CPoint(point));
    POINT local{point.x + top->m_ptScreenOrigin.x, point.y + top->m_ptScreenOrigin.y};
    w->ScreenToClient(&local);
    return w->GetToolTip(CPoint(local));
}

void DeliverChar(CWnd* top, const std::string& utf8)
{
    PassInputGate();
    if (!IsLive(top) || FrameworkState::Get().stylusGrab)
        return;
    CWnd* focus = FrameworkState::Get().focus;
    (focus ? focus : top)->OnChar(utf8);
}

void DeliverClose(CWnd* top)
{
    PassInputGate();
    if (!IsLive(top))
        return;
    FrameworkState& st = FrameworkState::Get();
    // Like a session end, a close does not pull the window from under a tracker: the
    // tracking is given up and the close asked for again once the loop has returned.
    if (st.stylusGrab) {
        // Noted before the cancel call, so the request is already in place if the tracking ends
        // inside that call.
        st.closeAfterGrab = top;
        if (st.stylusCancel)
            st.stylusCancel();
        return;
    }
    top->OnClose();
}

void DeliverSessionEnd()
{
    PassInputGate();
    FrameworkState& st = FrameworkState::Get();
    // The end of the session must not pull the windows from under a tracker's loop: the
    // tracking is given up and the end comes once the loop has returned.
    if (st.stylusGrab) {
        st.sessionEndAfterGrab = true;
        if (st.stylusCancel)
            st.stylusCancel();
        return;
    }
    if (CWinApp* app = AfxGetApp())
        app->OnEndSession();
}

void DeliverClientResize(CWnd* top, int width, int height)
{
    if (!IsLive(top))
        return;
    // The size is that of the client area and the origin stays put: origin 200 and width 800 give
    // a right edge of 1000.
    CRect r(top->m_ptScreenOrigin.x, top->m_ptScreenOrigin.y, top->m_ptScreenOrigin.x + width,
            top->m_ptScreenOrigin.y + height);
    top->MoveWindow(r, true);
}

void DeliverSettingChange()
{
    // Works on a copy, because a handler may open or close top-level windows. The check in the
    // loop skips those closed by an earlier handler.
    auto tops = FrameworkState::Get().topLevels;
    for (CWnd* t : tops)
        if (IsLive(t))
            t->OnSettingChange();
}

void DeliverMenuCommand(CWnd* top, UINT id)
{
    PassInputGate();
    if (IsLive(top) && !FrameworkState::Get().stylusGrab)
        top->OnCommand(id, 0);
}

bool DeliverAccessibleAction(CWnd* top, CWnd* wnd, int part)
{
    PassInputGate();
    if (!IsLive(top) || FrameworkState::Get().stylusGrab)
        return false;
    // Only a window still in the tree: the reader may hold on to one that has gone.
    std::vector<CWnd*> pending{top};
    // The given pointer is only compared, never followed; the call goes through the pointer found
    // in the tree.
    while (!pending.empty()) {
        CWnd* w = pending.back();
        pending.pop_back();
        if (w == wnd)
            return w->DoAccessibleAction(part);
        pending.insert(pending.end(), w->Children().begin(), w->Children().end());
    }
    return false;
}

// Fires one timer per round, the earliest due first and equal times in the order they were set.
// The search starts again each round because OnTimer may set or kill timers, which would make a
// kept iterator invalid.
void RunDueTimers()
{
    FrameworkState& st = FrameworkState::Get();
    IWindowSystem* ws = WindowSystem();
    if (!ws)
        return;
    for (;;) {
        std::uint64_t now = ws->NowMs();
        auto due = st.timers.end();
        for (auto it = st.timers.begin(); it != st.timers.end(); ++it)
            if (it->due <= now && (due == st.timers.end() || it->due < due->due ||
                                   (it->due == due->due && it->order < due->order)))
                due = it;
        if (due == st.timers.end())
            break;
        // Copied out, and the due time below moved on, before the handler runs: afterwards this
        // entry may no longer exist.
        CWnd* wnd = due->wnd;
        UINT id = due->id;
        // On time, a timer keeps its beat; one that fell behind (a message box left open
        // past its period) fires once now and next one period later, not again at once.
        due->due += due->period;
        // With period 100 and due 1000, a call at 1010 sets the next to 1100. A call at 1350 finds
        // 1100 already past and sets 1450.
        if (due->due <= now)
            due->due = now + due->period;
        wnd->OnTimer(id);
    }
    st.ScheduleWake();
}

void PumpPosted()
{
    FrameworkState& st = FrameworkState::Get();
    while (!st.posted.empty()) {
        // Taken off the queue before it runs, so the function may itself post. What it posts runs
        // in this same pump, so a function that reposts itself every time would keep the loop from
        // ending.
        auto fn = std::move(st.posted.front());
        st.posted.pop_front();
        fn();
    }
}

namespace {
void PaintTree(CWnd* w)
{
    if (w->HasInvalidArea())
        w->PaintNow();
    // Parents paint before their children, which therefore end up on top. The copy keeps the loop
    // valid if painting changes the list of children.
    auto children = w->Children();
    for (CWnd* c : children)
        PaintTree(c);
}
} // namespace

// The order matters: posted work can change what the update handlers report, and both can
// invalidate areas that the painting then covers in the same pass.
void Idle()
{
    PumpPosted();
    auto tops = FrameworkState::Get().topLevels;
    for (CWnd* t : tops)
        if (IsLive(t))
            t->OnIdleUpdate();
    // Fetched again, so windows opened by the update handlers are painted too.
    tops = FrameworkState::Get().topLevels;
    for (CWnd* t : tops)
        if (IsLive(t))
            PaintTree(t);
}

} // namespace Framework
