/*
 * Makes sure given colours stand exactly in a paletted picture's table, and lists the colours a
 * picture contains. Room is found by collecting the missing colours, scanning the pixels for
 * entries in use, and then building a replacement beside the old picture. The replacement is
 * swapped in only once it is complete, so a failed allocation leaves the picture untouched.
 */
#include "canvas/color_room.h"

#include <algorithm>
#include <unordered_set>

#include "canvas/depth_copy.h"
#include "canvas/dib_section_lite_ex.h"
#include "canvas/pixel_format.h"

namespace {

const BYTE* RowOf(const CDIBSectionLite& picture, int y)
{
    return picture.m_pBits + picture.Stride() * static_cast<std::size_t>(picture.Height() - 1 - y);
}

bool HoldsExactly(const RGBQUAD* table, int count, COLORREF color)
{
    for (int i = 0; i < count; ++i)
        if (RgbQuadToColor(table[i]) == color)
            return true;
    return false;
}

} // namespace

bool HoldColors(CDIBSectionLiteEx& picture, std::span<const COLORREF> colors)
{
    const int bits = picture.BitCount();
    if (picture.IsEmpty() || bits > 8)
        return false;
    const int count = picture.m_nColorCount;
    RGBQUAD table[256]{};
    std::copy(picture.m_info.bmiColors, picture.m_info.bmiColors + count, table);
    std::vector<COLORREF> missing;
    for (COLORREF c : colors) {
        // The top byte is no part of the colour; left in, it would make equal colours look
        // different.
        c &= 0x00FFFFFF;
        if (!HoldsExactly(table, count, c) && std::find(missing.begin(), missing.end(), c) == missing.end())
            missing.push_back(c);
    }
    if (missing.empty())
        return false;

    bool used[256]{};
    for (int y = 0; y < picture.Height(); ++y) {
        const BYTE* row = RowOf(picture, y);
        for (int x = 0; x < picture.Width(); ++x)
            used[LoadIndex(row, x, bits)] = true;
    }
    std::vector<int> slots;
    for (int i = 0; i < count; ++i)
        if (!used[i])
            slots.push_back(i);
    // Places past the table's end come after the unused entries, so the table grows only once
    // those are taken.
    for (int i = count; i < 256; ++i)
        slots.push_back(i);
    if (missing.size() > slots.size()) {
        CDIBSectionLiteEx wide;
        if (!CopyAtDepth(picture, 24, false, wide))
            return false;
        picture.Swap(wide);
        return true;
    }

    int newCount = count;
    for (std::size_t k = 0; k < missing.size(); ++k) {
        const int at = slots[k];
        table[at] =
            RGBQUAD{static_cast<BYTE>(GetBValue(missing[k])), static_cast<BYTE>(GetGValue(missing[k])),
                    static_cast<BYTE>(GetRValue(missing[k])), 0};
        newCount = std::max(newCount, at + 1);
    }
    // A full 16-entry table at 4 bits with no unused entry puts one new colour at 16, so newCount
    // is 17 and the depth becomes 8.
    const int newBits = newCount > (1 << bits) ? 8 : bits;
    BITMAPINFOHEADER header = picture.m_info.bmiHeader;
    header.biBitCount = static_cast<WORD>(newBits);
    // Zero stands for a full table; 17 entries at 8 bits are recorded as 17, from which creation
    // takes the new canvas's colour count.
    header.biClrUsed = newCount == (1 << newBits) ? 0 : static_cast<DWORD>(newCount);
    header.biClrImportant = 0;
    // Cleared so that creation works out the size for the new depth.
    header.biSizeImage = 0;
    CDIBSectionLite fresh;
    if (!fresh.CreateFromInfo(&header, table, nullptr))
        return false;
    // Equal width and depth give equal strides, so the packed indices can be copied whole.
    if (newBits == bits) {
        std::copy(picture.m_pBits, picture.m_pBits + std::min(picture.RowBytes(), fresh.RowBytes()),
                  fresh.m_pBits);
    } else {
        for (int y = 0; y < picture.Height(); ++y) {
            const BYTE* in = RowOf(picture, y);
            BYTE* out = fresh.m_pBits + fresh.Stride() * static_cast<std::size_t>(fresh.Height() - 1 - y);
            for (int x = 0; x < picture.Width(); ++x)
                out[x] = static_cast<BYTE>(LoadIndex(in, x, bits));
        }
    }
    // fresh now holds the old bitmap and frees it on return.
    picture.Swap(fresh);
    return true;
}

// Colours come in order of first appearance, row by row; the set only tells whether one was seen.
// A limit of 0 gives an empty list.
std::vector<COLORREF> DistinctColors(const CDIBSectionLiteEx& picture, std::size_t limit)
{
    std::vector<COLORREF> out;
    if (picture.IsEmpty())
        return out;
    std::unordered_set<COLORREF> seen;
    for (int y = 0; y < picture.Height() && out.size() < limit; ++y)
        for (int x = 0; x < picture.Width() && out.size() < limit; ++x) {
            const COLORREF c = picture.ReadPixel(x, y);
            if (seen.insert(c).second)
                out.push_back(c);
        }
    return out;
}
