// The button images of the tool palette (bitmap 102) and of the menu bar's command buttons
// (bitmap 128), each a strip of 16 x 15 images on the button face.
#pragma once

#include "platform/framework/resources.h"

inline constexpr int kToolImageWidth = 16;
inline constexpr int kToolImageHeight = 15;

// Selection, eraser, picker, zoom, pen, brush, fill, text, line, rectangle, rounded rectangle,
// ellipse, airbrush, smooth: the order of the tool bar's buttons.
BitmapResource ToolButtonImages();
// Hammer (tool box), paint palette (colour box), undo arrow.
BitmapResource CommandBarImages();
