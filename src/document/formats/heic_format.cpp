/*
 * Recognises HEIF files by their brands, the generic mif1 and msf1 among them, and passes the read
 * to the HEIF adapter with the save options reset, so that nothing from an earlier picture stays
 * in them.
 */
#include "document/formats/heic_format.h"

#include "document/heif_adapter.h"
#include "platform/framework/translation.h"

HeicFormat::HeicFormat()
    : ReadOnlyFormat("HEIC", {"HEIC", "HEIF", "HIF"}, {"image/heic", "image/heif"},
                     TrLater("HEIC File (*.HEIC)"))
{
}

bool HeicFormat::Sniff(std::span<const BYTE> head) const
{
    return HasHeifBrand(head,
                        {"heic", "heix", "hevc", "hevx", "heim", "heis", "hevm", "hevs", "mif1", "msf1"});
}

bool HeicFormat::Read(const std::string& path, CDIBSectionLiteEx& picture, PictureMetadata& metadata,
                      SaveOptions& options, std::string& reason) const
{
    options = SaveOptions{};
    return ReadHeif(path, picture, metadata, reason);
}
