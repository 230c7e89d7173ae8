// GIF files through giflib: the first frame read, with its transparency; pictures
// written with one palette of at most 256 colours (document/indexed_picture.h) and a
// transparent entry for their fully transparent pixels.
#pragma once

#include "document/formats/image_format.h"

class GifFormat : public ImageFormat {
public:
    GifFormat();
    bool Sniff(std::span<const BYTE> head) const override;
    bool KeepsTransparency() const override { return true; }
    std::string LossText(const CDIBSectionLite& picture) const override;
    bool Read(const std::string& path, CDIBSectionLiteEx& picture, PictureMetadata& metadata,
              SaveOptions& options, std::string& reason) const override;
    bool Write(const std::string& path, const CDIBSectionLite& picture, const PictureMetadata& metadata,
               const SaveOptions& options, WriteFailure& failure) const override;
};
