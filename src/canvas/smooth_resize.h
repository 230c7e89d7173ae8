// Resize with smoothing: each side that shrinks takes the area average of the pixels
// each new pixel covers, each side that grows samples bilinearly between pixel centres.
#pragma once

#include "canvas/dib_section_lite_ex.h"

// The resized picture made in `target`: 24 bits, or 32 with alpha for a picture with
// transparency (averaged by alpha, so transparent pixels lend no colour). This picture is
// left as it is. False, with `target` empty, when it cannot be made.
bool SmoothResizeInto(const CDIBSectionLiteEx& picture, CDIBSectionLite& target, int width, int height);
