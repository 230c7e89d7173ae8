// Helpers shared by the JPEG tests: the reference PPM, a plain buffer target for the
// streaming decoder, and a look at the markers of a written file.
#pragma once

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "support/jpeg_files.h"

struct RgbImage {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<BYTE> pixels; // R G B, top row first
};

// A binary PPM (P6, maxval 255).
inline RgbImage ReadPpm(const std::string& path)
{
    RgbImage image;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    unsigned maxval = 0;
    in >> magic >> image.width >> image.height >> maxval;
    in.get();
    if (magic != "P6" || maxval != 255)
        return {};
    image.pixels.resize(std::size_t(image.width) * image.height * 3);
    in.read(reinterpret_cast<char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size()));
    return image;
}

// Collects the streaming decoder's B G R rows, top row first.
class BufferTarget : public JpegRowTarget {
public:
    bool Begin(unsigned width, unsigned height) override
    {
        m_width = width;
        m_height = height;
        m_pixels.assign(std::size_t(width) * height * 3, 0);
        return true;
    }
    BYTE* Row(unsigned y) override { return m_pixels.data() + std::size_t(m_width) * 3 * y; }

    // As R G B, to compare with the library-order buffer.
    std::vector<BYTE> Rgb() const
    {
        std::vector<BYTE> rgb = m_pixels;
        SwapRedBlue(rgb.data(), m_width, m_height);
        return rgb;
    }

    unsigned m_width = 0;
    unsigned m_height = 0;
    std::vector<BYTE> m_pixels;
};

// The segments of a JPEG file up to its first scan, by marker code (0xD8 SOI, 0xE0
// APP0, 0xDB DQT, 0xC0 SOF0 ...); each holds the payloads in file order.
inline std::map<int, std::vector<std::vector<BYTE>>> JpegSegments(const std::vector<BYTE>& file)
{
    std::map<int, std::vector<std::vector<BYTE>>> segments;
    if (file.size() < 2 || file[0] != 0xFF || file[1] != 0xD8)
        return segments;
    segments[0xD8].push_back({});
    std::size_t at = 2;
    while (at + 4 <= file.size() && file[at] == 0xFF) {
        int marker = file[at + 1];
        std::size_t length = std::size_t(file[at + 2]) << 8 | file[at + 3];
        if (length < 2 || at + 2 + length > file.size())
            break;
        segments[marker].emplace_back(file.begin() + at + 4, file.begin() + at + 2 + length);
        if (marker == 0xDA)
            break;
        at += 2 + length;
    }
    return segments;
}

// Encodes a four-component file with libjpeg itself, with the Adobe marker and the
// inverted samples Adobe's writers use.
inline bool WriteAdobeCmyk(const std::string& path, const std::vector<BYTE>& cmyk, unsigned width,
                           unsigned height, J_COLOR_SPACE fileSpace)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, fileSpace);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < height) {
        JSAMPROW row = const_cast<JSAMPROW>(cmyk.data() + std::size_t(width) * 4 * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}
