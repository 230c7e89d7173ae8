// Room in a paletted picture for the colours about to be drawn on it, so what lands is
// the colour the user chose and not the nearest one the table happens to hold.
#pragma once

#include <span>
#include <vector>

#include "canvas/dib_section_lite_ex.h"

// Gives every colour an entry of its own: an entry no pixel uses, else a new one (a
// picture of fewer than 8 bits widens to 8 for it); when 256 entries cannot hold them
// all, the picture becomes 24 bits. Every pixel keeps its colour. True when the
// picture changed; false for a picture that holds the colours already, or is not
// paletted, or could not be remade (it is then left as it was).
bool HoldColors(CDIBSectionLiteEx& picture, std::span<const COLORREF> colors);

// The distinct colours of a picture, up to `limit` of them (the search stops there).
std::vector<COLORREF> DistinctColors(const CDIBSectionLiteEx& picture, std::size_t limit);
