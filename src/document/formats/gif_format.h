// GIF files through giflib, read only here: the first frame, with its transparency.
#pragma once

#include "document/formats/image_format.h"

class GifFormat : public ReadOnlyFormat {
public:
    GifFormat();
    bool Sniff(std::span<const BYTE> head) const override;
    bool Read(const std::string& path, CDIBSectionLiteEx& picture, PictureMetadata& metadata,
              SaveOptions& options, std::string& reason) const override;
};
