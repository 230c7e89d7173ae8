// CColorDlgBar: the colour palette docked at the top: 28 colour buttons in two rows
// of 14 and a swatch showing the foreground colour over the background colour.
#pragma once

#include <cstdint>

#include "palettes/color_swatch.h"
#include "platform/framework/control_bar.h"

// The custom colour, selected by command ID_COLOR_CUSTOM (selection index 29).
extern COLORREF g_crCustom;

// What the bar asks of the frame besides its buttons' commands.
class CColorBarOwner {
public:
    virtual ~CColorBarOwner() = default;
    // The colour of colour command `id` becomes the background colour.
    virtual void OnBackColorCommand(UINT id) = 0;
    // Opens Edit Colours on colour command `id`'s colour; 0: on the background colour.
    virtual void OnEditColor(UINT id) = 0;
};

class CColorDlgBar : public CToolBar {
public:
    CColorDlgBar() { m_bCheckableItems = true; }
    // The colour of a colour command: a palette slot for ID_COLOR_FIRST..ID_COLOR_LAST, g_crCustom for
    // ID_COLOR_CUSTOM.
    static COLORREF ColorOf(UINT id);
    // Paints the swatch with the colour of `id` over `back`.
    void ShowColor(UINT id, COLORREF back);
    // The buttons and the swatch, each colour framed so that silver and white stand out
    // from the face.
    void PaintBar(CDC* dc, const CRect& client) override;
    // A colour button's or the swatch's colour; the colours have no prompt strings.
    std::string GetToolTip(CPoint p) override;
    // A second tap on the same button or the swatch soon after the first edits its
    // colour; a press held on a colour, as the secondary button, makes it the background.
    void OnLButtonDown(UINT flags, CPoint p) override;
    void OnMouseMove(UINT flags, CPoint p) override;
    void OnLButtonUp(UINT flags, CPoint p) override;
    void OnRButtonDown(UINT flags, CPoint p) override;
    void OnTimer(UINT id) override;
    // A screen reader reads a colour button by its colour's name, then its "#RRGGBB".
    std::string GetItemName(int index) override;
    std::string GetItemDescription(int index) override;
    // The chosen colour's button reads as checked, though only the swatch shows it.
    std::vector<AccessiblePart> GetAccessibleParts() override;
    // The keyboard starts on the chosen colour's button.
    int FirstFocus() const override;

    // The selected colour: 0..27 a palette slot, 29 the custom colour.
    int m_nColorIndex = 0;
    CColorSwatch* m_pSwatch = nullptr;
    CColorBarOwner* m_pOwner = nullptr;

private:
    // The swatch's part under `p` (bar client pixels).
    CColorSwatch::Part SwatchPartAt(CPoint p) const;
    // A tap on `what` (a button index, or kSwatchFore / kSwatchBack) ended: true when it
    // is the second of a double tap.
    bool SecondTap(int what);

    static constexpr int kSwatchFore = -2;
    static constexpr int kSwatchBack = -3;
    int m_nLastTap = -1;
    std::uint64_t m_lastTapMs = 0;
    int m_nSwatchDown = -1;
    // The held press has made its colour the background; its lift does nothing more.
    bool m_bHeld = false;
};
