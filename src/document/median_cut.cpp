/*
 * Reduces a list of counted colours to a short palette by sorting and cutting that list in place.
 * Boxes are index ranges that together cover the whole list without overlapping, so reordering
 * inside one leaves the others valid. MedianCut picks its next split from the figures Measure
 * stored, so a box is measured again whenever its range changes. Once splitting ends, a box's
 * position in the list of boxes is its palette index.
 */
#include "document/median_cut.h"

#include <algorithm>
#include <array>

namespace {

// Channel 1 of 0x123456 is shifted by 8 and gives 0x34.
int Channel(std::uint32_t rgb, int channel)
{
    return static_cast<int>((rgb >> (16 - 8 * channel)) & 0xFF); // 0 red, 1 green, 2 blue
}

struct Box {
    // Half-open: `end` is one past the last colour.
    std::size_t begin, end; // in the colours
    std::uint64_t pixels = 0;
    int span = 0;     // of its widest channel
    int channel = -1; // its widest channel
};

void Measure(const std::vector<CountedColour>& colours, Box& box)
{
    std::array<int, 3> low{255, 255, 255}, high{0, 0, 0};
    box.pixels = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
        box.pixels += colours[i].pixels;
        for (int c = 0; c < 3; ++c) {
            low[std::size_t(c)] = std::min(low[std::size_t(c)], Channel(colours[i].rgb, c));
            high[std::size_t(c)] = std::max(high[std::size_t(c)], Channel(colours[i].rgb, c));
        }
    }
    // Starting below zero lets a box of one colour, whose spans are all 0, still get a channel.
    // The strict comparison makes the order 1, 0, 2 settle ties.
    box.span = -1;
    for (int c : {1, 0, 2})
        if (high[std::size_t(c)] - low[std::size_t(c)] > box.span) {
            box.span = high[std::size_t(c)] - low[std::size_t(c)];
            box.channel = c;
        }
}

} // namespace

std::vector<std::uint32_t> MedianCut(std::vector<CountedColour>& colours, std::size_t size)
{
    std::vector<std::uint32_t> entries;
    // With `size` 0 the colours keep the `entry` they came with.
    if (colours.empty() || size == 0)
        return entries;
    // Makes the result independent of the order the caller listed distinct colours in.
    std::sort(colours.begin(), colours.end(),
              [](const CountedColour& a, const CountedColour& b) { return a.rgb < b.rgb; });
    std::vector<Box> boxes{Box{0, colours.size()}};
    Measure(colours, boxes.front());
    while (boxes.size() < size) {
        Box* widest = nullptr;
        for (Box& box : boxes)
            if (box.end - box.begin > 1 && (!widest || box.span > widest->span ||
                                            (box.span == widest->span && box.pixels > widest->pixels)))
                widest = &box;
        if (!widest)
            break;
        const int c = widest->channel;
        std::sort(colours.begin() + long(widest->begin), colours.begin() + long(widest->end),
                  [c](const CountedColour& a, const CountedColour& b) {
                      const int ca = Channel(a.rgb, c), cb = Channel(b.rgb, c);
                      return ca != cb ? ca < cb : a.rgb < b.rgb;
                  });
        // Starting one past `begin` and stopping at `end - 1` leaves a colour on both sides.
        // Counts 1, 1, 6 cut before the 6; counts 5, 1, 1, 1 cut right after the 5, as 2 * 5 >= 8.
        std::size_t cut = widest->begin + 1;
        std::uint64_t before = colours[widest->begin].pixels;
        while (cut < widest->end - 1 && 2 * before < widest->pixels)
            before += colours[cut++].pixels;
        Box upper{cut, widest->end};
        widest->end = cut;
        Measure(colours, *widest);
        Measure(colours, upper);
        // May move the boxes in memory, so `widest` is not used after this.
        boxes.push_back(upper);
    }
    for (const Box& box : boxes) {
        std::array<std::uint64_t, 3> sums{};
        for (std::size_t i = box.begin; i < box.end; ++i) {
            for (int c = 0; c < 3; ++c)
                sums[std::size_t(c)] += std::uint64_t(Channel(colours[i].rgb, c)) * colours[i].pixels;
            colours[i].entry = static_cast<int>(entries.size());
        }
        // Avoids dividing by zero when every count in the box is 0; the entry is then black.
        const std::uint64_t n = std::max<std::uint64_t>(box.pixels, 1);
        std::uint32_t rgb = 0;
        // Adding n / 2 rounds to nearest: values 10 and 13, one pixel each, give (23 + 1) / 2 =
        // 12.
        for (int c = 0; c < 3; ++c)
            rgb = rgb << 8 | static_cast<std::uint32_t>((sums[std::size_t(c)] + n / 2) / n);
        entries.push_back(rgb);
    }
    return entries;
}
