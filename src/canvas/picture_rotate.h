// Rotate by any angle: the picture turned about its centre with bilinear sampling, in
// a bitmap grown to hold it whole; the corners it leaves are filled.
#pragma once

#include <cstdint>

#include "canvas/dib_section_lite_ex.h"

// The size of the picture turned by `tenths` of a degree.
void RotatedSize(int width, int height, int tenths, std::int64_t& outWidth, std::int64_t& outHeight);

// The picture turned clockwise by `tenths` of a degree made in `target`; this picture is
// left as it is. A multiple of 90 degrees is the lossless quarter turn (TurnInto); any
// other angle makes a 24-bit picture, or 32 bits with alpha for a picture with
// transparency, whose new corners are `background` (transparent with alpha). False,
// with `target` empty, when it cannot be made.
bool RotateInto(const CDIBSectionLiteEx& picture, CDIBSectionLite& target, int tenths, COLORREF background);
