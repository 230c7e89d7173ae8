// The fixed 256-colour table that stands in for a colour table a canvas lacks.
#pragma once

#include "platform/gdi/win_types.h"

constexpr int kDefaultPaletteSize = 256;

// Ten fixed colours, a 6-level colour cube, a grey ramp, ten fixed colours ending
// with white.
const RGBQUAD* DefaultPaletteTable();
