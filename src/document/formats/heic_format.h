// HEIC and other HEIF files (a phone's photos) through libheif, read only: the primary
// image, turned and cropped as the file says, with its alpha. A file of the generic
// HEIF brand opens here whatever its codec.
#pragma once

#include "document/formats/image_format.h"

class HeicFormat : public ReadOnlyFormat {
public:
    HeicFormat();
    bool Sniff(std::span<const BYTE> head) const override;
    bool Read(const std::string& path, CDIBSectionLiteEx& picture, PictureMetadata& metadata,
              SaveOptions& options, std::string& reason) const override;
};
