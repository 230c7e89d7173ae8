// The framework's process-wide state: top-level windows, capture, focus, timers,
// posted messages and the stylus sample history of the last move message.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/win_types.h"

class CWnd;

namespace Framework {
enum class MouseKind;
}

struct FrameworkState {
    static FrameworkState& Get();

    std::vector<CWnd*> topLevels;
    CWnd* capture = nullptr;
    // The capture serves a non-client drag (a scroll-bar thumb).
    bool captureNonClient = false;
    CWnd* focus = nullptr;
    // Samples of the last move message in quarter pixels of screen coordinates.
    std::vector<POINT> moveHistory;
    bool moveHistoryFresh = false;
    // Where the pointer last was over a top-level window, in its client coordinates,
    // pressed or hovering; pointerTop is null once it has left.
    CWnd* pointerTop = nullptr;
    POINT pointerAt{};

    struct Timer {
        CWnd* wnd;
        UINT id;
        UINT period;
        std::uint64_t due;
        std::uint64_t order;
    };
    std::vector<Timer> timers;
    std::uint64_t timerOrder = 0;
    void SetTimer(CWnd* wnd, UINT id, UINT period);
    bool KillTimer(CWnd* wnd, UINT id);
    void RemoveTimers(CWnd* wnd);
    void ScheduleWake();

    // While a rectangle tracker runs its own loop, stylus input (screen pixels) goes to
    // it, and keys (but Escape, which gives the tracking up), characters and menu
    // commands are dropped: no command may run under a drag. A close request gives the
    // tracking up and comes once the loop has returned.
    std::function<void(Framework::MouseKind kind, POINT screen)> stylusGrab;
    // Gives up the grab's tracking (Escape).
    std::function<void()> stylusCancel;
    // A session end arrived under the grab; it is posted once the grab ends.
    bool sessionEndAfterGrab = false;
    // The window whose close was asked for under the grab; posted once the grab ends.
    CWnd* closeAfterGrab = nullptr;

    // Modal loops, boxes and dialogs running (ModalScope), and the files handed over
    // meanwhile, opened once the last has ended.
    int modalDepth = 0;
    std::vector<std::string> filesAfterModal;

    std::deque<std::function<void()>> posted;
    void Post(std::function<void()> fn);
};

// Fetches the stylus positions gathered for the current move message (quarter
// pixels, screen coordinates), oldest first. False when there are none.
bool GetMouseMovePoints(POINT* buffer, int bufferSize, int* count);
