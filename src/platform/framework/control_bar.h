// Control bars docked along a frame's edges, and the tool bar: buttons with images
// from one strip bitmap, wrapped into rows, that issue commands to their frame.
// On a high-density screen a tool bar keeps its layout in unscaled units and shows
// itself enlarged nearest-pixel by the whole UI scale (DialogScale); its window, its
// input and its children's places are in device pixels.
#pragma once

#include <vector>

#include "platform/framework/wnd.h"

class CFrameWnd;

constexpr UINT ID_SEPARATOR = 0;
constexpr UINT CBRS_TOP = 0x2000;
constexpr UINT CBRS_LEFT = 0x1000;
constexpr UINT CBRS_BOTTOM = 0x8000;

// Button styles and states.
constexpr UINT TBBS_BUTTON = 0x00;
constexpr UINT TBBS_SEPARATOR = 0x01;
constexpr UINT TBBS_CHECKBOX = 0x02;
constexpr UINT TBBS_CHECKED = 0x0100;
constexpr UINT TBBS_PRESSED = 0x0200;
constexpr UINT TBBS_DISABLED = 0x0400;
constexpr UINT TBBS_WRAPPED = 0x10000;

// The rectangle next to rects[from] in the direction of arrow key `vk` (empty ones left
// out), or -1: the nearest that way, left and right within its row.
int NeighbourRect(const std::vector<CRect>& rects, int from, UINT vk);

class CControlBar : public CWnd {
public:
    UINT m_dwDock = CBRS_TOP;
    // Size the bar wants, given the length of its edge of the frame.
    virtual CSize CalcFixedSize(int available) = 0;
    CFrameWnd* m_pFrame = nullptr;
};

class CToolBar : public CControlBar {
public:
    ~CToolBar() override;
    bool CreateBar(CFrameWnd* frame, UINT dock, UINT id);
    void SetSizes(CSize button, CSize image);
    // Takes ownership of the strip bitmap.
    bool SetBitmap(HBITMAP strip);
    bool LoadBitmap(UINT resourceId);
    bool SetButtons(const UINT* ids, int count);

    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    UINT GetItemID(int index) const;
    // The button's image in the strip; -1 for a separator or an index out of range.
    int GetItemImage(int index) const;
    int CommandToIndex(UINT id) const;
    void GetItemRect(int index, RECT* rect);
    UINT GetButtonStyle(int index) const;
    void SetButtonStyle(int index, UINT style);
    void SetButtonInfo(int index, UINT id, UINT style, int width);
    void CheckButton(UINT id, bool checked);
    bool IsButtonChecked(UINT id) const;
    void EnableButton(UINT id, bool enabled);
    bool IsButtonEnabled(UINT id) const;
    CSize GetButtonSize() const { return m_sizeButton; }

    CSize CalcFixedSize(int available) override;
    void OnPaint(CDC* dc) override;
    // Paints the bar unscaled; `client` is its unscaled client rectangle.
    virtual void PaintBar(CDC* dc, const CRect& client);
    // The whole factor the bar is shown enlarged by.
    static int UiScale();
    void OnLButtonDown(UINT flags, CPoint p) override;
    void OnMouseMove(UINT flags, CPoint p) override;
    void OnLButtonUp(UINT flags, CPoint p) override;
    // The short name of the command of the button under `p`: the prompt string's part
    // after its line break, or all of it.
    std::string GetToolTip(CPoint p) override;
    // Refreshes every button's enabled and checked state from the update handlers.
    void UpdateButtons();
    // Sends button `index`'s command to the frame, as a tap released on it does;
    // false for a separator or a disabled button.
    bool PressButton(int index);

    // What a screen reader reads for button `index`: by default the short name of its
    // command (as its tip) and the prompt's first part.
    virtual std::string GetItemName(int index);
    virtual std::string GetItemDescription(int index);
    // The key that presses the button from anywhere in the window; "" for none.
    virtual std::string GetItemShortcut(int index) { return {}; }
    AccessibleRole GetAccessibleRole() const override { return AccessibleRole::ToolBar; }
    std::vector<AccessiblePart> GetAccessibleParts() override;
    bool DoAccessibleAction(int part) override;
    // The buttons stay down to show a choice (a tool, a colour), and say so.
    bool m_bCheckableItems = false;

    // The keyboard: with the focus the bar is a pane whose focused button wears a dotted
    // ring; the arrows, Home and End move it, Space and Enter press it, Escape gives the
    // keys back to the view; other keys go to the frame.
    void TakeKeyFocus();
    // Where the ring goes the first time: the checked button, else the first.
    virtual int FirstFocus() const;
    // The button the ring is on (-1 before the bar first had the focus); it stays when
    // the focus leaves, for the next time.
    int FocusedButton() const { return m_nFocus; }
    void SetFocusedButton(int index);
    void OnKeyDown(UINT vk, UINT modifiers) override;
    void OnSetFocus() override;
    void OnKillFocus() override;

    int m_cxLeftBorder = 2;
    int m_cyTopBorder = 1;
    int m_cxDefaultGap = 6;

protected:
    struct Button {
        UINT id = 0;
        UINT style = 0;
        int image = -1;
        int width = 0; // separators
    };
    void Layout();
    // `p` (device pixels of the client area) in the bar's unscaled units.
    static CPoint Unscaled(CPoint p);
    // Invalidates button `index`'s place on the screen.
    void InvalidateItem(int index);
    int HitButton(CPoint p);
    void DrawButton(CDC* dc, int index);
    void DrawFocusRing(CDC* dc, const CRect& button);
    // The dotted ring just inside `r`, in the focus colour.
    static void DrawRing(CDC* dc, const CRect& r);
    bool IsButton(int index) const;
    // The button next to `from` in the direction of arrow key `vk`, or -1.
    int NeighbourButton(int from, UINT vk) const;

    std::vector<Button> m_buttons;
    std::vector<CRect> m_itemRects;
    CSize m_sizeButton{23, 22};
    CSize m_sizeImage{16, 15};
    HBITMAP m_strip = nullptr;
    int m_nPressed = -1;
    int m_nFocus = -1;
    // False while the ring is on something else of the bar's than its buttons.
    bool m_bRingOnButtons = true;
    bool m_bPressedInside = false;
    bool m_bLayoutDirty = true;
};
