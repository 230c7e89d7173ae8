/*
 * Recognises HEIF-family files by their brand and decodes the primary image into a picture.
 * ReadHeif loads the file into memory, has libheif parse it, checks the size against the memory
 * cap, and only then decodes to interleaved 8-bit RGB or RGBA. The rows are copied bottom-up in B
 * G R order into a separate picture, which replaces the caller's at the end. Each libheif object
 * is held by a unique_ptr with its own release call, so any early return frees what was made so
 * far.
 */
#include "document/heif_adapter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

#include <libheif/heif.h>

#include "document/formats/whole_file.h"
#include "platform/framework/translation.h"

namespace {

struct ContextFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleRelease {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageRelease {
    void operator()(heif_image* image) const { heif_image_release(image); }
};
struct OptionsFree {
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};

bool Ok(const heif_error& error)
{
    return error.code == heif_error_Ok;
}

} // namespace

bool HasHeifBrand(std::span<const BYTE> head, std::initializer_list<const char*> brands)
{
    // The file opens with a box whose length is in bytes 0 to 3, its type in 4 to 7 and the major
    // brand in 8 to 11. Only the major brand is compared, and each brand passed in must have at
    // least four characters.
    if (head.size() < 12 || std::memcmp(head.data() + 4, "ftyp", 4) != 0)
        return false;
    return std::any_of(brands.begin(), brands.end(),
                       [&](const char* brand) { return std::memcmp(head.data() + 8, brand, 4) == 0; });
}

bool ReadHeif(const std::string& path, CDIBSectionLiteEx& picture, PictureMetadata& metadata,
              std::string& reason)
{
    picture.Reset();
    metadata.Clear();
    reason = Tr("Read Error");
    std::vector<BYTE> bytes;
    if (!ReadWholeFile(path, bytes))
        return false;
    std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    if (!context)
        return false;
    // libheif refuses a side past its limit (as its default, 32768 pixels, or less under a
    // small cap) before it reads any image data, tiles of a grid included; the cap itself
    // is checked once the size is known, before anything is decoded.
    heif_context_set_maximum_image_size_limit(context.get(),
                                              int(std::min<std::size_t>(GetDibMemoryCap() / 3 + 1, 32768)));
    // libheif keeps pointing into the buffer, so the bytes must outlive the context; they are
    // declared before it and so destroyed after it.
    const heif_error read =
        heif_context_read_from_memory_without_copy(context.get(), bytes.data(), bytes.size(), nullptr);
    // A file refused for its size is reported as a load error, like the other memory limits here,
    // and not as an unreadable file.
    if (read.subcode == heif_suberror_Security_limit_exceeded)
        reason = Tr("Load Error");
    if (!Ok(read))
        return false;
    heif_image_handle* primary = nullptr;
    if (!Ok(heif_context_get_primary_image_handle(context.get(), &primary)))
        return false;
    std::unique_ptr<heif_image_handle, HandleRelease> handle(primary);
    // The size with the file's rotation and cropping applied.
    const int width = heif_image_handle_get_width(primary), height = heif_image_handle_get_height(primary);
    if (width <= 0 || height <= 0)
        return false;
    const bool alpha = heif_image_handle_has_alpha_channel(primary) != 0;
    // libheif's decoded image and the picture are both held at once.
    const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height);
    // Half the cap is allowed for each of the two copies: 4000 x 3000 with alpha takes 48,000,000
    // bytes and needs a cap of at least 96,000,000. The product of two ints and 4 fits in 64 bits.
    if (pixels * (alpha ? 4 : 3) > GetDibMemoryCap() / 2) {
        reason = Tr("Load Error");
        return false;
    }
    BITMAPINFOHEADER header = PlainBitmapHeader(width, height, static_cast<WORD>(alpha ? 32 : 24));
    CDIBSectionLiteEx decoded;
    if (!decoded.CreateFromInfo(&header, nullptr, nullptr)) {
        reason = Tr("Load Error");
        return false;
    }
    std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
    if (!options)
        return false;
    // Rotation and cropping must be applied in decoding, or the image would not match the size
    // taken from the handle and would be refused below.
    options->ignore_transformations = 0;
    // Deeper images are brought down to 8 bits, the only depth the copying loop can read.
    options->convert_hdr_to_8bit = 1;
    heif_image* image = nullptr;
    if (!Ok(heif_decode_image(primary, &image, heif_colorspace_RGB,
                              alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                              options.get())))
        return false;
    std::unique_ptr<heif_image, ImageRelease> owner(image);
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    const int bytesPerPixel = alpha ? 4 : 3;
    // The loop below trusts these figures for its pointer steps, so a plane of another size, depth
    // or too short a stride is refused. A stride longer than the row is fine, as it is only
    // padding.
    if (!plane || stride < width * bytesPerPixel ||
        heif_image_get_width(image, heif_channel_interleaved) != width ||
        heif_image_get_height(image, heif_channel_interleaved) != height ||
        heif_image_get_bits_per_pixel_range(image, heif_channel_interleaved) != 8)
        return false;
    const bool premultiplied = alpha && heif_image_is_premultiplied_alpha(image);
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = plane + std::size_t(stride) * std::size_t(y);
        // libheif's top row goes to the last stored row.
        BYTE* out = decoded.m_pBits + decoded.Stride() * std::size_t(height - 1 - y);
        for (int x = 0; x < width; ++x, in += bytesPerPixel, out += bytesPerPixel) {
            unsigned r = in[0], g = in[1], b = in[2];
            if (alpha) {
                const unsigned a = in[3];
                // The picture keeps colours whole.
                if (premultiplied && a != 0 && a != 255) {
                    r = std::min(255u, (r * 255 + a / 2) / a);
                    g = std::min(255u, (g * 255 + a / 2) / a);
                    b = std::min(255u, (b * 255 + a / 2) / a);
                }
                out[3] = static_cast<BYTE>(255 - a);
            }
            out[0] = static_cast<BYTE>(b);
            out[1] = static_cast<BYTE>(g);
            out[2] = static_cast<BYTE>(r);
        }
    }
    decoded.m_bAlpha = alpha;
    const heif_color_profile_type profile = heif_image_handle_get_color_profile_type(primary);
    // Only these two kinds carry raw ICC bytes. A profile that cannot be read is left out without
    // failing the picture.
    if (profile == heif_color_profile_type_prof || profile == heif_color_profile_type_rICC) {
        std::vector<BYTE> icc(heif_image_handle_get_raw_color_profile_size(primary));
        if (!icc.empty() && Ok(heif_image_handle_get_raw_color_profile(primary, icc.data())))
            metadata.icc = std::move(icc);
    }
    picture.Swap(decoded);
    reason.clear();
    return true;
}
