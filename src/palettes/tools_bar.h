// CToolsBar: the tool palette docked at the left: fourteen tool buttons in seven rows
// of two and, under them, the option picture that shows and changes the current
// tool's option.
#pragma once

#include "platform/framework/control_bar.h"
#include "platform/framework/static_ctrl.h"

class CToolSettings;

class CToolsBar : public CToolBar {
public:
    CToolsBar() { m_bCheckableItems = true; }
    // Stylus-down on the bar, point in the bar's client coordinates: a tap on the
    // option picture changes the current tool's option; the tap then goes on to the
    // buttons.
    void OnOptionTap(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint p) override;
    // After the tool buttons, the current tool's options as buttons of their own, where
    // they lie on the option picture, the present one checked; pressed as a tap there.
    std::vector<AccessiblePart> GetAccessibleParts() override;
    bool DoAccessibleAction(int part) override;
    // A tool's tip names the letter that picks it: "Pen (P)".
    std::string GetToolTip(CPoint p) override;
    // The tool's letter.
    std::string GetItemShortcut(int index) override;
    // Down from the last row of tools takes the keys to the option picture, whose ring
    // goes round it: there the arrows choose the option that way, Up from the top one
    // goes back to the tools.
    void OnKeyDown(UINT vk, UINT modifiers) override;
    void PaintBar(CDC* dc, const CRect& client) override;
    void OnKillFocus() override;
    bool OptionsFocused() const { return !m_bRingOnButtons; }

    CStatic* m_pOptionPicture = nullptr;
    CToolSettings* m_pSettings = nullptr;

private:
    CWnd* ChildAt(CPoint point) const;
    // The option picture's frame in the bar, unscaled.
    CRect OptionRing() const;
    void ShowOptionsFocused(bool on);
    // Sets the option under `q` (picture client coordinates) and shows its picture.
    void ChooseOption(CToolSettings& st, CPoint q);
};
