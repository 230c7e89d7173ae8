// CToolPainter: one drawing step on the document's picture. Opens the picture's drawing
// context with a solid 1-pixel pen and a solid brush of one colour, and on destruction
// selects the previous objects back and closes the context.
#pragma once

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_objects.h"

class CDIBSectionLiteEx;
class CToolFigure;

class CToolPainter {
public:
    enum Objects { PenAndBrush, PenOnly, ContextOnly };

    CToolPainter(CDIBSectionLiteEx& picture, COLORREF color, Objects objects = PenAndBrush);
    ~CToolPainter();
    CToolPainter(const CToolPainter&) = delete;
    CToolPainter& operator=(const CToolPainter&) = delete;

    // The context to draw on, or null when the context, pen or brush could not be had;
    // the step then draws nothing.
    CDC* DC() const { return m_pDC; }

    // Paints `figure` in one step; false when nothing could be drawn.
    static bool Paint(CDIBSectionLiteEx& picture, COLORREF color, const CToolFigure& figure);

private:
    CDIBSectionLiteEx& m_picture;
    CDC* m_pDC = nullptr;
    bool m_bOpened = false;
    CPen m_pen;
    CBrush m_brush;
    HGDIOBJ m_hOldPen = nullptr;
    HGDIOBJ m_hOldBrush = nullptr;
};
