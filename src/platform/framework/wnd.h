// CWnd: a window of the framework's own window tree. Top-level windows own a 32-bit
// backing surface that the backend shows; child windows paint into their parent's
// top-level surface through clipped device contexts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/framework/accessible.h"
#include "platform/framework/cmd_target.h"
#include "platform/framework/system_colors.h"
#include "platform/gdi/dc.h"

constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;

// Mouse-message flags.
constexpr UINT MK_LBUTTON = 0x0001;

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // A child window at `rect` in the parent's client coordinates.
    bool CreateChild(CWnd* parent, const RECT& rect, UINT id, bool visible = true);
    // A top-level window with a client area of the given size.
    bool CreateTopLevel(const std::string& caption, int clientWidth, int clientHeight);
    void DestroyWindow();
    bool IsCreated() const { return m_bCreated; }

    CWnd* GetParent() const { return m_pParent; }
    CWnd* GetTopLevel();
    const std::vector<CWnd*>& Children() const { return m_children; }
    UINT GetDlgCtrlID() const { return m_nID; }
    CWnd* GetDlgItem(UINT id) const;
    // The deepest visible descendant (or this) whose window rectangle holds `p`
    // (in this window's client coordinates).
    CWnd* ChildWindowFromPoint(CPoint p);

    // Window rectangle in the parent's client coordinates (top-level: in screen
    // coordinates, with the client area starting at the window's origin).
    CRect GetWindowRectInParent() const { return m_rect; }
    // Window rectangle in screen coordinates.
    void GetWindowRect(RECT* rect) const;
    void GetClientRect(RECT* rect) const;
    // Non-client insets (scroll bars, borders): left, top, right, bottom.
    void SetNonClientInsets(const RECT& insets);
    CRect GetNonClientInsets() const { return m_ncInsets; }
    void ClientToScreen(POINT* p) const;
    void ScreenToClient(POINT* p) const;
    void ClientToScreen(RECT* r) const;
    void ScreenToClient(RECT* r) const;
    void MoveWindow(const RECT& rect, bool repaint = true);
    void ShowWindow(int cmd);
    bool IsWindowVisible() const;
    bool IsVisibleFlag() const { return m_bVisible; }
    void SetWindowText(const std::string& text);
    const std::string& GetWindowText() const { return m_strText; }

    // Painting.
    void Invalidate(bool erase = true);
    void InvalidateRect(const RECT* rect, bool erase = true);
    void InvalidateNonClient();
    void UpdateWindow();
    bool HasInvalidArea() const { return !m_invalid.IsRectEmpty() || m_bNcDirty; }
    // Scrolls the client area's pixels by (dx, dy) and invalidates what was uncovered.
    void ScrollWindow(int dx, int dy);

    // Input.
    CWnd* SetCapture();
    // Capture for a drag that started in the non-client area.
    void SetCaptureNonClient();
    static CWnd* GetCapture();
    static void ReleaseCapture();
    CWnd* SetFocus();
    static CWnd* GetFocus();

    UINT SetTimer(UINT id, UINT elapseMs);
    bool KillTimer(UINT id);

    // The backing surface of a top-level window.
    HBITMAP GetSurface() const { return m_surface; }
    // Screen offset of a top-level window's client area.
    CPoint m_ptScreenOrigin;

    // Message handlers; the defaults do nothing unless said.
    virtual int OnCreate() { return 0; }
    virtual void OnDestroy() {}
    virtual void OnSize(UINT type, int cx, int cy) {}
    // Default: fills the clip box with the window's background colour.
    virtual bool OnEraseBkgnd(CDC* dc);
    // Default: nothing drawn.
    virtual void OnPaint(CDC* dc) {}
    virtual void OnNcPaint(CDC* dc) {}
    virtual void OnLButtonDown(UINT flags, CPoint p) {}
    virtual void OnMouseMove(UINT flags, CPoint p) {}
    virtual void OnLButtonUp(UINT flags, CPoint p) {}
    // The secondary button (the mouse's right one, a pen's barrel button) pressed at `p`.
    virtual void OnRButtonDown(UINT flags, CPoint p) {}
    // Non-client mouse, in window coordinates (0, 0 at the window's top left).
    virtual void OnNcLButtonDown(CPoint p) {}
    virtual void OnNcMouseMove(CPoint p) {}
    virtual void OnNcLButtonUp(CPoint p) {}
    // The wheel turned over this window by (dx, dy) in WHEEL_DELTA units per notch
    // (positive dy: away from the user); `p` in client coordinates. False passes the
    // turn on to the parent.
    virtual bool OnMouseWheel(UINT modifiers, int dx, int dy, CPoint p) { return false; }
    virtual void OnKeyDown(UINT vk, UINT modifiers) {}
    // True when this window, having the focus, keeps the key from its top-level
    // window's accelerators (an edit field's Delete or Ctrl+C edit its text).
    virtual bool TakesKeyFirst(UINT vk, UINT modifiers) const { return false; }
    // Files to open from the desktop (see Framework::DeliverOpenFiles); the default
    // ignores them.
    virtual void OnOpenFiles(const std::vector<std::string>& paths) {}
    // The pen's eraser end came down (`on`) or went up again (see
    // Framework::DeliverPenEraser); the default ignores it.
    virtual void OnPenEraser(bool on) {}
    // The tip for client point `p`; "" for none.
    virtual std::string GetToolTip(CPoint p) { return {}; }
    virtual void OnChar(const std::string& utf8) {}
    virtual void OnTimer(UINT id) {}
    virtual void OnSetFocus() {}
    virtual void OnKillFocus() {}
    virtual void OnSettingChange() {}
    // Close request; the default destroys the window.
    virtual void OnClose() { DestroyWindow(); }
    // A command from a menu, a button or a key; the default routes it.
    virtual bool OnCommand(UINT id, long lParam);
    // Where a command of this window goes first (the default: this window's own map).
    virtual bool RouteCommand(UINT id, CmdMode mode, CCmdUI* ui) { return OnCmdMsg(id, mode, ui); }
    // Runs the update handlers of child bars and controls at idle time.
    virtual void OnIdleUpdate() {}
    // A top-level window's chance to turn a key into a command.
    virtual bool TranslateAccelerator(UINT vk, UINT modifiers) { return false; }

    // What a screen reader is told of the window. The default name is the window text
    // without its mnemonic marks; the default state has the focus mark only.
    virtual AccessibleRole GetAccessibleRole() const { return AccessibleRole::Pane; }
    virtual std::string GetAccessibleName() const { return PlainLabel(m_strText); }
    virtual std::string GetAccessibleDescription() const { return {}; }
    virtual AccessibleState GetAccessibleState() const;
    // The parts the window draws itself, in reading order.
    virtual std::vector<AccessiblePart> GetAccessibleParts() { return {}; }
    // How many there are, without making them.
    virtual int GetAccessiblePartCount() { return static_cast<int>(GetAccessibleParts().size()); }
    // Does what a tap on the window (`part` -1) or on one of its parts does; false when
    // a tap does nothing there.
    virtual bool DoAccessibleAction(int part) { return false; }

    COLORREF m_crBackground = SysColors().face;
    // Stylus input passes through to the parent (a static control without notify).
    bool m_bMouseTransparent = false;

    // Framework internals.
    void PaintNow();
    CPoint ClientOriginInTop() const;
    CRect VisibleClientInTop() const;
    CRect m_invalid; // client coordinates
    bool m_bEraseNeeded = false;
    bool m_bNcDirty = false;

protected:
    void SetSurfaceSize(int width, int height);

    CWnd* m_pParent = nullptr;
    std::vector<CWnd*> m_children;
    CRect m_rect;
    CRect m_ncInsets;
    UINT m_nID = 0;
    bool m_bCreated = false;
    bool m_bTopLevel = false;
    bool m_bVisible = true;
    std::string m_strText;
    HBITMAP m_surface = nullptr;
};

// A device context for a window's client area, clipped to its visible part.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

protected:
    CWnd* m_pWnd;
};

// The device context OnPaint receives: clipped to the area being repainted.
class CPaintDC : public CDC {
public:
    CPaintDC(CWnd* wnd, const RECT& clientClip);
};
