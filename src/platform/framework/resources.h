// Resources addressed by number: bitmaps (artwork drawn at start-up) and strings.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/gdi_objects.h"

// A bitmap as the artwork describes it: top row first, one colour per pixel, and the
// depth the bitmap is created with (4, 8 or 24; palette depths get a table of the
// colours used).
struct BitmapResource {
    int width = 0;
    int height = 0;
    int bitCount = 24;
    std::vector<COLORREF> pixels;
};

void RegisterBitmapResource(UINT id, std::function<BitmapResource()> make);
bool HasBitmapResource(UINT id);
// A new DIB section for the bitmap (the caller deletes it), or null when unknown.
HBITMAP LoadBitmapResource(UINT id);
// The description, or an empty resource when unknown.
BitmapResource GetBitmapResource(UINT id);

void RegisterStringResource(UINT id, std::string text);
std::string LoadStringResource(UINT id);
// A command's prompt string is "what it does\nShort name": the part after the break
// (`shortName`) or before it. A prompt without a break is all short name.
std::string PromptPart(UINT id, bool shortName);
