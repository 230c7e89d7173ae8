/*
 * Converts the surface row by row into 8-bit RGB and streams it to the file through libpng,
 * holding one row in memory at a time.
 */
#include "script/png_screenshot.h"

#include <csetjmp>
#include <cstdio>
#include <png.h>
#include <vector>

bool WriteSurfacePng(HBITMAP surface, const std::string& path)
{
    if (!surface || surface->BitCount() != 32)
        return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A libpng error in a later call jumps back to this test, so the branch serves failed writes
    // as well as failed creation.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    int w = surface->Width(), h = surface->Height();
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(w) * 3);
    for (int y = 0; y < h; ++y) {
        const BYTE* src = surface->Row(y);
        for (int x = 0; x < w; ++x) {
            // Pixels are stored blue, green, red, unused; PNG wants red first, and the fourth byte
            // is dropped.
            row[3 * x] = src[4 * x + 2];
            row[3 * x + 1] = src[4 * x + 1];
            row[3 * x + 2] = src[4 * x];
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the last buffered bytes, so a full disk may show only here.
    return std::fclose(f) == 0;
}
