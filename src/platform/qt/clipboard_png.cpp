#include "platform/qt/clipboard_png.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <vector>

#include "platform/framework/alpha_dib_header.h"

namespace {

std::uint32_t U32(const BYTE* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

void Append(png_structp png, png_bytep data, png_size_t size)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), qsizetype(size));
}

void Flush(png_structp) {}

} // namespace

QByteArray PngFromPackedDibRows(const BYTE* block, std::size_t size, const std::atomic<bool>* stop)
{
    if (size < 40)
        return {};
    const bool alpha = IsAlphaDibHeader(block, size);
    const std::uint32_t headerSize = U32(block);
    const auto width = static_cast<std::int32_t>(U32(block + 4));
    const auto height = static_cast<std::int32_t>(U32(block + 8));
    const unsigned bits = U32(block + 12) >> 16;
    const std::uint32_t compression = U32(block + 16);
    if (!alpha && (headerSize != 40 || bits != 24 || compression != BI_RGB))
        return {};
    if (width <= 0 || height == 0 || headerSize > size)
        return {};
    const std::size_t rows = std::size_t(height < 0 ? -std::int64_t(height) : height);
    const std::size_t stride = alpha ? std::size_t(width) * 4 : (std::size_t(width) * 24 + 31) / 32 * 4;
    if ((size - headerSize) / stride < rows)
        return {};
    const BYTE* pixels = block + headerSize;

    QByteArray file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    std::vector<BYTE> row(std::size_t(width) * (alpha ? 4 : 3));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &file, Append, Flush);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(rows), 8,
                 alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (std::size_t y = 0; y < rows; ++y) {
        if (stop && stop->load(std::memory_order_relaxed)) {
            png_destroy_write_struct(&png, &info);
            return {};
        }
        // Bottom-up unless the height says otherwise; BGR(A) to RGB(A).
        const BYTE* in = pixels + stride * (height < 0 ? y : rows - 1 - y);
        const int step = alpha ? 4 : 3;
        for (std::int32_t x = 0; x < width; ++x, in += step) {
            BYTE* out = row.data() + std::size_t(x) * step;
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            if (alpha)
                out[3] = in[3];
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return file;
}
