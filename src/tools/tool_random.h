// The airbrush's pseudo-random numbers: non-negative, independent and uniform like the
// runtime's rand, but seedable so tests and scripted runs paint the same dots.
#pragma once

// Restarts the sequence; the same seed gives the same numbers.
void SeedToolRandom(unsigned seed);
// The next number, uniform over 0 .. TOOL_RANDOM_MAX.
int ToolRandom();

constexpr int TOOL_RANDOM_MAX = 0x7FFFFFFF;
