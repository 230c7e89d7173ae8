// The form of a picture whose pixels are blends of another's (Rotate by any angle,
// smoothed Resize): blends are new colours, so no palette.
#pragma once

#include "canvas/dib_section_lite.h"

// Makes `target` a `width` x `height` picture of 24 bits, or 32 with alpha when `model`
// has alpha, at the model's resolution; false when it cannot be made.
bool CreateBlendedLike(const CDIBSectionLite& model, CDIBSectionLite& target, LONG width, LONG height);
