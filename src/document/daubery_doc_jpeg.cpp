// The document's JPEG operations: decode straight into the picture, encode straight
// from it.
#include <memory>
#include <new>

#include "document/bgr_row.h"
#include "document/daubery_doc.h"
#include "document/exif.h"
#include "document/jpeg_adapter.h"
#include "platform/framework/atomic_file.h"
#include "platform/framework/message_box.h"

namespace {

// The decoder writes each row into its place in a new 24-bit picture.
class PictureTarget : public JpegRowTarget {
public:
    explicit PictureTarget(CDIBSectionLite& picture) : m_picture(picture) {}

    bool Begin(unsigned width, unsigned height) override
    {
        // Larger values would turn negative in the signed header fields.
        if (width > 0x7FFFFFFF || height > 0x7FFFFFFF)
            return false;
        BITMAPINFOHEADER header{};
        header.biSize = sizeof(BITMAPINFOHEADER);
        header.biWidth = static_cast<LONG>(width);
        header.biHeight = static_cast<LONG>(height);
        header.biPlanes = 1;
        header.biBitCount = 24;
        header.biCompression = BI_RGB;
        return m_picture.CreateFromInfo(&header, nullptr, nullptr);
    }

    BYTE* Row(unsigned y) override
    {
        // The positive height means rows are stored bottom-up: with a height of 3, y = 0 lands at
        // 2 * stride. The picture must already have been created by Begin.
        return m_picture.m_pBits +
               m_picture.Stride() * (static_cast<std::size_t>(m_picture.Height()) - 1 - y);
    }

private:
    CDIBSectionLite& m_picture;
};

} // namespace

bool CDauberyDoc::LoadJpeg(const std::string& path)
{
    PictureTarget target(m_picture);
    bool ok = DecodeJpegFile(path, target);
    JpegMetadata read;
    if (ok) {
        read = ReadJpegMetadataFile(path);
        // Turned only after decoding, once all pixels are in place; a failed turn fails the whole
        // load.
        ok = m_picture.Orient(read.orientation);
    }
    // Assigned on failure too, so no earlier metadata is left beside the emptied picture.
    m_metadata = ok ? std::move(read.metadata) : PictureMetadata{};
    if (!ok) {
        m_picture.Reset();
        ReportOpenFailure(path, "Load Error");
    }
    return ok;
}

int CDauberyDoc::SaveJpeg(const std::string& path)
{
    bool ok = false;
    if (!m_picture.IsEmpty()) {
        const unsigned width = static_cast<unsigned>(m_picture.Width());
        const unsigned height = static_cast<unsigned>(m_picture.Height());
        const std::size_t stride = m_picture.Stride();
        const BYTE* bits = m_picture.m_pBits;
        auto stored = [=](unsigned y) { return bits + stride * (height - 1 - y); };

        // A picture of another depth is converted row by row to 24 bits by its own layout.
        std::unique_ptr<BYTE[]> converted;
        std::unique_ptr<BgrRowConverter> converter;
        if (m_picture.BitCount() != 24) {
            // A failed allocation leaves null, which the chain below turns into a failed save
            // before the file is opened.
            converted.reset(new (std::nothrow) BYTE[std::size_t(width) * 3]);
            converter = std::make_unique<BgrRowConverter>(
                m_picture.m_info.bmiHeader, m_picture.m_info.bmiColors, m_picture.m_nColorCount);
        }
        // Each converted row overwrites the one before, so a returned pointer is good only until
        // the next call; 24-bit rows are handed out in place.
        JpegRowSource row = [&](unsigned y) -> const BYTE* {
            if (!converter)
                return stored(y);
            converter->Convert(stored(y), converted.get());
            return converted.get();
        };
        // The pixel size goes into a copy, so saving leaves the document's own metadata as it was.
        PictureMetadata metadata = m_metadata;
        SetExifPixelSize(metadata.exif, int(width), int(height));
        AtomicFile file;
        // Each step runs only if those before it succeeded, so Commit is not reached after a
        // failed encode.
        ok = (!converter || converted) && file.Open(path) &&
             EncodeJpeg(file.Stream(), width, height, 100, JpegOrder::Bgr, row,
                        JpegMetadataMarkers(metadata)) &&
             file.Commit();
    }
    // An empty picture ends here as well, since ok was never set.
    if (!ok)
        AfxMessageBox("Write Error");
    return ok ? 1 : 0;
}
