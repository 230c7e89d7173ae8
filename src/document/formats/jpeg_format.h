// JPEG files through libjpeg-turbo, with their photo metadata.
#pragma once

#include "document/formats/image_format.h"

class JpegFormat : public ImageFormat {
public:
    JpegFormat();
    bool Sniff(std::span<const BYTE> head) const override;
    bool Read(const std::string& path, CDIBSectionLiteEx& picture, PictureMetadata& metadata,
              SaveOptions& options, std::string& reason) const override;
    bool Write(const std::string& path, const CDIBSectionLite& picture, const PictureMetadata& metadata,
               const SaveOptions& options, WriteFailure& failure) const override;
};
