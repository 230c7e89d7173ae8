// CColorDlgBar: the colour palette docked at the top: 28 colour buttons in two rows
// of 14 and a swatch showing the foreground colour.
#pragma once

#include "platform/framework/control_bar.h"
#include "platform/framework/static_ctrl.h"

// The custom colour, selected by command ID_COLOR_CUSTOM (selection index 29).
extern COLORREF g_crCustom;

class CColorDlgBar : public CToolBar {
public:
    // The colour of a colour command: a palette slot for ID_COLOR_FIRST..ID_COLOR_LAST, g_crCustom for
    // ID_COLOR_CUSTOM.
    static COLORREF ColorOf(UINT id);
    // Paints the swatch with the colour of `id`.
    void ShowColor(UINT id);
    // The buttons and the swatch, each colour framed so that silver and white stand out
    // from the face.
    void PaintBar(CDC* dc, const CRect& client) override;
    // A colour button's or the swatch's colour; the colours have no prompt strings.
    std::string GetToolTip(CPoint p) override;

    // The selected colour: 0..27 a palette slot, 29 the custom colour.
    int m_nColorIndex = 0;
    CStatic* m_pSwatch = nullptr;
};
