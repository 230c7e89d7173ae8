// Windows icon and cursor files, read only: the largest image of the file, a bitmap
// with its mask or a PNG, with its transparency.
#pragma once

#include "document/formats/image_format.h"

class IcoFormat : public ReadOnlyFormat {
public:
    IcoFormat();
    bool Sniff(std::span<const BYTE> head) const override;
    bool Read(const std::string& path, CDIBSectionLiteEx& picture, PictureMetadata& metadata,
              SaveOptions& options, std::string& reason) const override;
};
