// Questions and conversions about the transparent pixels of a picture with alpha.
#pragma once

#include "canvas/dib_section_lite_ex.h"

// Whether any pixel is less than opaque; false for a picture without alpha.
bool HasTransparentPixels(const CDIBSectionLite& picture);

// The picture over white, opaque, at 32 bits without alpha, for a file that cannot
// keep transparency. False, with `out` empty, when it cannot be made.
bool CompositeOverWhite(const CDIBSectionLite& picture, CDIBSectionLite& out);

// Makes the pixels of `rect` fully transparent white.
void ClearToTransparent(CDIBSectionLite& picture, const RECT& rect);

// The picture at 32 bits with alpha, every pixel opaque and of its colour. False, with
// `out` empty, when it cannot be made.
bool WithAlpha(const CDIBSectionLiteEx& picture, CDIBSectionLiteEx& out);
