// A picture with transparency as a 32-bit bitmap file other programs read with its
// alpha: a BITMAPV5HEADER whose masks name the alpha byte.
#pragma once

#include <string>

#include "canvas/dib_section_lite.h"

// False with errno set when the file could not be written; an empty picture or one
// without transparency is refused (EINVAL).
bool SaveAlphaBmp(const CDIBSectionLite& picture, const std::string& path);
