#include "canvas/bmp_forms.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "canvas/dib_geometry.h"

namespace {

constexpr std::size_t kFileHeaderSize = 14;

struct Reader {
    std::span<const BYTE> bytes;
    bool Has(std::size_t at, std::size_t n) const { return at <= bytes.size() && n <= bytes.size() - at; }
    DWORD U16(std::size_t at) const { return Has(at, 2) ? DWORD(bytes[at]) | DWORD(bytes[at + 1]) << 8 : 0; }
    DWORD U32(std::size_t at) const { return Has(at, 4) ? U16(at) | U16(at + 2) << 16 : 0; }
};

// What the file's header says, whatever its kind.
struct Description {
    std::int64_t width = 0, height = 0; // height < 0: rows top-down
    int bitCount = 0;
    DWORD compression = BI_RGB;
    DWORD colorsUsed = 0;
    LONG xPels = 0, yPels = 0;
    DWORD masks[4] = {}; // red, green, blue, alpha
    bool haveMasks = false;
    std::size_t paletteAt = 0;
    std::size_t paletteEntryBytes = 4;
};

bool IsWindowsHeader(DWORD size)
{
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

bool Describe(const Reader& r, Description& d)
{
    const DWORD size = r.U32(kFileHeaderSize);
    const std::size_t at = kFileHeaderSize + 4;
    if (!r.Has(kFileHeaderSize, size))
        return false;
    if (size == 12) {
        // OS/2 1.x: 16-bit sizes, colour entries of three bytes.
        d.width = r.U16(at);
        d.height = r.U16(at + 2);
        if (r.U16(at + 4) != 1)
            return false;
        d.bitCount = static_cast<int>(r.U16(at + 6));
        d.paletteEntryBytes = 3;
        d.paletteAt = kFileHeaderSize + size;
        return true;
    }
    const bool windows = IsWindowsHeader(size);
    // OS/2 2.x headers are 16 to 64 bytes, fields as far as they go.
    if (!windows && (size < 16 || size > 64))
        return false;
    d.width = static_cast<std::int32_t>(r.U32(at));
    d.height = static_cast<std::int32_t>(r.U32(at + 4));
    if (r.U16(at + 8) != 1)
        return false;
    d.bitCount = static_cast<int>(r.U16(at + 10));
    if (size >= 20)
        d.compression = r.U32(at + 12);
    // OS/2 2.x's own compressions (Huffman, RLE24) share numbers with Windows' masks.
    if (!windows && d.compression != BI_RGB && d.compression != BI_RLE8 && d.compression != BI_RLE4)
        return false;
    if (size >= 32) {
        d.xPels = static_cast<LONG>(r.U32(at + 20));
        d.yPels = static_cast<LONG>(r.U32(at + 24));
    }
    if (size >= 36)
        d.colorsUsed = r.U32(at + 28);
    d.paletteAt = kFileHeaderSize + size;
    if (d.compression == BI_BITFIELDS) {
        // A 40-byte header is followed by its three masks; larger ones hold them.
        const std::size_t masksAt = size == 40 ? d.paletteAt : at + 36;
        const int count = size == 40 || size == 52 ? 3 : 4;
        if (!r.Has(masksAt, 4u * count))
            return false;
        for (int i = 0; i < count; ++i)
            d.masks[i] = r.U32(masksAt + 4u * i);
        d.haveMasks = true;
        if (size == 40)
            d.paletteAt += 12;
    }
    return true;
}

// RLE8 or RLE4 into bottom-up rows of `stride` bytes; skipped pixels stay index 0.
// A stream that ends early keeps what it drew.
void DecodeRle(const Reader& r, std::size_t at, bool four, std::int64_t width, std::int64_t height,
               std::size_t stride, BYTE* rows)
{
    auto put = [&](std::int64_t x, std::int64_t y, unsigned index) {
        if (x < 0 || x >= width || y < 0 || y >= height)
            return;
        BYTE* row = rows + stride * static_cast<std::size_t>(y);
        if (!four) {
            row[x] = static_cast<BYTE>(index);
            return;
        }
        BYTE& b = row[x / 2];
        b = x % 2 ? static_cast<BYTE>((b & 0xF0) | (index & 0x0F))
                  : static_cast<BYTE>((b & 0x0F) | (index << 4));
    };
    std::int64_t x = 0, y = 0;
    const std::size_t end = r.bytes.size();
    while (at + 1 < end && y < height) {
        const unsigned count = r.bytes[at], value = r.bytes[at + 1];
        at += 2;
        if (count > 0) {
            for (unsigned i = 0; i < count; ++i, ++x)
                put(x, y, four ? (i % 2 ? value & 0x0F : value >> 4) : value);
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of picture
            break;
        } else if (value == 2) { // delta
            if (at + 1 >= end)
                break;
            x += r.bytes[at];
            y += r.bytes[at + 1];
            at += 2;
        } else { // `value` pixels as they are, padded to a whole word
            const std::size_t bytes = four ? (value + 1) / 2 : value;
            for (unsigned i = 0; i < value && at + (four ? i / 2 : i) < end; ++i, ++x) {
                const unsigned b = r.bytes[at + (four ? i / 2 : i)];
                put(x, y, four ? (i % 2 ? b & 0x0F : b >> 4) : b);
            }
            at += (bytes + 1) / 2 * 2;
        }
    }
}

// One channel of a masked pixel, scaled to 0..255.
struct Channel {
    DWORD mask = 0;
    int shift = 0;
    DWORD max = 0;

    explicit Channel(DWORD m) : mask(m)
    {
        if (!mask)
            return;
        while (!(mask >> shift & 1))
            ++shift;
        max = mask >> shift;
    }
    unsigned Of(DWORD pixel) const
    {
        return max ? static_cast<unsigned>(std::uint64_t((pixel & mask) >> shift) * 255 / max) : 0;
    }
};

// Pixels whose masks the canvas cannot keep (an alpha channel, or channels in other
// places) become plain 32-bit pixels, alpha in the fourth byte as the file has it.
void ConvertMasked(const Reader& r, std::size_t at, const Description& d, std::int64_t height, BYTE* rows)
{
    const Channel red(d.masks[0]), green(d.masks[1]), blue(d.masks[2]), alpha(d.masks[3]);
    const std::size_t inStride = static_cast<std::size_t>(DibStride(d.width, d.bitCount));
    const std::size_t outStride = static_cast<std::size_t>(d.width) * 4;
    const std::size_t pixelBytes = static_cast<std::size_t>(d.bitCount / 8);
    for (std::int64_t y = 0; y < height; ++y) {
        const std::int64_t from = d.height < 0 ? height - 1 - y : y;
        const std::size_t in = at + inStride * static_cast<std::size_t>(from);
        BYTE* out = rows + outStride * static_cast<std::size_t>(y);
        for (std::int64_t x = 0; x < d.width; ++x, out += 4) {
            const std::size_t p = in + static_cast<std::size_t>(x) * pixelBytes;
            const DWORD v = d.bitCount == 16 ? r.U16(p) : r.U32(p);
            out[0] = static_cast<BYTE>(blue.Of(v));
            out[1] = static_cast<BYTE>(green.Of(v));
            out[2] = static_cast<BYTE>(red.Of(v));
            out[3] = static_cast<BYTE>(alpha.Of(v));
        }
    }
}

} // namespace

bool DecodeBmpForms(std::span<const BYTE> file, CDIBSectionLite& picture)
{
    const Reader r{file};
    if (!r.Has(0, kFileHeaderSize + 4) || file[0] != 'B' || file[1] != 'M')
        return false;
    Description d;
    if (!Describe(r, d) || d.width <= 0 || d.height == 0 || !IsCanvasDepth(d.bitCount))
        return false;
    const bool rle = d.compression == BI_RLE8 || d.compression == BI_RLE4;
    if (rle && (d.height < 0 || d.bitCount != (d.compression == BI_RLE8 ? 8 : 4)))
        return false;
    if (d.compression == BI_BITFIELDS && d.bitCount != 16 && d.bitCount != 32)
        return false;
    if (!rle && d.compression != BI_RGB && d.compression != BI_BITFIELDS)
        return false;
    const std::int64_t height = d.height < 0 ? -d.height : d.height;
    const std::int64_t stride = DibStride(d.width, d.bitCount);
    const std::int64_t size = DibRowsSize(height, stride);
    if (height > 0x7FFFFFFF || size <= 0 || static_cast<std::uint64_t>(size) > GetDibMemoryCap())
        return false;

    // The colour table: as many entries as the file uses, the rest black.
    RGBQUAD colors[256]{};
    if (d.bitCount <= 8) {
        const std::size_t full = std::size_t(1) << d.bitCount;
        const std::size_t used = d.colorsUsed > 0 && d.colorsUsed < full ? d.colorsUsed : full;
        if (!r.Has(d.paletteAt, used * d.paletteEntryBytes))
            return false;
        for (std::size_t i = 0; i < used; ++i) {
            const std::size_t e = d.paletteAt + i * d.paletteEntryBytes;
            colors[i] = RGBQUAD{file[e], file[e + 1], file[e + 2], 0};
        }
    }
    DWORD offset = r.U32(10);
    if (offset == 0 || offset >= file.size())
        return false;

    // Standard masks, with or without an alpha mask, are the canvas's own 32-bit form;
    // masks with alpha, or 32-bit masks in other places, are converted to it. Other
    // 16-bit masks are kept as the canvas keeps a 40-byte header's.
    const bool plainMasks =
        d.bitCount == 32 && (!d.haveMasks || (d.masks[0] == 0x00FF0000 && d.masks[1] == 0x0000FF00 &&
                                              d.masks[2] == 0x000000FF && (d.masks[3] & 0x00FFFFFF) == 0));
    const bool convert = d.haveMasks && !plainMasks && (d.bitCount == 32 || d.masks[3] != 0);
    const bool alpha = (plainMasks || convert) && d.masks[3] != 0;
    const int bitCount = convert ? 32 : d.bitCount;
    const std::int64_t pictureSize = DibRowsSize(height, DibStride(d.width, bitCount));
    if (static_cast<std::uint64_t>(pictureSize) > GetDibMemoryCap())
        return false;
    BITMAPINFOHEADER header =
        PlainBitmapHeader(static_cast<LONG>(d.width), static_cast<LONG>(height), static_cast<WORD>(bitCount));
    header.biCompression = d.haveMasks && !plainMasks && !convert ? BI_BITFIELDS : BI_RGB;
    header.biSizeImage = static_cast<DWORD>(pictureSize);
    header.biXPelsPerMeter = d.xPels;
    header.biYPelsPerMeter = d.yPels;
    if (header.biCompression == BI_BITFIELDS)
        std::memcpy(colors, d.masks, 12);

    CDIBSectionLite decoded;
    if (!decoded.CreateFromInfo(&header, colors, nullptr))
        return false;
    const std::size_t rowBytes = static_cast<std::size_t>(stride);
    if (rle) {
        std::memset(decoded.m_pBits, 0, static_cast<std::size_t>(size));
        DecodeRle(r, offset, d.compression == BI_RLE4, d.width, height, rowBytes, decoded.m_pBits);
    } else {
        if (!r.Has(offset, static_cast<std::size_t>(size)))
            return false;
        if (convert) {
            ConvertMasked(r, offset, d, height, decoded.m_pBits);
        } else {
            for (std::int64_t y = 0; y < height; ++y) {
                const std::int64_t from = d.height < 0 ? height - 1 - y : y;
                std::memcpy(decoded.m_pBits + rowBytes * static_cast<std::size_t>(y),
                            file.data() + offset + rowBytes * static_cast<std::size_t>(from), rowBytes);
            }
        }
    }
    if (alpha) {
        // The picture keeps 255 - alpha, as for the V5 files it writes itself.
        for (std::size_t i = 3; i < static_cast<std::size_t>(pictureSize); i += 4)
            decoded.m_pBits[i] = static_cast<BYTE>(255 - decoded.m_pBits[i]);
        decoded.m_bAlpha = true;
    }
    picture.Swap(decoded);
    return true;
}
