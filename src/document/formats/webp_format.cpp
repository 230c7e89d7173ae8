/*
 * Reads still WebP files and writes pictures as lossless WebP. Read loads the whole file, learns
 * size and alpha from its header, and decodes straight into a new picture, whose rows are then
 * reversed and whose alpha is inverted in place. Write packs the picture into a top-down buffer,
 * encodes that in memory, and only then opens the output. In both directions the colour order is
 * already the library's, so only row order, depth and alpha need converting.
 */
#include "document/formats/webp_format.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include <webp/decode.h>
#include <webp/encode.h>

#include "document/bgr_row.h"
#include "document/formats/whole_file.h"
#include "platform/framework/atomic_file.h"
#include "platform/framework/translation.h"

namespace {

// Stored rows run bottom-up; the library's run top-down.
void ReverseRows(CDIBSectionLite& picture)
{
    const std::size_t stride = picture.Stride();
    std::vector<BYTE> swap(stride);
    // Swaps rows from the outside in through one spare row. With five rows, 0 and 4 then 1 and 3
    // change places, and the middle one stays.
    for (int top = 0, bottom = picture.Height() - 1; top < bottom; ++top, --bottom) {
        BYTE* a = picture.m_pBits + stride * std::size_t(top);
        BYTE* b = picture.m_pBits + stride * std::size_t(bottom);
        std::memcpy(swap.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, swap.data(), stride);
    }
}

// The encoder allocates the output itself, so it must be released with WebPFree, on each way out
// of Write.
struct WebpMemory {
    uint8_t* bytes = nullptr;
    ~WebpMemory() { WebPFree(bytes); }
};

} // namespace

WebpFormat::WebpFormat() : ImageFormat("WebP", {"WEBP"}, {"image/webp"}, TrLater("WebP File (*.WEBP)")) {}

bool WebpFormat::Sniff(std::span<const BYTE> head) const
{
    // Bytes 4 to 7 hold the RIFF length, which differs from file to file and is skipped.
    return head.size() >= 12 && std::memcmp(head.data(), "RIFF", 4) == 0 &&
           std::memcmp(head.data() + 8, "WEBP", 4) == 0;
}

bool WebpFormat::Read(const std::string& path, CDIBSectionLiteEx& picture, PictureMetadata& metadata,
                      SaveOptions& options, std::string& reason) const
{
    metadata.Clear();
    options = SaveOptions{};
    picture.Reset();
    // Holds for each early return except the failed allocation below, which reports a load error.
    reason = Tr("Read Error");
    std::vector<BYTE> bytes;
    WebPBitstreamFeatures features;
    // Animated files are refused here, because the simple decoding calls below handle a single
    // still image.
    if (!ReadWholeFile(path, bytes) ||
        WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK || features.width <= 0 ||
        features.height <= 0 || features.has_animation)
        return false;
    // The size is known before anything is decoded; a picture over the cap is refused.
    const int bitCount = features.has_alpha ? 32 : 24;
    BITMAPINFOHEADER header = PlainBitmapHeader(features.width, features.height, static_cast<WORD>(bitCount));
    CDIBSectionLiteEx decoded;
    if (!decoded.CreateFromInfo(&header, nullptr, nullptr)) {
        reason = Tr("Load Error");
        return false;
    }
    const std::size_t stride = decoded.Stride(), size = decoded.RowBytes();
    // The library writes into the picture's own memory using the picture's stride, so row padding
    // is respected and no second pixel buffer is needed here.
    const bool ok = features.has_alpha ? WebPDecodeBGRAInto(bytes.data(), bytes.size(), decoded.m_pBits, size,
                                                            static_cast<int>(stride)) != nullptr
                                       : WebPDecodeBGRInto(bytes.data(), bytes.size(), decoded.m_pBits, size,
                                                           static_cast<int>(stride)) != nullptr;
    if (!ok)
        return false;
    // Until this call the picture is upside down, since the library put the top row where the
    // bottom one is stored.
    ReverseRows(decoded);
    if (features.has_alpha) {
        // The picture keeps 255 - alpha.
        for (std::size_t i = 3; i < size; i += 4)
            decoded.m_pBits[i] = static_cast<BYTE>(255 - decoded.m_pBits[i]);
        decoded.m_bAlpha = true;
    }
    picture.Swap(decoded);
    reason.clear();
    return true;
}

bool WebpFormat::Write(const std::string& path, const CDIBSectionLite& picture, const PictureMetadata&,
                       const SaveOptions&, WriteFailure& failure) const
{
    failure.words = Tr("Write Error");
    // The format stores each side in 14 bits, so 16383 is the largest it can hold. The test also
    // keeps the packed stride, at most 65532 bytes, well within an int.
    if (picture.IsEmpty() || picture.Width() > WEBP_MAX_DIMENSION || picture.Height() > WEBP_MAX_DIMENSION)
        return false;
    const int width = picture.Width(), height = picture.Height();
    const bool alpha = picture.HasAlpha();
    const std::size_t packedStride = std::size_t(width) * (alpha ? 4 : 3);
    std::vector<BYTE> packed;
    try {
        // The whole picture is held a second time here; running out of memory becomes a write
        // error instead of an exception.
        packed.resize(packedStride * std::size_t(height));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Top-down rows, B G R (A) as the library takes them; every depth through its colours.
    BgrRowConverter converter(picture.m_info.bmiHeader, picture.m_info.bmiColors, picture.m_nColorCount);
    // Packed rows have no padding, unlike stored ones, so input and output advance by different
    // strides.
    for (int y = 0; y < height; ++y) {
        const BYTE* row = picture.m_pBits + picture.Stride() * std::size_t(height - 1 - y);
        BYTE* out = packed.data() + packedStride * std::size_t(y);
        if (!alpha) {
            converter.Convert(row, out);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            std::memcpy(out + 4 * x, row + 4 * x, 3);
            out[4 * x + 3] = static_cast<BYTE>(255 - row[4 * x + 3]);
        }
    }
    WebpMemory encoded;
    const std::size_t length = alpha ? WebPEncodeLosslessBGRA(packed.data(), width, height,
                                                              static_cast<int>(packedStride), &encoded.bytes)
                                     : WebPEncodeLosslessBGR(packed.data(), width, height,
                                                             static_cast<int>(packedStride), &encoded.bytes);
    // The encoder returns 0 on failure. The output has not been opened yet, so a file already at
    // the path is left alone.
    if (length == 0)
        return false;
    AtomicFile file;
    if (!file.Open(path)) {
        failure.error = file.Error();
        return false;
    }
    file.Write(encoded.bytes, length);
    if (!file.Commit()) {
        failure.error = file.Error();
        return false;
    }
    failure.words.clear();
    return true;
}
