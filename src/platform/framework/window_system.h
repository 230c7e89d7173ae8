// The narrow interface a window-system backend implements (headless or Qt), and the
// entry points through which a backend hands input back to the framework. Everything
// the program observes (hit testing, capture, painting, routing) is decided above
// this line, so every backend behaves the same.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/framework/clipboard_picture.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/win_types.h"

class CWnd;

// Message box types and answers.
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_ICONWARNING = 0x0030;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONINFORMATION = 0x0040;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Key codes (virtual keys) and modifier bits.
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_PRIOR = 0x21; // Page Up
constexpr UINT VK_NEXT = 0x22;  // Page Down
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_OEM_PLUS = 0xBB;
constexpr UINT VK_OEM_MINUS = 0xBD;
constexpr UINT VK_F1 = 0x70; // F1..F12 follow
constexpr UINT MOD_SHIFT = 1;
constexpr UINT MOD_CONTROL = 2;
constexpr UINT MOD_ALT = 4;
// One notch of a mouse wheel; touchpads report fractions of it.
constexpr int WHEEL_DELTA = 120;
// How far a notch scrolls a view, in layout pixels (device pixels at scale 1); a
// touchpad's distances reach the program as wheel units at this rate.
constexpr int WHEEL_NOTCH_PIXELS = 48;

// One item of a native menu bar: a popup with items, or an item with a command id.
struct MenuItem {
    std::string text; // "" with id 0: separator
    UINT id = 0;
    std::vector<MenuItem> items; // non-empty for a popup
    bool enabled = true;
    bool checked = false;
    // The letter of `text` that Alt (or the open menu) takes to choose it; 0: none.
    char32_t mnemonic = 0;
    // The key shown beside the item, such as "Ctrl+N"; the frame fills it in from its
    // accelerator table.
    std::string shortcut = {};
    // Shown where the pointer rests on the item, where the menu can show one.
    std::string toolTip = {};
};

struct FileDialogRequest {
    bool open = true;
    std::string title;
    // (shown text, pattern) pairs; a pattern may hold several ";"-separated globs.
    std::vector<std::pair<std::string, std::string>> filters;
    int filterIndex = 1; // 1-based; in: preselection, out: the one chosen
    std::string defaultExt;
    std::string fileName; // in: proposed name, out: the full path chosen
    // Where the dialog starts when `fileName` names no folder; "": the documents folder.
    std::string initialFolder;
    bool overwritePrompt = false;
    bool fileMustExist = false;
};

// A picture to print: a packed DIB block (a block with alpha behind a V5 header for a
// picture with alpha) and the name the print queue shows.
struct PrintRequest {
    std::vector<BYTE> block;
    std::string title;
    // The picture's own resolution in pixels per metre; 0 where it has none.
    CSize pelsPerMeter;
};

struct PrintOutcome {
    enum Kind { Printed, Cancelled, Failed, Unavailable };
    Kind kind = Cancelled;
    // Why it failed or is not available, in words for the user.
    std::string reason;
};

class IWindowSystem {
public:
    virtual ~IWindowSystem() = default;

    // Top-level windows. The framework owns the window's 32-bit backing surface and
    // tells the backend which rectangles of it changed.
    virtual void CreateTopLevel(CWnd* wnd) = 0;
    virtual void DestroyTopLevel(CWnd* wnd) = 0;
    virtual void ShowTopLevel(CWnd* wnd, bool show) = 0;
    virtual void SetCaption(CWnd* wnd, const std::string& caption) = 0;
    // One size of the program's icon: size x size pixels 0xAARRGGBB, rows top down.
    virtual void SetAppIcon(int size, const std::vector<std::uint32_t>& argb) {}
    // The desktop's mark of unsaved changes beside the caption.
    virtual void SetModifiedMark(CWnd* wnd, bool modified) {}
    virtual void SetClientSize(CWnd* wnd, int width, int height) = 0;
    // The window fills the screen's work area; set before it is first shown, it opens so.
    virtual bool IsMaximized(CWnd* wnd) { return false; }
    virtual void SetMaximized(CWnd* wnd, bool maximized) {}
    virtual void Present(CWnd* wnd, const RECT& rect) = 0;
    virtual void BringToFront(CWnd* wnd) = 0;
    // The native menu bar of a top-level window; the framework refreshes the enabled
    // and checked states through SetMenuBar after every idle pass.
    virtual void SetMenuBar(CWnd* wnd, const std::vector<MenuItem>& menu) = 0;

    // Time, in milliseconds; the framework asks to be woken for its next timer.
    virtual std::uint64_t NowMs() = 0;
    // The longest time between the two taps of a double tap, as the desktop sets it.
    virtual int DoubleTapMs() { return 500; }
    virtual void WakeAt(std::uint64_t ms) = 0;
    // Posted messages are waiting: call Framework::PumpPosted soon.
    virtual void RequestPump() = 0;

    // Loops. RunModalLoop returns once `done` holds; input keeps flowing meanwhile.
    virtual int RunMessageLoop() = 0;
    virtual void RunModalLoop(const std::function<bool()>& done) = 0;
    virtual void QuitMessageLoop(int code) = 0;

