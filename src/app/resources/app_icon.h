// The program's icon: the About box's logo on a square, its white surround made
// transparent, at any size (averaged down, enlarged pixel by pixel).
#pragma once

#include <cstdint>
#include <vector>

// size x size pixels, rows top down, each 0xAARRGGBB (not premultiplied).
std::vector<std::uint32_t> AppIconPixels(int size);
