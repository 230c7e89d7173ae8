// TIFF files through libtiff: the first page read at any depth libtiff's RGBA interface
// knows (grey, palette, RGB, RGBA; strips or tiles), pictures written LZW-compressed as
// RGB, or RGBA when they have transparency.
#pragma once

#include "document/formats/image_format.h"

class TiffFormat : public ImageFormat {
public:
    TiffFormat();
    bool Sniff(std::span<const BYTE> head) const override;
    bool KeepsTransparency() const override { return true; }
    bool Read(const std::string& path, CDIBSectionLiteEx& picture, PictureMetadata& metadata,
              SaveOptions& options, std::string& reason) const override;
    bool Write(const std::string& path, const CDIBSectionLite& picture, const PictureMetadata& metadata,
               const SaveOptions& options, WriteFailure& failure) const override;
};
