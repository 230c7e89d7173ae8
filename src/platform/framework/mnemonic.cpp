/*
 * Separates a menu text's words from its mnemonic in one pass over the bytes, decoding UTF-8 only
 * right after a lone mark.
 */
#include "platform/framework/mnemonic.h"

namespace {
// The code point of the UTF-8 sequence at `s[i]`, and its length in `len`.
char32_t DecodeAt(std::string_view s, std::size_t i, std::size_t* len)
{
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    // A sequence cut off by the end of the text counts as its first byte alone, so the loop below
    // stays inside `s`.
    if (i + n > s.size())
        n = 1;
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t k = 1; k < n; ++k)
        c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    *len = n;
    return c;
}
} // namespace

char32_t SplitMnemonic(std::string_view marked, std::string* text)
{
    char32_t mnemonic = 0;
    text->clear();
    for (std::size_t i = 0; i < marked.size(); ++i) {
        if (marked[i] != '&' || i + 1 == marked.size()) {
            *text += marked[i];
            continue;
        }
        if (marked[i + 1] == '&') {
            *text += '&';
            ++i;
            continue;
        }
        // Later lone marks are dropped without effect. The marked character is copied by the next
        // turn: "&File" gives 'F' and "File".
        if (!mnemonic) {
            std::size_t len = 1;
            mnemonic = DecodeAt(marked, i + 1, &len);
        }
    }
    return mnemonic;
}
