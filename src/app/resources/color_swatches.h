// The colour bar's button images (bitmap IDB_COLOR_SWATCHES): one solid 8-pixel swatch per palette slot.
#pragma once

#include "platform/framework/resources.h"

inline constexpr int kSwatchWidth = 8;
inline constexpr int kSwatchHeight = 15;

BitmapResource ColorSwatchImages();
