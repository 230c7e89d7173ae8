// AVIF files through libheif, read only: the primary image, turned and cropped as the
// file says, with its alpha.
#pragma once

#include "document/formats/image_format.h"

class AvifFormat : public ReadOnlyFormat {
public:
    AvifFormat();
    bool Sniff(std::span<const BYTE> head) const override;
    bool Read(const std::string& path, CDIBSectionLiteEx& picture, PictureMetadata& metadata,
              SaveOptions& options, std::string& reason) const override;
};
