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
    // A quick look at a picture too big for a `shownWidth` x `shownHeight` window: the
    // largest reduced decode that still fills the window at fit, turned as the file
    // says, and the picture's own turned size. False when the picture fits the window
    // (or cannot be read this way): it is opened in full then.
    bool ReadPreview(const std::string& path, int shownWidth, int shownHeight, CDIBSectionLiteEx& preview,
                     int& width, int& height) const;
};
