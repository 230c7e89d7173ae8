#include "platform/qt/qt_clipboard.h"

#include <QBuffer>
#include <QMimeData>
#include <QPainter>
#include <cstdint>
#include <cstring>

#include "platform/gdi/gdi_objects.h"

namespace {
std::uint32_t ReadU32(const BYTE* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void PutU32(BYTE* p, std::uint32_t v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
    p[3] = static_cast<BYTE>(v >> 24);
}

// Colour-table entries a packed block carries after its header.
std::uint64_t TableEntries(std::uint32_t bitCount, std::uint32_t clrUsed)
{
    std::uint64_t n = 0;
    switch (bitCount) {
    case 1:
        n = 2;
        break;
    case 2:
        n = 4;
        break;
    case 4:
        n = 16;
        break;
    case 8:
        n = 256;
        break;
    case 16:
    case 32:
        n = 3;
        break;
    default:
        n = 0;
    }
    return clrUsed != 0 && clrUsed <= n ? clrUsed : n;
}
} // namespace

QByteArray BmpFileFromPackedDib(const std::vector<BYTE>& block)
{
    if (block.size() < 40)
        return {};
    const BYTE* h = block.data();
    std::uint32_t headerSize = ReadU32(h);
    auto width = static_cast<std::int32_t>(ReadU32(h + 4));
    auto height = static_cast<std::int32_t>(ReadU32(h + 8));
    std::uint32_t bitCount = ReadU32(h + 12) >> 16;
    std::uint32_t clrUsed = ReadU32(h + 32);
    if (headerSize != 40 || width <= 0 || height == 0 || bitCount == 0 || bitCount > 32)
        return {};
    std::uint64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
    std::uint64_t stride = (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
    std::uint64_t offset = 40 + 4 * TableEntries(bitCount, clrUsed);
    if (offset + stride * rows > block.size() || 14 + block.size() > 0xFFFFFFFFu)
        return {};
    QByteArray file(static_cast<qsizetype>(14 + block.size()), '\0');
    auto* f = reinterpret_cast<BYTE*>(file.data());
    f[0] = 'B';
    f[1] = 'M';
    PutU32(f + 2, static_cast<std::uint32_t>(file.size()));
    PutU32(f + 10, static_cast<std::uint32_t>(14 + offset));
    std::memcpy(f + 14, block.data(), block.size());
    return file;
}

std::vector<BYTE> PackedDibFromImage(const QImage& image)
{
    if (image.isNull())
        return {};
    const std::uint64_t w = static_cast<std::uint64_t>(image.width());
    const std::uint64_t h = static_cast<std::uint64_t>(image.height());
    const std::uint64_t stride = (w * 24 + 31) / 32 * 4;
    if (stride * h > GetDibMemoryCap())
        return {};
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter p(&flat);
        p.drawImage(0, 0, image);
    }
    std::vector<BYTE> block(static_cast<std::size_t>(40 + stride * h), 0);
    BYTE* hd = block.data();
    PutU32(hd, 40);
    PutU32(hd + 4, static_cast<std::uint32_t>(w));
    PutU32(hd + 8, static_cast<std::uint32_t>(h));
    PutU32(hd + 12, 1u | 24u << 16);
    PutU32(hd + 20, static_cast<std::uint32_t>(stride * h));
    for (std::uint64_t y = 0; y < h; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(flat.constScanLine(static_cast<int>(y)));
        BYTE* dst = block.data() + 40 + stride * (h - 1 - y);
        for (std::uint64_t x = 0; x < w; ++x) {
            dst[3 * x] = static_cast<BYTE>(qBlue(src[x]));
            dst[3 * x + 1] = static_cast<BYTE>(qGreen(src[x]));
            dst[3 * x + 2] = static_cast<BYTE>(qRed(src[x]));
        }
    }
    return block;
}

QMimeData* MimeDataFromPackedDib(const std::vector<BYTE>& block)
{
    auto* data = new QMimeData;
    data->setData(kDibMimeType, QByteArray(reinterpret_cast<const char*>(block.data()),
                                           static_cast<qsizetype>(block.size())));
    QByteArray bmp = BmpFileFromPackedDib(block);
    if (bmp.isEmpty())
        return data;
    data->setData(QStringLiteral("image/bmp"), bmp);
    QImage image = QImage::fromData(bmp, "BMP");
    if (!image.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (image.save(&buffer, "PNG"))
            data->setData(QStringLiteral("image/png"), png);
    }
    return data;
}

bool MimeDataHasPicture(const QMimeData* data)
{
    return data && (data->hasFormat(kDibMimeType) || data->hasFormat(QStringLiteral("image/png")) ||
                    data->hasFormat(QStringLiteral("image/bmp")) || data->hasImage());
}

bool PackedDibFromMimeData(const QMimeData* data, std::vector<BYTE>& block)
{
    block.clear();
    if (!data)
        return false;
    if (data->hasFormat(kDibMimeType)) {
        QByteArray bytes = data->data(kDibMimeType);
        block.assign(bytes.begin(), bytes.end());
        return true;
    }
    QImage image;
    for (const char* type : {"image/png", "image/bmp"}) {
        if (image.isNull() && data->hasFormat(QLatin1String(type)))
            image = QImage::fromData(data->data(QLatin1String(type)));
    }
    if (image.isNull() && data->hasImage())
        image = qvariant_cast<QImage>(data->imageData());
    block = PackedDibFromImage(image);
    return !block.empty();
}
