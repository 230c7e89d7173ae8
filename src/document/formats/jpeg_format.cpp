// Decodes straight into the picture and encodes straight from it.
#include "document/formats/jpeg_format.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>

#include "document/bgr_row.h"
#include "document/exif.h"
#include "document/jpeg_adapter.h"
#include "platform/framework/atomic_file.h"
#include "platform/framework/translation.h"

namespace {

// The decoder writes each row into its place in a new 24-bit picture.
class PictureTarget : public JpegRowTarget {
public:
    explicit PictureTarget(CDIBSectionLiteEx& picture) : m_picture(picture) {}

    bool Begin(unsigned width, unsigned height) override
    {
        // The sides become signed LONG fields of the bitmap header, so a value above 0x7FFFFFFF
        // would turn negative there, and a negative height means top-down rows.
        if (width > 0x7FFFFFFF || height > 0x7FFFFFFF)
            return false;
        BITMAPINFOHEADER header = PlainBitmapHeader(static_cast<LONG>(width), static_cast<LONG>(height), 24);
        return m_picture.CreateFromInfo(&header, nullptr, nullptr);
    }

    // Turns the decoder's top-down row number into a place in the bottom-up picture. With a height
    // of 3, row 0 lands at 2 strides and row 2 at offset 0. Valid only after Begin has succeeded
    // and for y below the height.
    BYTE* Row(unsigned y) override
    {
        return m_picture.m_pBits +
               m_picture.Stride() * (static_cast<std::size_t>(m_picture.Height()) - 1 - y);
    }

    void Tables(std::span<const JpegQuantTable> tables) override { quality = EstimateJpegQuality(tables); }

    // Stays 0 until Tables runs; Read passes the value on in SaveOptions, and Write takes 0 as
    // "unknown" and saves at 100.
    int quality = 0;

private:
    CDIBSectionLiteEx& m_picture;
};

// Picks the reduction from the picture's turned size and the window it must fill.
class PreviewTarget : public PictureTarget {
public:
    // Orientations 5 to 8 swap the sides. The window is raised to at least 1 x 1 before the cast,
    // since a negative size would become a huge unsigned one that every picture fits.
    PreviewTarget(CDIBSectionLiteEx& picture, int orientation, int shownWidth, int shownHeight)
        : PictureTarget(picture), m_turned(orientation >= 5 && orientation <= 8),
          m_shownWidth(static_cast<unsigned>(std::max(shownWidth, 1))),
          m_shownHeight(static_cast<unsigned>(std::max(shownHeight, 1)))
    {
    }

    // Works on the turned size throughout, because the window is compared with the picture as it
    // will be shown. The full size is recorded first, so ReadPreview can report it whatever
    // reduction is chosen.
    unsigned Reduction(unsigned width, unsigned height, unsigned) override
    {
        if (m_turned)
            std::swap(width, height);
        this->width = width;
        this->height = height;
        // The fit halves the picture until it fits the window, as the view does.
        unsigned shrink = 1;
        // Sides are divided rounding up, so 1001 halves to 501. A 4000 x 3000 picture in a 1000 x
        // 800 window goes through 2000 x 1500 to 1000 x 750 and stops at shrink 4. The cap of 256
        // ends the loop for tiny windows.
        while (shrink < 256 && ((width + shrink - 1) / shrink > m_shownWidth ||
                                (height + shrink - 1) / shrink > m_shownHeight))
            shrink *= 2;
        if (shrink == 1)
            return 0;
        const unsigned d =
            JpegReductionFor(width, height, (width + shrink - 1) / shrink, (height + shrink - 1) / shrink);
        return d > 1 ? d : 0;
    }

    unsigned width = 0;
    unsigned height = 0;

private:
    bool m_turned;
    unsigned m_shownWidth;
    unsigned m_shownHeight;
};

} // namespace

JpegFormat::JpegFormat()
    : ImageFormat("JPEG", {"JPG", "JPEG", "JPE", "JFIF"}, {"image/jpeg"}, TrLater("JPG File (*.JPG)"))
{
}

bool JpegFormat::Sniff(std::span<const BYTE> head) const
{
    return head.size() >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF;
}

