// What a photo carries beside its pixels and keeps through editing: its EXIF block
// (already upright: orientation 1, no thumbnail), its ICC colour profile and its XMP
// packet. New pictures and pictures from BMP files carry nothing.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "document/jpeg_adapter.h"

struct PictureMetadata {
    std::vector<BYTE> exif; // TIFF data, as in a PNG eXIf chunk
    std::vector<BYTE> icc;  // the whole profile
    std::vector<BYTE> xmp;  // the packet

    bool Empty() const { return exif.empty() && icc.empty() && xmp.empty(); }
    void Clear() { *this = PictureMetadata{}; }
};

// The metadata of a JPEG stream and the orientation its EXIF block gives (1 to 8).
struct JpegMetadata {
    PictureMetadata metadata;
    int orientation = 1;
};

// Scans the segments before the first scan. Damaged or missing parts give nothing:
// an EXIF block whose first directory does not fit, an ICC profile with a chunk
// missing or repeated.
JpegMetadata ReadJpegMetadata(std::FILE* file);
JpegMetadata ReadJpegMetadataFile(const std::string& path);

// The EXIF block of a PNG eXIf chunk: its orientation, and the upright block.
void TakePngExif(const std::vector<BYTE>& exif, PictureMetadata& metadata, int& orientation);

// The segments that carry `metadata` in a JPEG file, in the order they go after the
// JFIF header: APP1 EXIF, APP1 XMP, then the APP2 chunks of the ICC profile. A part
// too large for its segments is left out.
std::vector<JpegMarker> JpegMetadataMarkers(const PictureMetadata& metadata);

// An XMP packet whose tiff:Orientation property says 1, every other byte the same.
std::vector<BYTE> UprightXmp(std::vector<BYTE> packet);
