// The median cut's choices: where a box is cut, which box and channel go first, and
// that colours which fit keep their own entries.
#include <gtest/gtest.h>

#include <map>

#include "document/median_cut.h"

namespace {

// Each colour's entry, by colour.
std::map<std::uint32_t, std::uint32_t> EntriesOf(std::vector<CountedColour> colours, std::size_t size,
                                                 std::size_t& count)
{
    // The colours arrive as a copy because MedianCut writes each one's entry index into it. The
    // cases' own tables stay as they were.
    const std::vector<std::uint32_t> entries = MedianCut(colours, size);
    count = entries.size();
    std::map<std::uint32_t, std::uint32_t> of;
    // at() throws on an index past the palette, so a wrong entry fails the test instead of reading
    // beyond the end.
    for (const CountedColour& c : colours)
        of[c.rgb] = entries.at(std::size_t(c.entry));
    return of;
}

TEST(MedianCut, CutsWhereThePixelsAreHalvedAlongTheWidestChannel)
{
    struct Case {
        const char* what;
        std::vector<CountedColour> colours;
        std::size_t size;
        // The palette colour each input colour must end up with. In the second case the blues 16
        // (one pixel) and 20 (three pixels) give (16 + 60) / 4 = 19, which is 0x13. In the fourth,
        // the mean of 0 and 255 is 127.5, rounded up to 0x80.
        std::map<std::uint32_t, std::uint32_t> entries;
    } cases[] = {
        {"by pixels, not by colours: the heavy colour keeps an entry of its own",
         {{0x000000, 1}, {0x0A0000, 1}, {0x140000, 1}, {0xFA0000, 100}},
         2,
         {{0x000000, 0x0A0000}, {0x0A0000, 0x0A0000}, {0x140000, 0x0A0000}, {0xFA0000, 0xFA0000}}},
        {"the mean is weighted by pixels",
         {{0x000010, 1}, {0x000014, 3}, {0x0000F0, 4}},
         2,
         {{0x000010, 0x000013}, {0x000014, 0x000013}, {0x0000F0, 0x0000F0}}},
        {"the widest channel is cut (blue here, not red)",
         {{0x100000, 1}, {0x200080, 1}, {0x1000FF, 1}, {0x200000, 1}},
         2,
         {{0x100000, 0x180000}, {0x200000, 0x180000}, {0x200080, 0x1800C0}, {0x1000FF, 0x1800C0}}},
        {"green is cut before red and blue of the same span; means are rounded",
         {{0x000000, 1}, {0xFFFFFF, 1}, {0x00FF00, 1}, {0xFF00FF, 1}},
         2,
         {{0x000000, 0x800080}, {0xFF00FF, 0x800080}, {0x00FF00, 0x80FF80}, {0xFFFFFF, 0x80FF80}}},
        {"the box that spans most is cut next",
         {{0x000000, 1}, {0x000004, 1}, {0xFF0000, 1}, {0x7F0000, 1}},
         3,
         {{0x000000, 0x000002}, {0x000004, 0x000002}, {0x7F0000, 0x7F0000}, {0xFF0000, 0xFF0000}}},
        {"colours that fit keep their own entries",
         {{0x123456, 5}, {0x654321, 1}, {0xABCDEF, 9}},
         256,
         {{0x123456, 0x123456}, {0x654321, 0x654321}, {0xABCDEF, 0xABCDEF}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t count = 0;
        EXPECT_EQ(EntriesOf(c.colours, c.size, count), c.entries);
        EXPECT_LE(count, c.size);
    }
}

TEST(MedianCut, TheSameColoursInAnyOrderGiveTheSamePalette)
{
    std::vector<CountedColour> colours;
    // Multiplying by an odd number modulo 2^24 never repeats for these i, so all 5000 colours are
    // distinct. The pixel counts run from 1 to 7.
    for (std::uint32_t i = 0; i < 5000; ++i)
        colours.push_back({(i * 2654435761u) & 0xFFFFFF, 1 + i % 7});
    // Copied before the first cut, which may change the list it is given.
    std::vector<CountedColour> reversed(colours.rbegin(), colours.rend());
    const std::vector<std::uint32_t> a = MedianCut(colours, 256), b = MedianCut(reversed, 256);
    EXPECT_EQ(a.size(), 256u);
    // Compares the order of the entries too, not just which colours are present.
    EXPECT_EQ(a, b);
}

} // namespace
