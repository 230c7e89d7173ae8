// CView: a window that shows a document; CScrollView adds scrolling with scroll bars
// in the non-client area, shown only along an axis where the content does not fit.
#pragma once

#include "platform/framework/scroll_bar.h"
#include "platform/framework/window_system.h"
#include "platform/framework/wnd.h"

class CDocument;

class CView : public CWnd {
public:
    CDocument* GetDocument() const { return m_pDocument; }
    void SetDocument(CDocument* doc) { m_pDocument = doc; }

    // After a new document or an opened file. Default: OnUpdate.
    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
    // The document changed. Default: repaint everything.
    virtual void OnUpdate(CView* sender, long hint, void* hintObject) { Invalidate(true); }
    virtual void OnDraw(CDC* dc) = 0;
    void OnPaint(CDC* dc) override { OnDraw(dc); }
    // Commands go to the view first, then to its document.
    bool RouteCommand(UINT id, CmdMode mode, CCmdUI* ui) override;

protected:
    CDocument* m_pDocument = nullptr;
};

constexpr int MM_TEXT = 1;

class CScrollView : public CView {
public:
    void SetScrollSizes(int mapMode, CSize total, CSize page = CSize(), CSize line = CSize());
    CPoint GetDeviceScrollPosition() const { return m_ptScroll; }
    void ScrollToPosition(CPoint p);
    CSize GetTotalSize() const { return m_totalSize; }
    CSize GetPageSize() const { return m_pageSize; }
    CSize GetLineSize() const { return m_lineSize; }
    bool HasHorzBar() const { return m_bHorzBar; }
    bool HasVertBar() const { return m_bVertBar; }
    // How thick the bars are, in device pixels: their layout size at the UI scale.
    int BarThickness() const { return SB_THICKNESS * m_nBarScale; }
    // The bars again, at the UI scale (after it changed).
    void UpdateBars();
    // Scrolls by (dx, dy) device pixels, clamped; returns whether anything moved.
    virtual bool OnScrollBy(CSize delta, bool doScroll = true);

    // Wheel turns scroll up and down; Shift, a sideways wheel or a turn over the
    // horizontal bar scroll left and right.
    bool OnMouseWheel(UINT modifiers, int dx, int dy, CPoint p) override;
    // Page Up/Down, Home/End (with Ctrl: the corners) and the arrows; false for other keys.
    bool ScrollByKey(UINT vk, UINT modifiers);
    void OnKeyDown(UINT vk, UINT modifiers) override { ScrollByKey(vk, modifiers); }
    // The distance a wheel notch scrolls, in device pixels: the same distance on the
    // screen at every pixel ratio; an arrow key scrolls a third of it.
    static int WheelNotchPixels();

    void OnSize(UINT type, int cx, int cy) override;
    void OnNcPaint(CDC* dc) override;
    void OnNcLButtonDown(CPoint p) override;
    void OnNcMouseMove(CPoint p) override;
    void OnNcLButtonUp(CPoint p) override;
    // The scroll bars shown, horizontal first, each with its position.
    std::vector<AccessiblePart> GetAccessibleParts() override;

protected:
    CSize MaxScroll() const;
    CRect HorzBarRect() const;
    CRect VertBarRect() const;
    // The horizontal (axis 0) or vertical (1) bar as it stands.
    ScrollBar Bar(int axis) const;

    CSize m_totalSize;
    CSize m_pageSize;
    CSize m_lineSize;
    CPoint m_ptScroll;
    bool m_bHorzBar = false;
    bool m_bVertBar = false;
    bool m_bInUpdateBars = false;
    int m_nBarScale = 1;
    // What a turn asked for below a whole pixel, kept for the next turn.
    CSize m_wheelRest;
    // Thumb drag state.
    int m_nDragAxis = -1;
    int m_nDragStart = 0;
    int m_nDragStartScroll = 0;
};
