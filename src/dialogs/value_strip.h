// CValueStrip: Edit Colours' strip of every value of the colour's hue and saturation,
// full at the top and black at the bottom, with a line at the colour's value.
#pragma once

#include "dialogs/hsv_color.h"
#include "dialogs/pick_control.h"

class CValueStrip : public CPickControl {
public:
    // The colour marked; a pick changes only its value.
    HsvColor m_hsv;

    // The row of `val` in Inner() coordinates from its top.
    int RowOf(int val) const;
    std::string GetAccessibleName() const override;
    std::string GetAccessibleDescription() const override;

protected:
    void PickAt(CPoint p) override;
    void DrawInside(CDC* dc, const CRect& inner) override;
};
