#include "document/formats/png_format.h"

#include <algorithm>
#include <iterator>

#include "document/png_adapter.h"

PngFormat::PngFormat() : ImageFormat("PNG", {"PNG"}, {"image/png"}, "PNG File (*.PNG)") {}

bool PngFormat::Sniff(std::span<const BYTE> head) const
{
    static constexpr BYTE kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return head.size() >= sizeof kSignature &&
           std::equal(std::begin(kSignature), std::end(kSignature), head.begin());
}

bool PngFormat::Read(const std::string& path, CDIBSectionLiteEx& picture, PictureMetadata& metadata,
                     SaveOptions& options, std::string& reason) const
{
    metadata.Clear();
    options = SaveOptions{};
    DecodedBitmap decoded;
    bool pictureFailed = false;
    if (!DecodePngFileInto(path, picture, decoded, &pictureFailed)) {
        picture.Reset();
        reason = pictureFailed ? "Load Error" : "Read Error";
        return false;
    }
    int orientation = 1;
    TakePngExif(decoded.exif, metadata, orientation);
    metadata.icc = std::move(decoded.icc);
    if (!picture.Orient(orientation)) {
        picture.Reset();
        metadata.Clear();
        reason = "Load Error";
        return false;
    }
    return true;
}

bool PngFormat::Write(const std::string& path, const CDIBSectionLite& picture,
                      const PictureMetadata& metadata, const SaveOptions&, WriteFailure& failure) const
{
    PngSource source;
    source.header = &picture.m_info.bmiHeader;
    source.colors = picture.m_info.bmiColors;
    source.colorCount = picture.m_nColorCount;
    source.bits = picture.m_pBits;
    source.alpha = picture.HasAlpha();
    source.icc = &metadata.icc;
    bool ok = !picture.IsEmpty() && WritePngFile(path, source, &failure.error);
    if (!ok)
        failure.words = "Write Error";
    return ok;
}
