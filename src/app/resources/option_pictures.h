// The option pictures of the tool palette: the choices of one tool on a grey panel, laid out
// where a tap selects them, with the chosen one drawn white on blue.
#pragma once

#include "platform/framework/resources.h"

inline constexpr int kOptionPictureWidth = 40;
inline constexpr int kOptionPictureHeight = 63;
inline constexpr COLORREF kOptionPanel = RGB(192, 192, 192);
inline constexpr COLORREF kOptionHighlight = RGB(0, 0, 128);

// Each family takes the index of its highlighted choice, counted in tap-band order (top to
// bottom, then left to right); an index outside the family highlights nothing.
BitmapResource EmptyOptionPicture();
BitmapResource ZoomOptions(int chosen);
BitmapResource FillStyleOptions(int chosen);
BitmapResource FillToleranceOptions(int chosen);
BitmapResource EraserOptions(int chosen);
BitmapResource BrushOptions(int chosen);
BitmapResource LineWidthOptions(int chosen);
BitmapResource AirbrushOptions(int chosen);
