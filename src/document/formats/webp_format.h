// WebP files through libwebp: lossless and lossy files read, with their transparency;
// pictures written lossless, keeping transparency.
#pragma once

#include "document/formats/image_format.h"

class WebpFormat : public ImageFormat {
public:
    WebpFormat();
    bool Sniff(std::span<const BYTE> head) const override;
    bool KeepsTransparency() const override { return true; }
    bool Read(const std::string& path, CDIBSectionLiteEx& picture, PictureMetadata& metadata,
              SaveOptions& options, std::string& reason) const override;
    bool Write(const std::string& path, const CDIBSectionLite& picture, const PictureMetadata& metadata,
               const SaveOptions& options, WriteFailure& failure) const override;
};
