// A picture with alpha as other programs read it: 32-bit rows with straight alpha
// behind a BITMAPV5HEADER whose masks name the alpha byte, in a bitmap file or a
// clipboard block.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "canvas/dib_section_lite.h"
#include "platform/framework/alpha_dib_header.h"

// The V5 header and the rows with alpha for a picture with alpha; empty otherwise.
std::vector<BYTE> AlphaDib(const CDIBSectionLite& picture);

// Makes `picture` from such a header and its rows (`length` bytes, shorter rows
// refused). False, with the picture empty, when the header is not one or the rows
// are short.
bool ReadAlphaDib(const BYTE* header, const BYTE* rows, std::size_t length, CDIBSectionLite& picture);

// A bitmap file of AlphaDib. False with errno set when the file could not be written;
// a picture without alpha is refused (EINVAL).
bool SaveAlphaBmp(const CDIBSectionLite& picture, const std::string& path);
