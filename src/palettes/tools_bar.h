// CToolsBar: the tool palette docked at the left: fourteen tool buttons in seven rows
// of two and, under them, the option picture that shows and changes the current
// tool's option.
#pragma once

#include "platform/framework/control_bar.h"
#include "platform/framework/static_ctrl.h"

class CToolSettings;

// The option picture of brush tip `shape` (1..12), 0 for none.
UINT BrushOptionPicture(int shape);

class CToolsBar : public CToolBar {
public:
    // The option picture's stylus handler, point in the bar's client coordinates.
    void OnOptionTap(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint p) override;
    CSize CalcFixedSize(int available) override;

    CStatic* m_pOptionPicture = nullptr;
    CToolSettings* m_pSettings = nullptr;

private:
    void OnOptionBands(CToolSettings& st, CPoint q);
};
