// Breaking text into display lines. '\n' ends a line ("\r" is dropped). With word
// breaking, a line ends at the last space that keeps it within the width, and a
// word wider than the width is split between characters, as an edit box wraps.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

std::vector<std::u32string> LayoutLines(std::u32string_view text, bool wordBreak, int width,
                                        const std::function<int(char32_t)>& advance);
