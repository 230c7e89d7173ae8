// Cutting a picture down to a rectangle of it: Crop to Selection and Autocrop.
#pragma once

#include "canvas/dib_section_lite_ex.h"

// The rectangle left after cutting the border away; an empty rectangle when the whole
// picture is that one colour (or the picture is empty).
RECT AutocropRect(const CDIBSectionLiteEx& picture);

// The pixels of `rect` (which must lie inside the picture and not be empty) copied
// bit for bit into `target`, with the picture's depth, colours and transparency;
// false, with `target` empty, when it cannot be made.
bool CropInto(const CDIBSectionLite& picture, CDIBSectionLite& target, const RECT& rect);
