// Paints a figure from its pixel sets: the pen's outline and the brush's interior
// are gathered first and painted once each, so no pixel is touched twice and an
// inverting mix drawn twice restores the surface.
#pragma once

#include <functional>

#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/raster/coverage.h"
#include "platform/gdi/raster/pen_stamp.h"

struct FigureStyle {
    const PenObject* pen = nullptr;     // null or PS_NULL: no outline
    const BrushObject* brush = nullptr; // null or BS_NULL: no interior
    int rop2 = 0;
    PenTip tip = PenTip::Round;
};

// `box` bounds the figure's region and thin outline (surface pixels, right and
// bottom exclusive); `clip` is where painting may happen. `addRegion` adds every
// pixel of the figure, outline included; `addOutline` its one-pixel outline.
void PaintFigure(DibSection& dib, const RECT& clip, const RECT& box, const FigureStyle& style,
                 const std::function<void(Coverage&)>& addRegion,
                 const std::function<void(Coverage&)>& addOutline);

// Paints a pixel set in one colour.
void PaintCoverage(DibSection& dib, const Coverage& pixels, COLORREF color, int rop2);
