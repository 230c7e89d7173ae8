// PNG files over libpng. Decoding gives a bitmap in the canvas's own form (depth 1, 4,
// 8 or 24, full colour table, bottom-up padded rows), or 32 bits with alpha for a file
// with an alpha channel or tRNS; encoding writes only IHDR, PLTE, IDAT and IEND.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "canvas/dib_section_lite.h"

// What a PNG file decodes to: header, colour table and the rows, bottom row first,
// with the bytes of its eXIf chunk and the profile of its iCCP chunk when it has them.
struct DecodedBitmap {
    DIBINFO info;
    // 32 bits whose fourth byte is transparency, 255 - alpha (see CDIBSectionLite::m_bAlpha).
    bool alpha = false;
    // For a palette file with tRNS: its entries, rgbReserved the alpha, and bit depth.
    std::vector<RGBQUAD> palette;
    int paletteDepth = 0;
    std::vector<BYTE> rows;
    std::vector<BYTE> exif;
    std::vector<BYTE> icc;
};

// False, with `bitmap` left empty, when the stream is not a complete, valid PNG image.
// libpng's last message is kept in `message` when one is given; `overCap` tells whether
// it was the memory cap that refused the picture.
bool DecodePng(std::FILE* file, DecodedBitmap& bitmap, std::string* message = nullptr,
               bool* overCap = nullptr);
bool DecodePngFile(const std::string& path, DecodedBitmap& bitmap, std::string* message = nullptr);
// The same, with the rows decoded straight into `picture`, made from the file's header
// and colour table: an open holds one copy of the pixels. `details` gets everything
// but the rows. On failure `picture` is left empty and `pictureFailed` tells whether
// it was the picture that could not be made.
bool DecodePngFileInto(const std::string& path, CDIBSectionLite& picture, DecodedBitmap& details,
                       bool* pictureFailed = nullptr, std::string* message = nullptr);

// A bitmap to encode: header, its `colorCount` table entries (or masks) and stored rows.
struct PngSource {
    const BITMAPINFOHEADER* header = nullptr;
    const RGBQUAD* colors = nullptr;
    int colorCount = 0;
    const BYTE* bits = nullptr;
    // 32 bits whose fourth byte is transparency: written as 8-bit RGBA.
    bool alpha = false;
    // At palette depths, the alpha of the first entries (a tRNS chunk); null for none.
    const BYTE* entryAlpha = nullptr;
    int entryAlphaCount = 0;
    // Written as iCCP when libpng accepts it for the file's colour type; else left out.
    const std::vector<BYTE>* icc = nullptr;
};

// Palette depths become colour type 3 at 1, 4 or 8 bits (2 bits widened to 4), with a
// full palette whose missing entries are black; alpha becomes 8-bit RGBA; every other
// depth becomes 8-bit RGB.
// Nothing but the colour profile is written beside the pixels.
// `written`, when given, is called as each piece of the image data reaches `file`.
bool EncodePng(std::FILE* file, const PngSource& source, std::string* message = nullptr,
               const std::function<void()>& written = {});
// Encodes into a temporary file that replaces `path` only when it is complete.
// On failure `error`, when given, gets the system's reason (0 when it gave none).
bool WritePngFile(const std::string& path, const PngSource& source, int* error = nullptr);
