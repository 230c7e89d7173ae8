// JPEG files over libjpeg's version-6 interface. The library side works on packed
// top-down R G B rows; the picture holds padded bottom-up B G R rows; the helpers here
// convert between the two. The streaming forms let the document decode straight into
// its picture and encode straight from it.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "document/jpeg_quality.h"
#include "platform/gdi/win_types.h"

using JpegBuffer = std::unique_ptr<BYTE[]>;

// Copies `height` rows of width * 3 bytes out of rows `sourceStride` apart.
JpegBuffer PackRows(const BYTE* source, unsigned width, unsigned sourceStride, unsigned height);
// Copies packed rows into rows padded to 4 bytes; the padding is left zero.
JpegBuffer PadRows(const BYTE* packed, unsigned width, unsigned height, unsigned& stride);
// Reverses the order of `rowCount` rows in place.
bool FlipRows(BYTE* buffer, unsigned rowLength, unsigned rowCount);
// Exchanges the first and third byte of every 3-byte pixel.
bool SwapRedBlue(BYTE* buffer, unsigned width, unsigned height);
// Stores one decoded row as row `rowIndex` of a packed buffer.
void CopyRgbRow(const BYTE* row, unsigned width, BYTE* output, unsigned rowIndex);
void ExpandGreyRow(const BYTE* row, unsigned width, BYTE* output, unsigned rowIndex);

// Decodes a whole file into a packed R G B buffer; null on any failure, with width and
// height then 0.
JpegBuffer ReadJpegFile(const std::string& path, unsigned& width, unsigned& height);
// Writes a packed R G B buffer as a baseline JFIF file; 1 when the whole file was
// written, else 0 with any existing file left as it was.
int WriteJpegFile(const std::string& path, const BYTE* buffer, unsigned width, unsigned height, int quality);

// Where the streaming decoder puts its rows, in B G R order.
class JpegRowTarget {
public:
    virtual ~JpegRowTarget() = default;
    // The image size is known; false refuses it.
    virtual bool Begin(unsigned width, unsigned height) = 0;
    // Room for image row y (0 at the top): width * 3 bytes.
    virtual BYTE* Row(unsigned y) = 0;
    // The file's quantisation tables, in the order of their slots, before Begin.
    virtual void Tables(std::span<const JpegQuantTable>) {}
};

// Decodes a JPEG stream into `target`. Grey files are expanded and CMYK or YCCK files
// converted to colour. False for anything that is not a complete JPEG image.
bool DecodeJpeg(std::FILE* file, JpegRowTarget& target);
bool DecodeJpegFile(const std::string& path, JpegRowTarget& target);

// Byte order of the 3-byte pixels an encoder is given.
enum class JpegOrder { Rgb, Bgr };

// A segment written as it is: marker code (0xE1 APP1 ...) and payload of at most 65533 bytes.
struct JpegMarker {
    int code = 0;
    std::vector<BYTE> payload;
};

// Encodes `height` rows of width pixels, taken from `row(y)` (y from the top), with the
// library's defaults at the given quality, forced baseline; `markers` follow the JFIF
// header.
using JpegRowSource = std::function<const BYTE*(unsigned y)>;
bool EncodeJpeg(std::FILE* file, unsigned width, unsigned height, int quality, JpegOrder order,
                const JpegRowSource& row, const std::vector<JpegMarker>& markers = {});
