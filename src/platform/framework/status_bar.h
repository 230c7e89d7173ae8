// CStatusBar: a strip along the bottom of a frame showing a row of sunken panes of
// text. It is laid out in unscaled units like the tool bars, but draws its text at the
// screen's density: the panes, edges and font all grow with the UI scale.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/control_bar.h"

class CStatusBar : public CControlBar {
public:
    ~CStatusBar() override;
    // `widths`: each pane's width in unscaled pixels; the panes of width 0 share what is left.
    bool CreateBar(CFrameWnd* frame, UINT id, const std::vector<int>& widths);
    int GetPaneCount() const { return static_cast<int>(m_panes.size()); }
    // Repaints only the pane whose text changed.
    void SetPaneText(int index, const std::string& text);
    std::string GetPaneText(int index) const;
    // The pane's place in the bar's client area, in device pixels.
    CRect GetPaneRect(int index);

    CSize CalcFixedSize(int available) override;
    void OnPaint(CDC* dc) override;
    // A screen reader reads each pane as a text of its own.
    AccessibleRole GetAccessibleRole() const override { return AccessibleRole::StatusBar; }
    std::vector<AccessiblePart> GetAccessibleParts() override;

    // Unscaled: the bar's height, the gap between panes and the text's inset.
    static constexpr int kHeight = 20;
    static constexpr int kGap = 2;
    static constexpr int kInset = 4;

private:
    struct Pane {
        int width = 0;
        std::string text;
    };
    // The UI font at the present scale, made again when the scale changes.
    CFont* Font();
    std::vector<Pane> m_panes;
    CFont m_font;
    int m_nFontScale = 0;
};
