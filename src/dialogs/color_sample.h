// CColorSample: Edit Colours' old colour (left half) beside the new one (right half),
// inside a dark frame.
#pragma once

#include "platform/framework/dialog_control.h"

class CColorSample : public CDialogControl {
public:
    bool Create(CWnd* parent, const RECT& rect, UINT id);
    void OnPaint(CDC* dc) override;
    // For a screen reader: the two colours as "#RRGGBB".
    AccessibleRole GetAccessibleRole() const override { return AccessibleRole::Graphic; }
    std::string GetAccessibleName() const override;
    std::string GetAccessibleDescription() const override;

    COLORREF m_crOld = RGB(0, 0, 0);
    COLORREF m_crNew = RGB(0, 0, 0);
};
