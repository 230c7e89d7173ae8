// CToolFigure: what one step of the eraser or the brush paints, kept apart from the
// painting itself: a rectangle, up to two ellipses and a polygon of up to six vertices,
// plus the dirty rectangle the step reports.
#pragma once

#include <initializer_list>

#include "platform/gdi/win_types.h"

class CDC;

class CToolFigure {
public:
    void SetRectangle(int l, int t, int r, int b);
    void AddEllipse(int l, int t, int r, int b);
    // Replaces the polygon; vertices beyond the sixth are ignored.
    void SetPolygon(std::initializer_list<POINT> points);
    bool HasDrawing() const { return m_bRectangle || m_nEllipses > 0 || m_nPoints > 0; }

    // Draws with the pen and brush selected into `dc`: rectangle, ellipses in the order
    // they were added, then the polygon.
    void Paint(CDC& dc) const;

    bool m_bRectangle = false;
    CRect m_rcRectangle;
    int m_nEllipses = 0;
    CRect m_rcEllipses[2];
    int m_nPoints = 0;
    POINT m_points[6]{};
    CRect m_rcDirty;
};
