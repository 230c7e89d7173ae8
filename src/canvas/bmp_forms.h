// Bitmap files in the forms other programs write that the canvas does not keep byte for
// byte: OS/2 headers, V4 and V5 headers (with masks, and alpha when the masks say so),
// top-down rows and RLE4/RLE8 compression. They become the canvas's own form: a
// 40-byte header, bottom-up rows, a full colour table.
#pragma once

#include <span>

#include "canvas/dib_section_lite.h"

// Decodes the whole file into `picture`; false, with `picture` untouched, when the file
// is not a picture in one of these forms or would need more than the memory cap.
bool DecodeBmpForms(std::span<const BYTE> file, CDIBSectionLite& picture);
