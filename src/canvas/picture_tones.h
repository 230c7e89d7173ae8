// Invert and Greyscale: a colour change of each pixel on its own, in place on a
// rectangle of the picture or, for a paletted picture, on its colour table.
#pragma once

#include <vector>

#include "canvas/dib_section_lite_ex.h"

enum class Tone { Invert, Grey };

// Invert: each channel c becomes 255 - c. Grey: r = g = b = the integer luma
// (299 R + 587 G + 114 B + 500) / 1000.
COLORREF ToneOf(Tone tone, COLORREF color);

// Tones the pixels of `rect` (clipped to the picture) in place; transparency stays.
// A paletted pixel takes the first entry that holds its toned colour exactly, or the
// nearest one when none does (see HoldColors to give it one first).
void ToneRect(CDIBSectionLiteEx& picture, const RECT& rect, Tone tone);

// The toned colours the paletted pixels of `rect` would take, each once.
std::vector<COLORREF> TonedColorsIn(const CDIBSectionLiteEx& picture, const RECT& rect, Tone tone);

// A paletted picture whose every table entry is toned, pixels unchanged, made in
// `target`; false, with `target` empty, when it cannot be made or the picture has no table.
bool ToneTableInto(const CDIBSectionLite& picture, CDIBSectionLite& target, Tone tone);
