// Helpers shared by the PNG tests: pixel access on a decoded bitmap, writing small
// fixture files with plain libpng, and the chunk list of a file.
#pragma once

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include <png.h>

#include "document/png_adapter.h"

struct Bgr {
    int b = 0, g = 0, r = 0;
    bool operator==(const Bgr&) const = default;
};

// Bytes in one row, rounded up to whole 4-byte units: 13 pixels at 24 bits are 312 bits, so 40
// bytes. The width is converted first so that the product is not worked out in int.
inline std::size_t StrideFor(int width, int bitCount)
{
    return (std::size_t(width) * bitCount + 31) / 32 * 4;
}

// Rows lie bottom up, so the top row is stored last: with height 5, y = 0 starts 4 strides in. The
// height must be positive and y between 0 and height - 1.
inline const BYTE* StoredRow(const DecodedBitmap& bitmap, int y)
{
    const BITMAPINFOHEADER& h = bitmap.info.bmiHeader;
    return bitmap.rows.data() + StrideFor(h.biWidth, h.biBitCount) * std::size_t(h.biHeight - 1 - y);
}

// The colour-table index of pixel x at depth 1, 2, 4 or 8.
inline int IndexAt(const BYTE* row, int x, int depth)
{
    // The leftmost pixel sits in the highest bits: at depth 4, x = 4 reads the high half of byte 2
    // and x = 5, with shift 0, the low half.
    const int perByte = 8 / depth;
    return (row[x / perByte] >> ((perByte - 1 - x % perByte) * depth)) & ((1 << depth) - 1);
}

inline Bgr ColourAt(const DecodedBitmap& bitmap, int x, int y)
{
    const int depth = bitmap.info.bmiHeader.biBitCount;
    const BYTE* row = StoredRow(bitmap, y);
    if (depth == 24)
        return {row[3 * x], row[3 * x + 1], row[3 * x + 2]};
    if (depth == 32)
        return {row[4 * x], row[4 * x + 1], row[4 * x + 2]};
    const RGBQUAD& q = bitmap.info.bmiColors[IndexAt(row, x, depth)];
    return {q.rgbBlue, q.rgbGreen, q.rgbRed};
}

// The transparency (255 - alpha) of pixel x of a 32-bit bitmap with alpha.
inline int TransparencyAt(const DecodedBitmap& bitmap, int x, int y)
{
    return StoredRow(bitmap, y)[4 * x + 3];
}

// A fixture file. `rows` are packed PNG rows, top first; `trns` is the tRNS payload.
struct PngFixture {
    int width = 1, height = 1, bitDepth = 8, colorType = PNG_COLOR_TYPE_RGB;
    // WriteFixture hands libpng just a pointer for each row, so there must be height rows, each
    // long enough for the width, depth and colour type.
    std::vector<std::vector<BYTE>> rows;
    std::vector<png_color> palette;
    std::vector<BYTE> trnsAlpha;
    bool hasTrnsColour = false;
    png_color_16 trnsColour{};
    std::vector<BYTE> exif;
};

inline bool WriteFixture(const std::string& path, const PngFixture& f)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng's default error handler jumps back here, so this must come before the calls that can
    // fail. The write struct and the file are then both released.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, f.width, f.height, f.bitDepth, f.colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!f.palette.empty())
        png_set_PLTE(png, info, f.palette.data(), static_cast<int>(f.palette.size()));
    if (!f.trnsAlpha.empty())
        png_set_tRNS(png, info, f.trnsAlpha.data(), static_cast<int>(f.trnsAlpha.size()), nullptr);
    if (f.hasTrnsColour)
        png_set_tRNS(png, info, nullptr, 0, &f.trnsColour);
    if (!f.exif.empty())
        png_set_eXIf_1(png, info, static_cast<png_uint_32>(f.exif.size()), const_cast<BYTE*>(f.exif.data()));
    // Writes the chunks held in info, so palette, transparency and Exif must be set before it.
    png_write_info(png, info);
    for (const auto& row : f.rows)
        png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered bytes, so a write error may show only here.
    return std::fclose(file) == 0;
}

struct PngChunk {
    std::string type;
    std::vector<BYTE> data;
};

// Chunks come in file order and their CRCs are not compared. A wrong signature gives an empty
// list, a cut file the whole chunks before the cut.
inline std::vector<PngChunk> PngChunks(const std::vector<unsigned char>& file)
{
    std::vector<PngChunk> chunks;
    static const BYTE signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 8 || !std::equal(signature, signature + 8, file.begin()))
        return chunks;
    std::size_t at = 8;
    // A chunk takes at least 12 bytes: length, type and CRC of 4 each, with no data, as in IEND.
    while (at + 12 <= file.size()) {
        std::size_t length =
            std::size_t(file[at]) << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3];
        if (at + 12 + length > file.size())
            break;
        chunks.push_back({std::string(file.begin() + at + 4, file.begin() + at + 8),
                          std::vector<BYTE>(file.begin() + at + 8, file.begin() + at + 8 + length)});
        at += 12 + length;
    }
    return chunks;
}
