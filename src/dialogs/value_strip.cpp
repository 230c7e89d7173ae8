/*
 * Maps rows of the strip to values, 100 at the top and 0 at the bottom, and back. Picking and
 * shading share ValAt, so a click takes the value drawn at that row; RowOf is the inverse that
 * places the line.
 */
#include "dialogs/value_strip.h"

#include <algorithm>
#include <cmath>

#include "platform/framework/translation.h"

namespace {
int ValAt(int y, int height)
{
    // Dividing by height - 1 makes the last row exactly 0: at height 101, row 25 gives 75.
    return 100 - static_cast<int>(std::lround(y * 100.0 / std::max(1, height - 1)));
}
} // namespace

int CValueStrip::RowOf(int val) const
{
    return static_cast<int>(std::lround((100 - val) * (Inner().Height() - 1) / 100.0));
}

void CValueStrip::PickAt(CPoint p)
{
    const CRect inner = Inner();
    m_hsv.val = ValAt(p.y - inner.top, inner.Height());
}

void CValueStrip::DrawInside(CDC* dc, const CRect& inner)
{
    const int h = inner.Height();
    DrawPixels(dc, inner, [&](int, int y) { return ColorOfHsv({m_hsv.hue, m_hsv.sat, ValAt(y, h)}); });
    // Black on the light half, white on the dark one.
    const int y = inner.top + RowOf(m_hsv.val);
    CRect line(inner.left, y, inner.right, std::min<LONG>(inner.bottom, y + Scale()));
    dc->FillSolidRect(&line, m_hsv.val >= 50 ? RGB(0, 0, 0) : RGB(255, 255, 255));
}

std::string CValueStrip::GetAccessibleName() const
{
    return Tr("Value");
}

std::string CValueStrip::GetAccessibleDescription() const
{
    return PlainLabel(Tr("Val:")) + " " + std::to_string(m_hsv.val);
}
