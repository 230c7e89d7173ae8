// daubery-icons OUTDIR SIZE...: writes the program's icon as
// OUTDIR/SIZExSIZE/apps/org.daubery.Daubery.png for every size, for the hicolor theme.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <png.h>
#include <string>
#include <vector>

#include "app/resources/app_icon.h"

namespace {
// Encodes one square picture with libpng and returns true only when both the encoding and the
// closing of the file worked. main makes the folder first, calls this once for each size and stops
// at the first false.
bool WritePng(const std::string& path, int size, const std::vector<std::uint32_t>& argb)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    // libpng reports an error by jumping back to this point with a nonzero value. The else branch
    // therefore serves a failed set-up and an error in mid-picture alike, and both reach the
    // clean-up below.
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, f);
        png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(std::size_t(size) * 4);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                std::uint32_t p = argb[std::size_t(y) * size + x];
                // A pixel holds alpha in its top byte, then red, green and blue, while the file
                // wants red first and alpha last: 0x80FF4020 is stored as FF 40 20 80.
                row[4 * x] = png_byte(p >> 16);
                row[4 * x + 1] = png_byte(p >> 8);
                row[4 * x + 2] = png_byte(p);
                row[4 * x + 3] = png_byte(p >> 24);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    png_destroy_write_struct(&png, &info);
    // The close stands first so that it runs even when ok is already false. It also flushes, so a
    // full disk can show up here.
    return std::fclose(f) == 0 && ok;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: daubery-icons OUTDIR SIZE...\n";
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        int size = std::stoi(argv[i]);
        std::string dir = std::string(argv[1]) + "/" + argv[i] + "x" + argv[i] + "/apps";
        std::filesystem::create_directories(dir);
        if (!WritePng(dir + "/org.daubery.Daubery.png", size, AppIconPixels(size))) {
            std::cerr << "cannot write the " << size << " pixel icon in " << dir << "\n";
            return 1;
        }
    }
    return 0;
}
