/*
 * Recognises BMP files and leaves the pixel work to the picture's own LoadBmp and SaveBmp, turning
 * their results into the format interface's reasons and failures.
 */
#include "document/formats/bmp_format.h"
#include "platform/framework/translation.h"

#include <cerrno>

BmpFormat::BmpFormat()
    : ImageFormat("BMP", {"BMP"}, {"image/bmp", "image/x-bmp"}, TrLater("BMP File (*.BMP)"))
{
}

bool BmpFormat::Sniff(std::span<const BYTE> head) const
{
    return head.size() >= 2 && head[0] == 'B' && head[1] == 'M';
}

bool BmpFormat::Read(const std::string& path, CDIBSectionLiteEx& picture, PictureMetadata& metadata,
                     SaveOptions& options, std::string& reason) const
{
    // A bitmap carries no photo metadata and asks nothing of a later save.
    metadata.Clear();
    options = SaveOptions{};
    if (picture.LoadBmp(path))
        return true;
    // The interface promises an empty picture on failure, however far the load got.
    picture.Reset();
    reason = Tr("Read Error");
    return false;
}

bool BmpFormat::Write(const std::string& path, const CDIBSectionLite& picture, const PictureMetadata&,
                      const SaveOptions&, WriteFailure& failure) const
{
    if (picture.SaveBmp(path))
        return true;
    // Taken straight after the failed save, before another call can change errno.
    failure.error = errno;
    return false;
}
