// JPEG files over libjpeg's version-6 interface, streamed: the document decodes straight
// into its picture's rows and encodes straight from them.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "document/jpeg_quality.h"
#include "platform/gdi/win_types.h"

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
    // The reduction to decode a `width` x `height` picture at, once its size is known;
    // `asked` is the caller's. 0 (or another value than 1, 2, 4, 8) refuses the picture.
    virtual unsigned Reduction(unsigned width, unsigned height, unsigned asked) { return asked; }
};

// Decodes a JPEG stream into `target`. Grey files are expanded and CMYK or YCCK files
// converted to colour. False for anything that is not a complete JPEG image.
bool DecodeJpeg(std::FILE* file, JpegRowTarget& target);
// `reduction` 2, 4 or 8 decodes at that fraction of the size (each side rounded up),
// for a quick look at a big picture; other values than these and 1 are refused.
bool DecodeJpegFile(const std::string& path, JpegRowTarget& target, unsigned reduction = 1);

// The largest reduction (8, 4, 2, else 1) whose picture still holds `shownWidth` x
// `shownHeight` pixels: the picture as a window shows it at fit, with nothing lost.
unsigned JpegReductionFor(unsigned width, unsigned height, unsigned shownWidth, unsigned shownHeight);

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
