/*
 * Recognises AVIF files by their brand and hands the read to the HEIF adapter; the save options
 * are reset first, so nothing from an earlier picture stays in them.
 */
#include "document/formats/avif_format.h"

#include "document/heif_adapter.h"
#include "platform/framework/translation.h"

AvifFormat::AvifFormat() : ReadOnlyFormat("AVIF", {"AVIF"}, {"image/avif"}, TrLater("AVIF File (*.AVIF)")) {}

bool AvifFormat::Sniff(std::span<const BYTE> head) const
{
    return HasHeifBrand(head, {"avif", "avis"});
}

bool AvifFormat::Read(const std::string& path, CDIBSectionLiteEx& picture, PictureMetadata& metadata,
                      SaveOptions& options, std::string& reason) const
{
    options = SaveOptions{};
    return ReadHeif(path, picture, metadata, reason);
}
