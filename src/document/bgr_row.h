// Turns the stored rows of a bitmap of any depth (1, 2, 4, 8, 16, 24 or 32 bits, with a
// colour table or channel masks) into rows of blue, green, red triples, for the savers
// whose files hold only 24-bit colour.
#pragma once

#include "platform/gdi/win_types.h"

class BgrRowConverter {
public:
    // `colors` holds `colorCount` table entries; at 16 and 32 bits with BI_BITFIELDS its
    // first three entries are the red, green and blue masks.
    BgrRowConverter(const BITMAPINFOHEADER& header, const RGBQUAD* colors, int colorCount);

    // Writes header.biWidth triples for one stored row.
    void Convert(const BYTE* row, BYTE* out) const;

private:
    struct Channel {
        DWORD mask = 0;
        int shift = 0;
        DWORD max = 0;
    };
    static Channel MakeChannel(DWORD mask);
    static BYTE Scale(const Channel& channel, DWORD pixel);
    void ConvertIndexed(const BYTE* row, BYTE* out) const;
    void ConvertMasked(const BYTE* row, BYTE* out) const;

    int m_width;
    int m_bitCount;
    bool m_bitFields;
    RGBQUAD m_table[256]{};
    Channel m_red, m_green, m_blue;
};
