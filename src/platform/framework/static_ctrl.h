// CStatic: a static control that shows a bitmap centred in its client area (or only
// its background when it has none).
#pragma once

#include "platform/framework/wnd.h"

class CStatic : public CWnd {
public:
    bool Create(CWnd* parent, const RECT& rect, UINT id);
    // Shows `bitmap` (not owned; null clears) and returns the previous one.
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const { return m_hBitmap; }
    void OnPaint(CDC* dc) override;
    AccessibleRole GetAccessibleRole() const override { return AccessibleRole::Graphic; }
    // Where the centred image lies in client coordinates.
    CRect ImageRect() const;

    // The bitmap is shown enlarged nearest-pixel by this whole factor.
    int m_nImageScale = 1;
    // An enlarged bitmap larger than the control shrinks to fit it, keeping its shape,
    // instead of being cut off (a picture, not a map of places to tap).
    bool m_bFitImage = false;

private:
    HBITMAP m_hBitmap = nullptr;
};
