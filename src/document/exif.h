// EXIF blocks: the TIFF-structured data a camera stores beside its pixels (the part of
// a JPEG APP1 segment after "Exif\0\0", or a PNG eXIf chunk). The reader finds the
// orientation tag of the first image directory and prepares the block for a picture
// whose pixels are already upright. Every offset is checked against the block's size;
// a block whose header or first directory does not fit is not usable at all.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/gdi/win_types.h"

struct ExifReading {
    // 1 to 8 as the tag gives it; 1 when the tag is missing, damaged or out of range.
    int orientation = 1;
    // The block with its orientation set to 1 and the thumbnail directory and image
    // dropped, every other byte where it was; empty when the block is not usable.
    std::vector<BYTE> upright;
};

ExifReading ReadExif(const BYTE* data, std::size_t size);

// Sets PixelXDimension and PixelYDimension of the block's Exif directory, where it has
// them, to the size of the picture the block goes out with: after Stretch or
// Attributes the camera's figures are no longer true. A SHORT field keeps its old value
// when the size does not fit it; nothing else changes.
void SetExifPixelSize(std::vector<BYTE>& block, int width, int height);
