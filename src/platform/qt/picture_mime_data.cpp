#include "platform/qt/picture_mime_data.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <cstring>

#include "platform/qt/qt_clipboard.h"

namespace {
const QString kBmp = QStringLiteral("image/bmp");
const QString kPng = QStringLiteral("image/png");
// Fast over small: a pasted picture is read once and thrown away (zlib level 1).
constexpr int kPngQuality = 80;

std::uint32_t U32(const BYTE* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// A 24-bit block's rows straight into an image, without going through a BMP file; a
// null image for other depths.
QImage Image24(const std::vector<BYTE>& block)
{
    const BYTE* h = block.data();
    const auto width = static_cast<std::int32_t>(U32(h + 4));
    const auto height = static_cast<std::int32_t>(U32(h + 8));
    if ((U32(h + 12) >> 16) != 24 || U32(h + 16) != 0 || width <= 0 || height == 0)
        return {};
    const int rows = height < 0 ? -height : height;
    const std::size_t stride = (std::size_t(width) * 24 + 31) / 32 * 4;
    QImage image(width, rows, QImage::Format_BGR888);
    if (image.isNull())
        return {};
    for (int y = 0; y < rows; ++y) {
        const int stored = height < 0 ? y : rows - 1 - y;
        std::memcpy(image.scanLine(y), h + 40 + stride * std::size_t(stored), std::size_t(width) * 3);
    }
    return image;
}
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
    m_pngTried = true;
    QImage image = Image24(m_block);
    if (image.isNull())
        image = QImage::fromData(BmpFileFromPackedDib(m_block), "BMP");
    if (image.isNull())
        return {};
    QBuffer buffer(&m_png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    writer.setQuality(kPngQuality);
    if (!writer.write(image))
        m_png.clear();
    return m_png;
}