    // Modal interaction the platform itself provides.
    virtual int MessageBox(const std::string& text, const std::string& caption, UINT type) = 0;
    virtual bool FileDialog(FileDialogRequest& request) = 0;
    // The picture through the system's print service, with a preview first; a backend
    // without one says it is not available.
    virtual PrintOutcome PrintPicture(const PrintRequest& request) { return {PrintOutcome::Unavailable, {}}; }
    virtual void Beep(UINT type) = 0;
    // The wait cursor over the program's windows, on or off; see CWaitCursor.
    virtual void SetBusyCursor(bool busy) {}

    // Clipboard storage: a packed DIB block, or none. `HeldByOther` is true while
    // another program holds the clipboard open.
    virtual bool ClipboardHeldByOther() = 0;
    virtual void ClipboardSetDib(const std::vector<BYTE>& block) = 0;
    // The same for a block of `size` bytes that `fill` writes straight into the
    // clipboard's own storage, so that no second copy of it is made; false (the
    // clipboard then empty) when there is no room for it or `fill` fails.
    virtual bool ClipboardSetDibMade(std::size_t size, const std::function<bool(BYTE* block)>& fill)
    {
        std::vector<BYTE> block;
        try {
            block.resize(size);
        } catch (const std::bad_alloc&) {
            ClipboardClear();
            return false;
        }
        if (!fill(block.data())) {
            ClipboardClear();
            return false;
        }
        ClipboardSetDib(block);
        return true;
    }
    // A picture read when asked instead of a block kept; by default its block is made.
    virtual bool ClipboardSetPicture(std::shared_ptr<const CClipboardPicture> picture)
    {
        return ClipboardSetDibMade(static_cast<std::size_t>(picture->Size()), [&](BYTE* out) {
            picture->WriteBlock(out);
            return true;
        });
    }
    virtual void ClipboardClear() = 0;
    virtual bool ClipboardGetDib(std::vector<BYTE>& block) = 0;
    virtual bool ClipboardHasDib() = 0;
    // Plain text (UTF-8) on the clipboard, for edit fields; setting it replaces the
    // block, as setting the block replaces the text. False when it holds no text.
    virtual void ClipboardSetText(const std::string& utf8) = 0;
    virtual bool ClipboardGetText(std::string& utf8) = 0;

    virtual CSize ScreenSize() = 0;
    virtual bool IsHeadless() const = 0;
    // A font file for the UI font, and its pixel size.
    virtual std::string UiFontPath() = 0;
    virtual int UiFontPixelSize() = 0;
};

// Entry points for a backend: input and events, in top-level client coordinates.
namespace Framework {
void SetWindowSystem(IWindowSystem* ws);
IWindowSystem* WindowSystem();

// Run before every input below (not hover, resize or paint): a document still taking
// its picture in makes the input wait for it. Empty for none.
void SetInputGate(std::function<void()> gate);

enum class MouseKind { Down, Move, Up };
// `history`: every sample since the previous move, oldest first, in quarter pixels
// of the top-level client area; the last is the message's own point.
void DeliverMouse(CWnd* top, MouseKind kind, POINT point, const std::vector<POINT>& history);
// A wheel turn at `point` (top-level client pixels), in WHEEL_DELTA units: it goes to
// the window under the point (the capturing window while there is one) and up its
// parents until one takes it.
void DeliverWheel(CWnd* top, POINT point, int dx, int dy, UINT modifiers);
// The secondary button pressed at `point`: it goes to the window under the point; dropped
// while a stroke or a drag holds the stylus.
void DeliverSecondaryPress(CWnd* top, POINT point);
// The pointer moves over the window with no button down (`point` in top-level client
// pixels), or leaves it; nothing is drawn, only the place is kept for PointerAt.
void DeliverHover(CWnd* top, POINT point);
void DeliverPointerLeave(CWnd* top);
// Where the pointer is over `top` (its client coordinates), hovering or pressed; false
// when it is elsewhere.
bool PointerAt(const CWnd* top, POINT& point);
void DeliverKey(CWnd* top, UINT vk, UINT modifiers);
// Picture files the desktop hands over (dropped on the window, or named by a second
// start): the window opens them as File Open opens a chosen file, the save question
// first. Dropped while a drag holds the stylus.
void DeliverOpenFiles(CWnd* top, const std::vector<std::string>& paths);
// The pen's eraser end touches (`on`) or leaves the screen: the program erases with
// its eraser meanwhile.
void DeliverPenEraser(CWnd* top, bool on);
// The tip of what lies under `point`: a button's command name; "" for none.
std::string ToolTipAt(CWnd* top, POINT point);
void DeliverChar(CWnd* top, const std::string& utf8);
void DeliverClose(CWnd* top);
// The desktop session ends (or the process was told to end): nobody can be asked.
void DeliverSessionEnd();
void DeliverClientResize(CWnd* top, int width, int height);
void DeliverSettingChange();
void DeliverMenuCommand(CWnd* top, UINT id);
// A screen reader pressed `wnd` (a window of `top`'s tree) or its part `part` (-1 the
// window itself): what a tap there does. False when nothing was done.
bool DeliverAccessibleAction(CWnd* top, CWnd* wnd, int part);
// Fires every timer due at the backend's NowMs.
void RunDueTimers();
// Runs posted messages.
void PumpPosted();
// One idle pass: update handlers, menu state, pending repaints.
void Idle();
} // namespace Framework
