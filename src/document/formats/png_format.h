// PNG files through libpng, with their colour profile and EXIF block.
#pragma once

#include "document/formats/image_format.h"

// Keeps no state between calls: what a later save needs from the opened file, its palette and
// depth, travels through SaveOptions, and the profile travels through PictureMetadata.
class PngFormat : public ImageFormat {
public:
    PngFormat();
    bool KeepsTransparency() const override { return true; }
    bool Sniff(std::span<const BYTE> head) const override;
    bool Read(const std::string& path, CDIBSectionLiteEx& picture, PictureMetadata& metadata,
              SaveOptions& options, std::string& reason) const override;
    bool Write(const std::string& path, const CDIBSectionLite& picture, const PictureMetadata& metadata,
               const SaveOptions& options, WriteFailure& failure) const override;
};
