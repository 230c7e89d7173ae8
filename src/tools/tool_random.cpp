#include "tools/tool_random.h"

#include <random>

namespace {

std::mt19937& Generator()
{
    static std::mt19937 generator(1u);
    return generator;
}

} // namespace

void SeedToolRandom(unsigned seed)
{
    Generator().seed(seed);
}

int ToolRandom()
{
    // The top 31 bits of a 32-bit draw are uniform and never negative.
    return static_cast<int>(Generator()() >> 1);
}