bool JpegFormat::Read(const std::string& path, CDIBSectionLiteEx& picture, PictureMetadata& metadata,
                      SaveOptions& options, std::string& reason) const
{
    options = SaveOptions{};
    PictureTarget target(picture);
    bool ok = DecodeJpegFile(path, target);
    if (ok)
        options.quality = target.quality;
    JpegMetadata read;
    // The orientation is applied only to a complete decode, and failing to turn the picture counts
    // as a failed load: picture and metadata are both emptied below.
    if (ok) {
        read = ReadJpegMetadataFile(path);
        ok = picture.Orient(read.orientation);
    }
    metadata = ok ? std::move(read.metadata) : PictureMetadata{};
    if (!ok) {
        picture.Reset();
        reason = Tr("Load Error");
    }
    return ok;
}

bool JpegFormat::Write(const std::string& path, const CDIBSectionLite& picture,
                       const PictureMetadata& pictureMetadata, const SaveOptions& options,
                       WriteFailure& failure) const
{
    bool ok = false;
    if (!picture.IsEmpty()) {
        const unsigned width = static_cast<unsigned>(picture.Width());
        const unsigned height = static_cast<unsigned>(picture.Height());
        const std::size_t stride = picture.Stride();
        const BYTE* bits = picture.m_pBits;
        // Row 0 is the top one for the encoder but the last one in the bottom-up picture.
        auto stored = [=](unsigned y) { return bits + stride * (height - 1 - y); };

        // A picture of another depth is converted row by row to 24 bits by its own layout.
        std::unique_ptr<BYTE[]> converted;
        std::unique_ptr<BgrRowConverter> converter;
        if (picture.BitCount() != 24) {
            // The non-throwing allocation leaves a null buffer on failure, which is tested before
            // the encoder can ask for a row.
            converted.reset(new (std::nothrow) BYTE[std::size_t(width) * 3]);
            converter = std::make_unique<BgrRowConverter>(picture.m_info.bmiHeader, picture.m_info.bmiColors,
                                                          picture.m_nColorCount);
        }
        // Converted rows share one buffer, so a returned row holds only until the next call. A
        // 24-bit picture is handed out in place, without copying.
        JpegRowSource row = [&](unsigned y) -> const BYTE* {
            if (!converter)
                return stored(y);
            converter->Convert(stored(y), converted.get());
            return converted.get();
        };
        // The quality the opened file came with; anything else is saved at the best.
        const int quality = options.quality > 0 ? options.quality : 100;
        // A copy, because the EXIF size must match the picture being saved while the caller's
        // metadata stays as it was.
        PictureMetadata metadata = pictureMetadata;
        SetExifPixelSize(metadata.exif, int(width), int(height));
        AtomicFile file;
        if (converter && !converted) {
            failure.error = ENOMEM;
        } else if (file.Open(path)) {
            ok = EncodeJpeg(file.Stream(), width, height, quality, JpegOrder::Bgr, row,
                            JpegMetadataMarkers(metadata));
            // A short write ends the encoding; its errno is the reason.
            if (!ok && std::ferror(file.Stream()))
                failure.error = errno;
            // Commit runs only after a complete encode; a failed one never reaches it.
            ok = ok && file.Commit();
        }
        // Covers a failed Open or Commit, and keeps an ENOMEM or errno that was recorded earlier.
        if (!ok && !failure.error)
            failure.error = file.Error();
    }
    if (!ok)
        failure.words = Tr("Write Error");
    return ok;
}

bool JpegFormat::ReadPreview(const std::string& path, int shownWidth, int shownHeight,
                             CDIBSectionLiteEx& preview, int& width, int& height) const
{
    // Read before decoding, unlike in Read: the target needs the orientation when it picks the
    // reduction.
    const JpegMetadata read = ReadJpegMetadataFile(path);
    PreviewTarget target(preview, read.orientation, shownWidth, shownHeight);
    if (!DecodeJpegFile(path, target, 1) || !preview.Orient(read.orientation) || target.width > 0x7FFFFFFF ||
        target.height > 0x7FFFFFFF) {
        preview.Reset();
        return false;
    }
    // These are the full picture's turned sides, not those of the reduced preview.
    width = static_cast<int>(target.width);
    height = static_cast<int>(target.height);
    return true;
}
