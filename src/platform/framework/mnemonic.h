// Menu texts with their mnemonic marked by "&", as translations carry them.
#pragma once

#include <string>
#include <string_view>

// The character after the first lone "&" of `marked` (0 when none), and in `text` the
// words without the mark; "&&" is an "&" of the words. Japanese and Chinese menus add
// the letter in brackets ("ファイル(&F)"), which stays in the words.
char32_t SplitMnemonic(std::string_view marked, std::string* text);
