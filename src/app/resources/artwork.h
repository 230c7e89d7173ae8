// The program's bitmaps, drawn in code: tool buttons, option pictures, colour swatches and the
// menu bar's command buttons.
#pragma once

// Registers every bitmap resource of the artwork under its id. Safe to call more than once.
void RegisterArtwork();
