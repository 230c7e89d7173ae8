// JPEG files for tests: whole files to and from packed R G B buffers (top row first),
// and the row helpers that turn a picture's padded bottom-up B G R rows into such a
// buffer. The program itself decodes and encodes rows through document/jpeg_adapter.h.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "document/jpeg_adapter.h"

using JpegBuffer = std::unique_ptr<BYTE[]>;

// Copies `height` rows of width * 3 bytes out of rows `sourceStride` apart.
inline JpegBuffer PackRows(const BYTE* source, unsigned width, unsigned sourceStride, unsigned height)
{
    if (!source)
        return nullptr;
    const std::size_t rowBytes = std::size_t(width) * 3;
    JpegBuffer packed(new (std::nothrow) BYTE[std::max<std::size_t>(rowBytes * height, 1)]);
    if (!packed)
        return nullptr;
    for (unsigned y = 0; y < height; ++y)
        std::memcpy(packed.get() + rowBytes * y, source + std::size_t(sourceStride) * y, rowBytes);
    return packed;
}

// Copies packed rows into rows padded to 4 bytes; the padding is left zero.
inline JpegBuffer PadRows(const BYTE* packed, unsigned width, unsigned height, unsigned& stride)
{
    if (!packed)
        return nullptr;
    const std::size_t rowBytes = std::size_t(width) * 3;
    const std::size_t padded = (rowBytes + 3) & ~std::size_t(3);
    JpegBuffer rows(new (std::nothrow) BYTE[std::max<std::size_t>(padded * height, 1)]());
    if (!rows)
        return nullptr;
    for (unsigned y = 0; y < height; ++y)
        std::memcpy(rows.get() + padded * y, packed + rowBytes * y, rowBytes);
    stride = static_cast<unsigned>(padded);
    return rows;
}

// Reverses the order of `rowCount` rows in place.
inline bool FlipRows(BYTE* buffer, unsigned rowLength, unsigned rowCount)
{
    if (!buffer)
        return false;
    for (unsigned i = 0; i < rowCount / 2; ++i)
        std::swap_ranges(buffer + std::size_t(rowLength) * i, buffer + std::size_t(rowLength) * (i + 1),
                         buffer + std::size_t(rowLength) * (rowCount - 1 - i));
    return true;
}

// Exchanges the first and third byte of every 3-byte pixel.
inline bool SwapRedBlue(BYTE* buffer, unsigned width, unsigned height)
{
    if (!buffer)
        return false;
    const std::size_t pixels = std::size_t(width) * height;
    for (std::size_t i = 0; i < pixels; ++i, buffer += 3)
        std::swap(buffer[0], buffer[2]);
    return true;
}

// Stores one row of width R G B pixels, or of width grey bytes, as row `rowIndex` of a
// packed buffer.
inline void CopyRgbRow(const BYTE* row, unsigned width, BYTE* output, unsigned rowIndex)
{
    std::memcpy(output + std::size_t(width) * rowIndex * 3, row, std::size_t(width) * 3);
}
inline void ExpandGreyRow(const BYTE* row, unsigned width, BYTE* output, unsigned rowIndex)
{
    BYTE* out = output + std::size_t(width) * rowIndex * 3;
    for (unsigned x = 0; x < width; ++x, out += 3)
        out[0] = out[1] = out[2] = row[x];
}

// Decodes a whole file into a packed R G B buffer; null on any failure, with width and
// height then 0.
inline JpegBuffer ReadJpegFile(const std::string& path, unsigned& width, unsigned& height)
{
    class Packed : public JpegRowTarget {
    public:
        bool Begin(unsigned w, unsigned h) override
        {
            width = w;
            height = h;
            rows.reset(new (std::nothrow) BYTE[std::max<std::size_t>(std::size_t(w) * h * 3, 1)]);
            return rows != nullptr;
        }
        BYTE* Row(unsigned y) override { return rows.get() + std::size_t(width) * 3 * y; }
        JpegBuffer rows;
        unsigned width = 0, height = 0;
    } target;
    width = height = 0;
    if (!DecodeJpegFile(path, target))
        return nullptr;
    SwapRedBlue(target.rows.get(), target.width, target.height);
    width = target.width;
    height = target.height;
    return std::move(target.rows);
}

// Writes a packed R G B buffer as a baseline JFIF file; 1 when the whole file was
// written, else 0.
inline int WriteJpegFile(const std::string& path, const BYTE* buffer, unsigned width, unsigned height,
                         int quality)
{
    if (!buffer)
        return 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    const std::size_t rowBytes = std::size_t(width) * 3;
    const bool ok = EncodeJpeg(file, width, height, quality, JpegOrder::Rgb,
                               [&](unsigned y) { return buffer + rowBytes * y; });
    return std::fclose(file) == 0 && ok ? 1 : 0;
}
