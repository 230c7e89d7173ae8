/*
 * Keeps two tables by number, one of functions that describe a bitmap and one of untranslated
 * strings, and turns their entries into DIB sections and translated text on request. Registration
 * has to come before lookup, and registering a number again replaces its entry. Bitmaps take their
 * palette from the pixels themselves, and prompts are cut from the translated string.
 */
#include "platform/framework/resources.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/framework/translation.h"

namespace {
std::map<UINT, std::function<BitmapResource()>>& Bitmaps()
{
    // Created on first use, so registration works even from another file's static initialisers.
    static std::map<UINT, std::function<BitmapResource()>> table;
    return table;
}

std::map<UINT, std::string>& Strings()
{
    static std::map<UINT, std::string> table;
    return table;
}

void WritePixel(HBITMAP dib, int x, int y, int index, COLORREF c)
{
    BYTE* row = dib->Row(y);
    switch (dib->BitCount()) {
    case 4: {
        BYTE& b = row[x / 2];
        // Two pixels share a byte, the even x in the high half: index 5 at x = 2 changes the top
        // four bits of row[1] and keeps the rest.
        b = (x % 2) ? static_cast<BYTE>((b & 0xF0) | index) : static_cast<BYTE>((b & 0x0F) | (index << 4));
        break;
    }
    case 8:
        row[x] = static_cast<BYTE>(index);
        break;
    default:
        row[3 * x] = static_cast<BYTE>(GetBValue(c));
        row[3 * x + 1] = static_cast<BYTE>(GetGValue(c));
        row[3 * x + 2] = static_cast<BYTE>(GetRValue(c));
        break;
    }
}
} // namespace

void RegisterBitmapResource(UINT id, std::function<BitmapResource()> make)
{
    Bitmaps()[id] = std::move(make);
}

bool HasBitmapResource(UINT id)
{
    return Bitmaps().count(id) != 0;
}

BitmapResource GetBitmapResource(UINT id)
{
    auto it = Bitmaps().find(id);
    // The registered function runs on each call, so the description is built anew every time.
    return it == Bitmaps().end() ? BitmapResource{} : it->second();
}

HBITMAP LoadBitmapResource(UINT id)
{
    if (!HasBitmapResource(id))
        return nullptr;
    BitmapResource res = GetBitmapResource(id);
    // The copy loop below indexes `pixels` by width and height, so a count that differs is
    // refused.
    if (res.width <= 0 || res.height <= 0 ||
        res.pixels.size() != static_cast<std::size_t>(res.width) * res.height)
        return nullptr;

    std::vector<COLORREF> table;
    int bitCount = res.bitCount == 4 || res.bitCount == 8 ? res.bitCount : 24;
    if (bitCount != 24) {
        for (COLORREF c : res.pixels)
            if (std::find(table.begin(), table.end(), c) == table.end())
                table.push_back(c);
        // Too many colours for the palette, such as 17 at 4 bits, turn the bitmap into a 24-bit
        // one.
        if (table.size() > (1u << bitCount))
            bitCount = 24;
    }
    BITMAPINFOHEADER h = PlainBitmapHeader(res.width, res.height, static_cast<WORD>(bitCount));
    RGBQUAD colors[256]{};
    if (bitCount != 24) {
        h.biClrUsed = static_cast<DWORD>(1u << bitCount);
        for (std::size_t i = 0; i < table.size(); ++i)
            colors[i] = ColorToRgbQuad(table[i]);
    }
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(&h, colors, &bits);
    if (!dib)
        return nullptr;
    for (int y = 0; y < res.height; ++y) {
        for (int x = 0; x < res.width; ++x) {
            COLORREF c = res.pixels[static_cast<std::size_t>(y) * res.width + x];
            int index = 0;
            // The search succeeds for each pixel, as the table was collected from these same
            // pixels.
            if (bitCount != 24)
                index = static_cast<int>(std::find(table.begin(), table.end(), c) - table.begin());
            WritePixel(dib, x, y, index, c);
        }
    }
    return dib;
}

void RegisterStringResource(UINT id, std::string text)
{
    Strings()[id] = std::move(text);
}

std::string LoadStringResource(UINT id)
{
    auto it = Strings().find(id);
    return it == Strings().end() ? std::string() : Tr(it->second);
}

std::string PromptPart(UINT id, bool shortName)
{
    if (id == 0)
        return {};
    std::string prompt = LoadStringResource(id);
    std::size_t br = prompt.find('\n');
    if (br == std::string::npos)
        return shortName ? prompt : std::string();
    return shortName ? prompt.substr(br + 1) : prompt.substr(0, br);
}
