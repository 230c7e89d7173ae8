/*
 * Offers one packed DIB to the clipboard under several types, converting it when a type is
 * requested. The raw block is offered in every case, the BMP and PNG forms only if the block
 * passed the completeness check in the constructor.
 */
#include "platform/qt/picture_mime_data.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include "platform/qt/qt_clipboard.h"

namespace {
const QString kBmp = QStringLiteral("image/bmp");
const QString kPng = QStringLiteral("image/png");
// Fast over small: a pasted picture is read once and thrown away (zlib level 1).
constexpr int kPngQuality = 80;
} // namespace

PictureMimeData::PictureMimeData(std::vector<BYTE> block) : m_block(std::move(block))
{
    m_whole = PackedDibIsWhole(m_block);
}

QStringList PictureMimeData::formats() const
{
    QStringList types{kDibMimeType};
    if (m_whole)
        types << kBmp << kPng;
    return types;
}

bool PictureMimeData::hasFormat(const QString& type) const
{
    return type == kDibMimeType || (m_whole && (type == kBmp || type == kPng));
}

QVariant PictureMimeData::retrieveData(const QString& type, QMetaType) const
{
    if (type == kDibMimeType)
        return QByteArray(reinterpret_cast<const char*>(m_block.data()),
                          static_cast<qsizetype>(m_block.size()));
    if (!m_whole)
        return {};
    if (type == kBmp)
        return BmpFileFromPackedDib(m_block);
    if (type == kPng)
        return Png();
    return {};
}

QByteArray PictureMimeData::Png() const
{
    if (m_pngTried)
        return m_png;
    // Set before the attempt, so a picture that fails to convert isn't tried again; later calls
    // return the empty array.
    m_pngTried = true;
    const QImage image = ImageFromPackedDib(m_block);
    if (image.isNull())
        return {};
    QBuffer buffer(&m_png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    writer.setQuality(kPngQuality);
    // A failed write may leave part of a file in the buffer, which must not be handed out as a
    // PNG.
    if (!writer.write(image))
        m_png.clear();
    return m_png;
}
