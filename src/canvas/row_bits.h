// Copying a run of pixels out of a row when it may start inside a byte (1, 2 and 4
// bits a pixel, the first pixel in the high bits).
#pragma once

#include <cstddef>

#include "platform/gdi/win_types.h"

// Writes `bits` bits of `from`, starting at bit `firstBit`, to the start of `to`; the
// rest of the last byte written is cleared.
void CopyRowBits(const BYTE* from, std::size_t firstBit, std::size_t bits, BYTE* to);
