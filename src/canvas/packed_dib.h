// The packed DIB block of the clipboard: header, colour table, rows, nothing between.
#pragma once

#include <cstddef>
#include <vector>

#include "canvas/dib_section_lite.h"

// The block for a canvas (empty for an empty canvas).
std::vector<BYTE> MakePackedDib(const CDIBSectionLite& canvas);

// Makes `canvas` from a packed block. The block's real length is checked against its
// header: header, colour table and rows must all lie inside it. False (canvas empty)
// for a block that does not hold what it claims.
bool ReadPackedDib(const BYTE* block, std::size_t length, CDIBSectionLite& canvas);
