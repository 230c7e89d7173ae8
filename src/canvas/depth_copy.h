// A picture's pixels at another direct-colour depth.
#pragma once

#include "canvas/dib_section_lite_ex.h"

// The picture at 24 or 32 bits (with alpha, every pixel opaque, when `alpha`), each
// pixel of its colour. False, with `out` empty, when it cannot be made.
bool CopyAtDepth(const CDIBSectionLiteEx& picture, int bitCount, bool alpha, CDIBSectionLiteEx& out);
