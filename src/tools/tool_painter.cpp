/*
 * Acquires pen, brush and context in the constructor and undoes it in the destructor, so the
 * painter's scope is the drawing step. m_pDC is set only after everything succeeded, which makes
 * DC() the one test callers need.
 */
#include "tools/tool_painter.h"

#include "canvas/dib_section_lite_ex.h"
#include "tools/tool_figure.h"

CToolPainter::CToolPainter(CDIBSectionLiteEx& picture, COLORREF color, Objects objects) : m_picture(picture)
{
    // The pen and brush are created before the context is opened, so a failure here leaves nothing
    // to release.
    if (objects != ContextOnly && !m_pen.CreatePen(PS_SOLID, 1, color)) {
        return;
    }
    if (objects == PenAndBrush && !m_brush.CreateSolidBrush(color)) {
        return;
    }
    CDC* dc = m_picture.GetDrawingDC(nullptr, true);
    if (dc == nullptr) {
        return;
    }
    // Tells the destructor that a release is owed; it stays false on every early return above.
    m_bOpened = true;
    if (objects != ContextOnly) {
        m_hOldPen = dc->SelectObject(m_pen.GetSafeHandle());
    }
    if (objects == PenAndBrush) {
        m_hOldBrush = dc->SelectObject(m_brush.GetSafeHandle());
    }
    m_pDC = dc;
}

CToolPainter::~CToolPainter()
{
    if (m_pDC != nullptr) {
        // The pen and brush die with this object, so they must not stay selected.
        if (m_hOldPen != nullptr) {
            m_pDC->SelectObject(m_hOldPen);
        }
        if (m_hOldBrush != nullptr) {
            m_pDC->SelectObject(m_hOldBrush);
        }
    }
    if (m_bOpened) {
        m_picture.ReleaseDrawingDC();
    }
}

bool CToolPainter::Paint(CDIBSectionLiteEx& picture, COLORREF color, const CToolFigure& figure)
{
    // The painter is destroyed on return, so the context is closed again before the caller goes
    // on.
    CToolPainter painter(picture, color);
    if (painter.DC() == nullptr) {
        return false;
    }
    figure.Paint(*painter.DC());
    return true;
}
