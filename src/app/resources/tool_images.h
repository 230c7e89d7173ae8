// The button images of the tool palette (IDB_TOOL_BUTTONS) and of the menu bar's command
// buttons (IDB_COMMAND_BAR), each a strip of 16 x 15 images on the button face.
#pragma once

#include "platform/framework/resources.h"

inline constexpr int kToolImageWidth = 16;
inline constexpr int kToolImageHeight = 15;

// One image per tool, at the image index of its row in the tool table.
BitmapResource ToolButtonImages();
// Hammer (tool box), paint palette (colour box), undo arrow.
BitmapResource CommandBarImages();
