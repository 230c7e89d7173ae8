/*
 * Draws the hue and saturation field and turns a picked point into a colour. HueAt and SatAt serve
 * both the picture and PickAt, so the colour under the stylus is the one picked; PlaceOf goes the
 * other way, to put the cross.
 */
#include "dialogs/hue_sat_field.h"

#include <algorithm>
#include <cmath>

#include "platform/framework/translation.h"

namespace {
int HueAt(int x, int width)
{
    // Widened before multiplying so that a large x cannot overflow; at width 180, column 90 gives
    // hue 180.
    return std::min(359, static_cast<int>(static_cast<long long>(x) * 360 / std::max(1, width)));
}

int SatAt(int y, int height)
{
    // Divides by height - 1 so that the last row reaches exactly 0: with 101 rows, row 0 gives 100
    // and row 100 gives 0.
    return 100 - static_cast<int>(std::lround(y * 100.0 / std::max(1, height - 1)));
}
} // namespace

CPoint CHueSatField::PlaceOf(const HsvColor& hsv) const
{
    const CRect inner = Inner();
    // The middle of the columns that pick the hue.
    const int x = static_cast<int>((hsv.hue * 2 + 1) * static_cast<long long>(inner.Width()) / 720);
    const int y = static_cast<int>(std::lround((100 - hsv.sat) * (inner.Height() - 1) / 100.0));
    return CPoint(std::clamp(x, 0, std::max(0, static_cast<int>(inner.Width()) - 1)), y);
}

void CHueSatField::PickAt(CPoint p)
{
    const CRect inner = Inner();
    m_hsv.hue = HueAt(p.x - inner.left, inner.Width());
    m_hsv.sat = SatAt(p.y - inner.top, inner.Height());
}

void CHueSatField::DrawInside(CDC* dc, const CRect& inner)
{
    const int w = inner.Width(), h = inner.Height();
    DrawPixels(dc, inner, [&](int x, int y) { return ColorOfHsv({HueAt(x, w), SatAt(y, h), 100}); });
    // A black cross, its arms three layout pixels long, clear of the point itself.
    const int s = Scale();
    const CPoint at = PlaceOf(m_hsv);
    const int cx = inner.left + at.x, cy = inner.top + at.y;
    // At scale 1 the side arms cover cx - 4 to cx - 2 and cx + 2 to cx + 4.
    const CRect arms[] = {{cx - 4 * s, cy, cx - s, cy + s},
                          {cx + 2 * s, cy, cx + 5 * s, cy + s},
                          {cx, cy - 4 * s, cx + s, cy - s},
                          {cx, cy + 2 * s, cx + s, cy + 5 * s}};
    for (CRect arm : arms) {
        // Near an edge the arms are cut to the picture, or they would paint over the frame.
        arm.IntersectRect(arm, inner);
        if (!arm.IsRectEmpty())
            dc->FillSolidRect(&arm, RGB(0, 0, 0));
    }
}

std::string CHueSatField::GetAccessibleName() const
{
    return Tr("Hue and saturation");
}

std::string CHueSatField::GetAccessibleDescription() const
{
    // The dialog's own labels, so that no new words are needed.
    return PlainLabel(Tr("Hue:")) + " " + std::to_string(m_hsv.hue) + ", " + PlainLabel(Tr("Sat:")) + " " +
           std::to_string(m_hsv.sat);
}
