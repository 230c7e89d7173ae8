// CColorSwatch: the colour bar's swatch: the foreground colour over the background
// colour, each in a block of its own, framed so that equal or face-coloured ones still
// show apart.
#pragma once

#include <string>

#include "platform/framework/static_ctrl.h"

class CColorSwatch : public CStatic {
public:
    // Shows the two colours at once, not only at the next repaint.
    void Show(COLORREF fore, COLORREF back);
    void OnPaint(CDC* dc) override;
    // Which block `p` (client pixels) lies on: the foreground's, the background's or none.
    enum class Part { None, Fore, Back };
    Part PartAt(CPoint p) const;
    // The colour of the block under `p` as "#RRGGBB"; "" beside both.
    std::string TipAt(CPoint p) const;
    // Both colours by name, for a screen reader.
    std::string GetAccessibleName() const override;

    COLORREF m_crFore = RGB(0, 0, 0);
    COLORREF m_crBack = RGB(255, 255, 255);

private:
    // The blocks with their frames, in client pixels: 12 by 16 layout pixels enlarged
    // by the bar's scale.
    CRect ForeBlock() const;
    CRect BackBlock() const;
    int Unit() const;
};
