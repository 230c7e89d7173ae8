// A palette for more colours than it can hold, by median cut over the exact 24-bit
// colours (no coarser histogram first, no dithering), so the same picture always gets
// the same palette:
//  - one box starts with every colour; while there are fewer boxes than entries and a
//    box holds two colours or more, the box whose widest channel spans most is split
//    (ties: the box with more pixels, then the one made first);
//  - it is split along that channel (ties: green, red, blue), its colours in the order
//    of that channel (then of the colour), at the first place where the pixels before
//    it are at least half the box's pixels, never leaving a side empty;
//  - each box becomes one entry, the mean of its colours weighted by their pixels,
//    rounded; every colour takes its box's entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct CountedColour {
    std::uint32_t rgb = 0; // 0xRRGGBB
    std::uint64_t pixels = 0;
    int entry = -1; // set by MedianCut
};

// The entries (0xRRGGBB), at most `size` (at least one when there are colours); each
// colour's `entry` is set. The colours may be reordered.
std::vector<std::uint32_t> MedianCut(std::vector<CountedColour>& colours, std::size_t size);
