// Plain libpng decoding for the PNG tests: every file expanded to R G B A at its own
// sample depth, with no background, no stripping and no channel order change, plus
// the chunks that decide what the picture receives.
#pragma once

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include <png.h>

struct ReferencePng {
    bool ok = false;
    unsigned width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    bool hasTrns = false, hasBkgd = false;
    png_color_16 bkgd{};
    std::vector<png_color> palette;
    // Samples at the file's depth (8 or 16 bits after expansion), R G B A per pixel.
    std::vector<unsigned> rgba;

    const unsigned* At(unsigned x, unsigned y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }
};

inline ReferencePng ReadReferencePng(const std::string& path)
{
    ReferencePng ref;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return ref;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> image;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return ReferencePng{};
    }
    png_init_io(png, file);
    png_read_info(png, info);
    ref.width = png_get_image_width(png, info);
    ref.height = png_get_image_height(png, info);
    ref.bitDepth = png_get_bit_depth(png, info);
    ref.colorType = png_get_color_type(png, info);
    ref.hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_color_16p bkgd = nullptr;
    if (png_get_bKGD(png, info, &bkgd)) {
        ref.hasBkgd = true;
        ref.bkgd = *bkgd;
    }
    png_colorp palette = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &palette, &count))
        ref.palette.assign(palette, palette + count);
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    if (!(ref.colorType & PNG_COLOR_MASK_ALPHA) && !ref.hasTrns)
        png_set_add_alpha(png, ref.bitDepth == 16 ? 0xFFFF : 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    image.resize(rowBytes * ref.height);
    for (unsigned y = 0; y < ref.height; ++y)
        rows.push_back(image.data() + rowBytes * y);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);

    const bool wide = ref.bitDepth == 16;
    ref.rgba.resize(std::size_t(ref.width) * ref.height * 4);
    for (unsigned y = 0; y < ref.height; ++y)
        for (std::size_t i = 0; i < std::size_t(ref.width) * 4; ++i)
            ref.rgba[y * std::size_t(ref.width) * 4 + i] =
                wide ? unsigned(rows[y][2 * i]) << 8 | rows[y][2 * i + 1] : rows[y][i];
    ref.ok = true;
    return ref;
}
