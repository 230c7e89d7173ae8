/*
 * Builds the 256-entry default table at compile time. MakeTable lays down kFirst, the kLevels cube
 * without colours already in a fixed list, a run of greys, then kLast. The order matters to
 * BuildDefaultPalette, which cuts its 2- and 16-colour palettes from both ends of the table.
 */
#include "canvas/default_palette.h"

#include <array>

namespace {

constexpr RGBQUAD Quad(int r, int g, int b)
{
    return RGBQUAD{static_cast<BYTE>(b), static_cast<BYTE>(g), static_cast<BYTE>(r), 0};
}

constexpr std::array<RGBQUAD, 10> kFirst = {
    Quad(0, 0, 0),     Quad(128, 0, 0),   Quad(0, 128, 0),     Quad(128, 128, 0),   Quad(0, 0, 128),
    Quad(128, 0, 128), Quad(0, 128, 128), Quad(192, 192, 192), Quad(192, 220, 192), Quad(166, 202, 240),
};

constexpr std::array<RGBQUAD, 10> kLast = {
    Quad(255, 251, 240), Quad(160, 160, 164), Quad(128, 128, 128), Quad(255, 0, 0),   Quad(0, 255, 0),
    Quad(255, 255, 0),   Quad(0, 0, 255),     Quad(255, 0, 255),   Quad(0, 255, 255), Quad(255, 255, 255),
};

constexpr int kLevels[6] = {0, 44, 86, 135, 192, 255};

constexpr bool Same(const RGBQUAD& a, const RGBQUAD& b)
{
    return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue;
}

constexpr bool AmongFixed(const RGBQUAD& q)
{
    for (const RGBQUAD& f : kFirst)
        if (Same(f, q))
            return true;
    for (const RGBQUAD& f : kLast)
        if (Same(f, q))
            return true;
    return false;
}

constexpr std::array<RGBQUAD, kDefaultPaletteSize> MakeTable()
{
    std::array<RGBQUAD, kDefaultPaletteSize> table{};
    int next = 0;
    for (const RGBQUAD& q : kFirst)
        table[next++] = q;
    // Nine of the 216 cube colours, black, white and 192-grey among them, are in the fixed lists;
    // skipping them leaves 207, so next ends at 217.
    for (int r : kLevels)
        for (int g : kLevels)
            for (int b : kLevels)
                if (!AmongFixed(Quad(r, g, b)))
                    table[next++] = Quad(r, g, b);
    // The greys fill exactly the entries left between the cube and the last ten.
    const int greys = kDefaultPaletteSize - static_cast<int>(kLast.size()) - next;
    // Here greys is 256 - 10 - 217 = 29. Dividing by greys + 1 keeps the ramp off pure black and
    // white: it runs from 255 / 30 = 8 to 29 * 255 / 30 = 246.
    for (int i = 1; i <= greys; ++i) {
        const int level = i * 255 / (greys + 1);
        table[next++] = Quad(level, level, level);
    }
    for (const RGBQUAD& q : kLast)
        table[next++] = q;
    return table;
}

constexpr std::array<RGBQUAD, kDefaultPaletteSize> kTable = MakeTable();
// A two-colour default palette consists of just entries 255 and 0, so these must stay white and
// black.
static_assert(kTable[255].rgbRed == 255 && kTable[255].rgbGreen == 255 && kTable[255].rgbBlue == 255);
static_assert(kTable[0].rgbRed == 0 && kTable[0].rgbGreen == 0 && kTable[0].rgbBlue == 0);

} // namespace

const RGBQUAD* DefaultPaletteTable()
{
    return kTable.data();
}
