#include <gtest/gtest.h>

#include "platform/gdi/text_layout.h"

namespace {

std::vector<std::u32string> Lay(std::u32string_view text, bool wordBreak, int width)
{
    // Every character one unit wide, 'W' three, so widths are easy to follow.
    return LayoutLines(text, wordBreak, width, [](char32_t c) { return c == U'W' ? 3 : 1; });
}

TEST(TextLayout, BreaksLines)
{
    struct Case {
        const char32_t* text;
        bool wordBreak;
        int width;
        std::vector<std::u32string> lines;
    } cases[] = {
        {U"aa bb cc", true, 5, {U"aa bb", U"cc"}},
        {U"aa bb cc", true, 4, {U"aa", U"bb", U"cc"}},
        {U"aa    bb", true, 4, {U"aa", U"bb"}},          // spaces at a break vanish
        {U"abcdefgh", true, 3, {U"abc", U"def", U"gh"}}, // a word wider than the box is split
        {U"aWa b", true, 5, {U"aWa", U"b"}},
        {U"W", true, 1, {U"W"}}, // one character per line at least
        {U"one\ntwo", true, 10, {U"one", U"two"}},
        {U"a\r\n\nb\n", true, 10, {U"a", U"", U"b"}}, // a final newline opens no line
        {U"aa bb cc", false, 2, {U"aa bb cc"}},
        {U"  lead", true, 10, {U"  lead"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lay(c.text, c.wordBreak, c.width), c.lines) << "width " << c.width;
}

} // namespace
