// Typeface names installed on the system, for choosing a font.
#pragma once

#include <string>
#include <vector>

// Family names of the scalable fonts fontconfig knows, sorted, each once.
std::vector<std::string> EnumFontFaces();
