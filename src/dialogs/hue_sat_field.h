// CHueSatField: Edit Colours' field of every hue (left to right) and saturation (full at
// the top, none at the bottom) at full value, with a cross at the colour's place.
#pragma once

#include "dialogs/hsv_color.h"
#include "dialogs/pick_control.h"

class CHueSatField : public CPickControl {
public:
    // The colour marked; its value is kept as it is by a pick.
    HsvColor m_hsv;

    // The place of `hsv` in Inner() coordinates from its top left.
    CPoint PlaceOf(const HsvColor& hsv) const;
    // For a screen reader: what it is, and the hue and saturation marked.
    std::string GetAccessibleName() const override;
    std::string GetAccessibleDescription() const override;

protected:
    void PickAt(CPoint p) override;
    void DrawInside(CDC* dc, const CRect& inner) override;
};
