// One picture file format: what it is called, the names and MIME types its files
// carry, how its content is recognised, and how it reads and writes the document's
// picture. Each format is a class of its own beside this one; the registry in
// document/image_formats.h lists them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/dib_section_lite_ex.h"
#include "document/picture_metadata.h"

// How a save writes a picture; each format reads the options it has.
struct SaveOptions {
    // The JPEG quality, 1 to 100; 0 for the program's own, 100.
    int quality = 0;
    // A palette PNG with transparent entries: its entries (rgbReserved the alpha) and
    // bit depth, so a save can write it paletted again while its colours still fit.
    std::vector<RGBQUAD> palette;
    int paletteDepth = 0;
};

// Why a write failed: the format's own words, or else the system's error number.
struct WriteFailure {
    std::string words;
    int error = 0;
};

class ImageFormat {
public:
    ImageFormat(std::string_view name, std::vector<std::string_view> extensions,
                std::vector<std::string_view> mimeTypes, std::string_view filterText);
    virtual ~ImageFormat() = default;
    ImageFormat(const ImageFormat&) = delete;
    ImageFormat& operator=(const ImageFormat&) = delete;

    // The type's name in messages: "JPEG".
    std::string_view Name() const { return m_name; }
    // Without the dot, in capitals; the first is the one the format's files are given.
    std::span<const std::string_view> Extensions() const { return m_extensions; }
    std::span<const std::string_view> MimeTypes() const { return m_mimeTypes; }
    // The file dialogs' shown text for the type.
    std::string_view FilterText() const { return m_filterText; }
    std::string_view DefaultExtension() const { return m_extensions.front(); }
    // "*.JPG", or "*.JPG;*.JPEG" when it takes several.
    std::string FilterPattern() const;
    // Whether the format takes the extension, ignoring the case of ASCII letters.
    bool Takes(std::string_view extension) const;

    // Whether the format's files hold alpha; a picture with transparent pixels is
    // written to the others over white.
    virtual bool KeepsTransparency() const { return false; }
    // What writing the picture in this format would lose beyond transparency, as the
    // question asked before a save; empty when nothing is lost.
    virtual std::string LossText(const CDIBSectionLite& picture) const
    {
        (void)picture;
        return {};
    }

    // Whether the first bytes of a file (as many as there are, up to kSniffBytes) are
    // this format's signature.
    static constexpr std::size_t kSniffBytes = 16;
    virtual bool Sniff(std::span<const BYTE> head) const = 0;
    // Reads the file into `picture`, `metadata` and the options a save of it should
    // keep. On failure `picture` is left empty and `reason` says why ("Read Error").
    virtual bool Read(const std::string& path, CDIBSectionLiteEx& picture, PictureMetadata& metadata,
                      SaveOptions& options, std::string& reason) const = 0;
    // Whether the program writes this format; one it only reads is refused by Save as an
    // unknown one is.
    virtual bool CanWrite() const { return true; }
    // Writes the picture, replacing any file of that name only when it is complete.
    virtual bool Write(const std::string& path, const CDIBSectionLite& picture,
                       const PictureMetadata& metadata, const SaveOptions& options,
                       WriteFailure& failure) const = 0;

private:
    std::string_view m_name;
    std::vector<std::string_view> m_extensions;
    std::vector<std::string_view> m_mimeTypes;
    std::string_view m_filterText;
};

// A format the program reads and never writes: Save refuses it as it refuses an
// unknown one.
class ReadOnlyFormat : public ImageFormat {
public:
    using ImageFormat::ImageFormat;
    bool CanWrite() const override { return false; }
    bool Write(const std::string& path, const CDIBSectionLite& picture, const PictureMetadata& metadata,
               const SaveOptions& options, WriteFailure& failure) const override;
};
