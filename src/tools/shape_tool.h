// CShapeTool: the line, rectangle, rounded rectangle and ellipse tools. While the
// stylus moves the figure is a rubber band drawn onto the window with an inverting mix,
// so drawing it again removes it; at the lift it is drawn once into the picture. Both
// use the one figure-drawing function.
#pragma once

#include "tools/tool.h"

class CDC;
class CPen;
class CBrush;
class CToolSettings;

class CShapeTool : public CTool {
public:
    enum Kind { Line, Rectangle, RoundRect, Ellipse };

    // `fill` is the settings field holding this shape's fill style; null for the line.
    CShapeTool(Kind kind, CToolSettings& settings, int CToolSettings::*fill)
        : m_kind(kind), m_settings(settings), m_fill(fill)
    {
    }

    // The figure from a to b with the pen and brush selected into `dc`; `corner` is the
    // rounded rectangle's corner ellipse.
    static void DrawFigure(CDC& dc, Kind kind, CPoint a, CPoint b, int corner);

    // Anchors the figure, begins a change that may be given up and marks the document;
    // draws nothing.
    CRect& OnPress(CRect& dirty, CToolHost& host, CPoint window) override;
    // Moves the rubber band's end.
    CRect& OnMove(CRect& dirty, CToolHost& host, CPoint window) override;
    // Draws the figure into the picture in canvas pixels.
    CRect& OnRelease(CRect& dirty, CToolHost& host, CPoint window) override;
    // Removes the rubber band and gives up the press's change and mark.
    CRect& OnCancel(CRect& dirty, CToolHost& host) override;

    Kind m_kind;
    CToolSettings& m_settings;
    int CToolSettings::*m_fill;
    // Both ends in zoomed-canvas coordinates.
    CPoint m_ptAnchor;
    CPoint m_ptCurrent;
    // Set at the press: the closed figures have no band to remove at the first move.
    bool m_bNoOutlineYet = false;

private:
    // Pen and brush of the figure at pen width `width`; the brush is the null brush
    // where the figure has no fill.
    void MakePenAndBrush(int width, CPen& pen, CBrush& brush) const;
    void DrawBand(CToolHost& host, CDC& dc, CPoint end) const;
    // Draws the band from the anchor to `from` again, which removes it, and the one to
    // `to` when there is one.
    void MoveBand(CToolHost& host, const CPoint* to);
};
