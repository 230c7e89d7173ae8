#include "palettes/palette_colors.h"
#include "platform/framework/translation.h"

// Slots 0-13 form the top row of the colour bar, 14-27 the bottom row.
constexpr std::array<COLORREF, kPaletteColorCount> g_crDefaultPalette = {
    RGB(0x00, 0x00, 0x00), // black
    RGB(0x80, 0x80, 0x80), // grey
    RGB(0x80, 0x00, 0x00), // maroon
    RGB(0x80, 0x80, 0x00), // olive
    RGB(0x00, 0x80, 0x00), // green
    RGB(0x00, 0x80, 0x80), // teal
    RGB(0x00, 0x00, 0x80), // navy
    RGB(0x80, 0x00, 0x80), // purple
    RGB(0x80, 0x80, 0x40), // khaki
    RGB(0x00, 0x40, 0x40), // dark teal
    RGB(0x00, 0x80, 0xFF), // azure
    RGB(0x00, 0x40, 0x80), // dark blue
    RGB(0x80, 0x00, 0xFF), // violet
    RGB(0x80, 0x40, 0x00), // brown
    RGB(0xFF, 0xFF, 0xFF), // white
    RGB(0xC0, 0xC0, 0xC0), // silver
    RGB(0xFF, 0x00, 0x00), // red
    RGB(0xFF, 0xFF, 0x00), // yellow
    RGB(0x00, 0xFF, 0x00), // lime
    RGB(0x00, 0xFF, 0xFF), // cyan
    RGB(0x00, 0x00, 0xFF), // blue
    RGB(0xFF, 0x00, 0xFF), // magenta
    RGB(0xFF, 0xFF, 0x80), // light yellow
    RGB(0x00, 0xFF, 0x80), // spring green
    RGB(0x80, 0xFF, 0xFF), // light cyan
    RGB(0x80, 0x80, 0xFF), // light blue
    RGB(0xFF, 0x00, 0x80), // rose
    RGB(0xFF, 0x80, 0x40), // orange
};

std::array<COLORREF, kPaletteColorCount> g_crPalette = g_crDefaultPalette;

void ResetPaletteColors()
{
    g_crPalette = g_crDefaultPalette;
}

const char* const g_szPaletteColorNames[kPaletteColorCount] = {
    TrLater("Black"),      TrLater("Dark grey"),  TrLater("Dark red"),     TrLater("Olive"),
    TrLater("Green"),      TrLater("Teal"),       TrLater("Navy"),         TrLater("Purple"),
    TrLater("Khaki"),      TrLater("Dark teal"),  TrLater("Azure"),        TrLater("Dark blue"),
    TrLater("Violet"),     TrLater("Brown"),      TrLater("White"),        TrLater("Light grey"),
    TrLater("Red"),        TrLater("Yellow"),     TrLater("Bright green"), TrLater("Cyan"),
    TrLater("Blue"),       TrLater("Magenta"),    TrLater("Light yellow"), TrLater("Spring green"),
    TrLater("Light cyan"), TrLater("Light blue"), TrLater("Rose"),         TrLater("Orange"),
};

std::string ColorName(COLORREF c)
{
    for (int i = 0; i < kPaletteColorCount; ++i)
        if (g_crDefaultPalette[i] == c)
            return Tr(g_szPaletteColorNames[i]);
    return Fill(Tr("Custom colour %s"), {ColorHex(c)});
}
