// A new canvas of another size with a model's depth, colours and alpha mark.
#pragma once

#include "canvas/dib_section_lite.h"

// False, with `fresh` empty, when no section can be made.
bool CreateLike(CDIBSectionLite& fresh, const CDIBSectionLite& model, LONG width, LONG height);
