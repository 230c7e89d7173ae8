// The quality a JPEG was saved at, judged from its quantisation tables the way
// ImageMagick judges it: by the sum of every entry and by four sample entries,
// against the tables the IJG scaling gives at each quality.
#pragma once

#include <array>
#include <span>

using JpegQuantTable = std::array<unsigned, 64>; // natural (row by row) order

// The IJG table at `quality` (1 to 100): 0 the luminance table, 1 the chrominance one.
JpegQuantTable ScaledJpegTable(int table, int quality);

// 1 to 100; 0 when there are no tables. Tables ImageMagick gives no estimate for (far
// from the IJG ones at a low quality) get the quality whose tables have the nearest sum.
int EstimateJpegQuality(std::span<const JpegQuantTable> tables);
