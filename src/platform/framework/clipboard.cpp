/*
 * Passes clipboard calls to the window system, behind a process-wide open flag. Block and picture
 * data need OpenClipboard first and CloseClipboard afterwards; the text functions and the format
 * query work without it. The test flags make a chosen step fail once, each being cleared by the
 * call that reports it.
 */
#include "platform/framework/clipboard.h"

#include "platform/framework/window_system.h"

namespace {
bool g_open = false;
bool g_failAllocation = false;
bool g_refuseData = false;
bool g_failEmpty = false;
} // namespace

// Opening does not nest: a second call fails until CloseClipboard, as does one while another
// program holds the clipboard.
bool OpenClipboard(CWnd*)
{
    IWindowSystem* ws = Framework::WindowSystem();
    if (g_open || (ws && ws->ClipboardHeldByOther()))
        return false;
    g_open = true;
    return true;
}

bool EmptyClipboard()
{
    if (!g_open)
        return false;
    if (g_failEmpty) {
        g_failEmpty = false;
        return false;
    }
    if (IWindowSystem* ws = Framework::WindowSystem())
        ws->ClipboardClear();
    return true;
}

bool CloseClipboard()
{
    bool was = g_open;
    g_open = false;
    return was;
}

bool SetClipboardData(UINT format, std::vector<BYTE> block)
{
    if (!g_open || format != CF_DIB)
        return false;
    if (g_refuseData) {
        g_refuseData = false;
        return false;
    }
    if (IWindowSystem* ws = Framework::WindowSystem()) {
        ws->ClipboardSetDib(block);
        return true;
    }
    return false;
}

namespace {
// The hand-over both forms share: refused for tests, or to the window system.
bool HandOver(bool& noRoom, const std::function<bool(IWindowSystem&)>& give)
{
    // Cleared first, so it ends up true only when the window system was asked and could not take
    // the data. A closed clipboard, a test refusal or no window system returns false with noRoom
    // false.
    noRoom = false;
    if (!g_open)
        return false;
    if (g_refuseData) {
        g_refuseData = false;
        return false;
    }
    IWindowSystem* ws = Framework::WindowSystem();
    if (!ws)
        return false;
    noRoom = !give(*ws);
    return !noRoom;
}
} // namespace

bool SetClipboardDib(std::size_t size, const std::function<bool(BYTE* block)>& fill, bool& noRoom)
{
    return HandOver(noRoom, [&](IWindowSystem& ws) { return ws.ClipboardSetDibMade(size, fill); });
}

bool SetClipboardPicture(std::shared_ptr<const CClipboardPicture> picture, bool& noRoom)
{
    // HandOver calls this at most once, so the picture can be moved out.
    return HandOver(noRoom, [&](IWindowSystem& ws) { return ws.ClipboardSetPicture(std::move(picture)); });
}

bool GetClipboardData(UINT format, std::vector<BYTE>& block)
{
    IWindowSystem* ws = Framework::WindowSystem();
    if (!g_open || format != CF_DIB || !ws)
        return false;
    return ws->ClipboardGetDib(block);
}

bool IsClipboardFormatAvailable(UINT format)
{
    IWindowSystem* ws = Framework::WindowSystem();
    return format == CF_DIB && ws && ws->ClipboardHasDib();
}

// Replaces the text without the open flag, but still gives way to another program holding the
// clipboard.
bool SetClipboardText(const std::string& utf8)
{
    IWindowSystem* ws = Framework::WindowSystem();
    if (!ws || ws->ClipboardHeldByOther())
        return false;
    ws->ClipboardSetText(utf8);
    return true;
}

bool GetClipboardText(std::string& utf8)
{
    IWindowSystem* ws = Framework::WindowSystem();
    return ws && !ws->ClipboardHeldByOther() && ws->ClipboardGetText(utf8);
}

void SetClipboardFailureForTest(bool failAllocation, bool refuseData, bool failEmpty)
{
    g_failAllocation = failAllocation;
    g_refuseData = refuseData;
    g_failEmpty = failEmpty;
}

// Reading clears the flag, so one setting fails a single allocation.
bool ClipboardAllocationFailsForTest()
{
    bool fail = g_failAllocation;
    g_failAllocation = false;
    return fail;
}
