// CPickControl: an own-drawn dialog control the stylus picks a value in: a press picks
// at its point, a drag keeps picking (held to the control's edges) until the lift.
// It draws its picture inside a one-layout-pixel dark frame.
#pragma once

#include <functional>

#include "platform/framework/dialog_control.h"

class CPickControl : public CDialogControl {
public:
    bool Create(CWnd* parent, const RECT& rect, UINT id);
    void OnLButtonDown(UINT flags, CPoint p) override;
    void OnMouseMove(UINT flags, CPoint p) override;
    void OnLButtonUp(UINT flags, CPoint p) override;
    void OnPaint(CDC* dc) override;
    AccessibleRole GetAccessibleRole() const override { return AccessibleRole::Graphic; }

    // Told after every pick, once the control holds the value picked.
    std::function<void()> m_onPick;

protected:
    // Inside the frame, in client pixels.
    CRect Inner() const;
    // Takes the value at `p`, a point of Inner() (already held to it).
    virtual void PickAt(CPoint p) = 0;
    // The picture inside the frame, `inner` its rectangle.
    virtual void DrawInside(CDC* dc, const CRect& inner) = 0;
    // A 32-bit picture of `inner`'s size, each pixel from `colorAt(x, y)` (x, y from 0),
    // drawn at `inner`.
    static void DrawPixels(CDC* dc, const CRect& inner, const std::function<COLORREF(int, int)>& colorAt);

private:
    void Pick(CPoint p);
    bool m_bDragging = false;
};
