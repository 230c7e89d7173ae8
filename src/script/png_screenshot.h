// Writes a 32-bit window surface as an RGB PNG file.
#pragma once

#include <string>

#include "platform/gdi/gdi_objects.h"

bool WriteSurfacePng(HBITMAP surface, const std::string& path);
