// The canvas's logical palette. This platform has no palette devices, so the
// palette is only ever built from the section's own colour table or the default
// table; it is kept because callers and tests can see it.
#include <algorithm>

#include "canvas/default_palette.h"
#include "canvas/dib_section_lite.h"

bool CDIBSectionLite::BuildPalette()
{
    if (m_palette.GetSafeHandle())
        m_palette.DeleteObject();
    if (IsEmpty())
        return false;
    const int count = m_nColorCount;
    if (count == 0)
        return BuildDefaultPalette(kDefaultPaletteSize);
    RGBQUAD entries[256]{};
    if (ReadDeviceColorTable(0, count, entries) <= 0)
        return BuildDefaultPalette(count);
    return m_palette.CreatePalette(count, entries);
}

int CDIBSectionLite::ReadDeviceColorTable(int first, int count, RGBQUAD* out) const
{
    const DibSection* section = m_hDib;
    if (!section || section->BitCount() > 8 || first < 0)
        return 0;
    int entries = static_cast<int>(section->header.biClrUsed);
    if (entries <= 0 || entries > (1 << section->BitCount()))
        entries = 1 << section->BitCount();
    entries = std::min({entries, count, 256});
    for (int i = first; i < entries; ++i)
        out[i] =
            RGBQUAD{section->colors[i].rgbBlue, section->colors[i].rgbGreen, section->colors[i].rgbRed, 0};
    return entries;
}

bool CDIBSectionLite::BuildDefaultPalette(int count)
{
    const RGBQUAD* table = DefaultPaletteTable();
    RGBQUAD entries[kDefaultPaletteSize]{};
    int size = kDefaultPaletteSize;
    if (count == 1 || count == 2) {
        size = 2;
        entries[0] = table[0];
        entries[1] = table[255];
    } else if (count >= 3 && count <= 16) {
        size = 16;
        std::copy(table, table + 8, entries);
        std::copy(table + 248, table + 256, entries + 8);
    } else {
        std::copy(table, table + kDefaultPaletteSize, entries);
    }
    return m_palette.CreatePalette(size, entries);
}
