/*
 * Converts pictures between the packed blocks the program uses, Qt images and the BMP and PNG
 * files that other programs put on the clipboard. Outgoing blocks are wrapped in a
 * PictureMimeData, with the BMP file header written in front of them. Incoming files are measured
 * against GetDibMemoryCap before Qt decodes them, and the image is then written out as a packed
 * block again. PixelOffset is the shared test of whether a block is complete, and the image
 * builders and the BMP writer rely on it having passed. Failures come back as an empty block,
 * array or image, a null pointer or false.
 */
#include "platform/qt/qt_clipboard.h"

#include <QBuffer>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/framework/alpha_dib_header.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/qt/picture_mime_data.h"

namespace {
// Reads byte by byte, low byte first, so the result depends neither on the alignment of p nor on
// the machine's byte order. Four readable bytes are a precondition: no size is known here.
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
    // A count of 0 stands for the full table, and a count above the full table is ignored. At 8
    // bits, 0 gives 256, 16 gives 16 and 300 gives 256.
    return clrUsed != 0 && clrUsed <= n ? clrUsed : n;
}
} // namespace

namespace {
// PNG stores its numbers high byte first, the reverse of the BMP fields that ReadU32 reads.
std::uint32_t ReadBe32(const BYTE* p)
{
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

// Whether a decoded picture of this size (four bytes a pixel, as Qt holds it) fits the
// memory cap.
bool WithinCap(std::uint64_t width, std::uint64_t height)
{
    // The two side limits come before the product and keep it within 64 bits: even 0x7FFFFFFF
    // squared times 4 does not wrap. A 4000 by 3000 picture counts as 48,000,000 bytes.
    return width > 0 && height > 0 && width <= 0x7FFFFFFF && height <= 0x7FFFFFFF &&
           width * height * 4 <= GetDibMemoryCap();
}

// Expects bytes its caller has already checked; returns a null image when Qt cannot read them. The
// cap is rounded down to megabytes and one is added, so a cap below one megabyte does not become
// 0, which Qt takes as no limit. The limit is static in QImageReader and stays set for later
// readers too.
QImage Decode(const QByteArray& bytes, const char* format)
{
    // Qt's own bound on what one decode may allocate, in megabytes.
    QImageReader::setAllocationLimit(
        static_cast<int>(std::min<std::uint64_t>(GetDibMemoryCap() >> 20, 1 << 20)) + 1);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Keeps Qt from choosing another decoder by looking at the content: the bytes were checked as
    // the named format only.
    reader.setDecideFormatFromContent(false);
    QImage image = reader.read();
    // A file's pixels may name colours past its short colour table, which Qt would read
    // beyond the table's end when it draws them: the missing entries are black.
    if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
        image.format() == QImage::Format_MonoLSB) {
        QList<QRgb> table = image.colorTable();
        const int entries = image.format() == QImage::Format_Indexed8 ? 256 : 2;
        // An 8-bit picture with 16 colours gets 240 opaque black entries here, so that every
        // possible pixel value has one.
        if (table.size() < entries) {
            table.resize(entries, qRgb(0, 0, 0));
            image.setColorTable(table);
        }
    }
    return image;
}
} // namespace

// Copies the file chunk by chunk into a new one holding only the kept types, and returns an empty
// array as soon as a length or the header does not fit. The size test uses the header alone,
// before anything is decompressed.
QByteArray CheckedForeignPng(const QByteArray& file)
{
    static const BYTE kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The chunks that decide the pixels; text and the rest are dropped unread, so their
    // claimed lengths cannot make the decoder allocate.
    static const char* const kKept[] = {"IHDR", "PLTE", "tRNS", "bKGD", "gAMA",
                                        "cHRM", "sRGB", "sBIT", "IDAT", "IEND"};
    const auto* data = reinterpret_cast<const BYTE*>(file.constData());
    const std::size_t size = static_cast<std::size_t>(file.size());
    // The signature takes 8 bytes and the header chunk 25: length 4, type 4, data 13 and checksum
    // 4.
    if (size < 8 + 25 || std::memcmp(data, kSignature, 8) != 0)
        return {};
    QByteArray kept(reinterpret_cast<const char*>(kSignature), 8);
    bool ended = false;
    for (std::size_t at = 8; !ended;) {
        // Every chunk has 12 bytes around its data. Since at never passes size, the subtraction
        // cannot wrap; a file that runs out before IEND is refused here.
        if (size - at < 12)
            return {};
        const std::uint64_t length = ReadBe32(data + at);
        // Compared by subtraction, so a huge claimed length cannot overflow a sum. With 100 bytes
        // in the file and at at 33, the data may take at most 55.
        if (length > 0x7FFFFFFF || length > size - at - 12)
            return {};
        const char* type = reinterpret_cast<const char*>(data + at + 4);
        // The first chunk must be the header, whose width and height are its first two numbers, 8
        // and 12 bytes past the chunk's start.
        if (at == 8 && (std::memcmp(type, "IHDR", 4) != 0 || length != 13 ||
                        !WithinCap(ReadBe32(data + at + 8), ReadBe32(data + at + 12))))
            return {};
        ended = std::memcmp(type, "IEND", 4) == 0;
        // A kept chunk is copied whole with its length, type and checksum, so the checksum still
        // matches its data.
        if (std::any_of(std::begin(kKept), std::end(kKept),
                        [&](const char* k) { return std::memcmp(type, k, 4) == 0; }))
            kept.append(reinterpret_cast<const char*>(data + at), static_cast<qsizetype>(length + 12));
        at += static_cast<std::size_t>(length) + 12;
    }
    // Reached only through IEND; bytes that follow that chunk are left out.
    return kept;
}

// Reads only the headers, at offsets counted from the start of the file, so the block's header
// begins at 14. Compressed rows have no length that follows from the width, so for them only the
// picture's size is tested.
bool ForeignBmpWithinLimits(const QByteArray& file)
{
    const auto* data = reinterpret_cast<const BYTE*>(file.constData());
    const std::size_t size = static_cast<std::size_t>(file.size());
    if (size < 14 + 12 || data[0] != 'B' || data[1] != 'M')
        return false;
    const std::uint32_t headerSize = ReadU32(data + 14);
    std::int64_t width = 0, height = 0;
    std::uint32_t bitCount = 0, compression = 0;
    // The short header holds 16-bit sizes and no compression field, so compression stays 0 and the
    // row test below applies.
    if (headerSize == 12) {
        width = data[18] | data[19] << 8;
        height = static_cast<std::int16_t>(data[20] | data[21] << 8);
        bitCount = data[24] | data[25] << 8;
    } else if (headerSize >= 40 && size >= 14 + 40) {
        width = static_cast<std::int32_t>(ReadU32(data + 18));
        height = static_cast<std::int32_t>(ReadU32(data + 22));
        bitCount = data[28] | data[29] << 8;
        compression = ReadU32(data + 30);
    } else {
        return false;
    }
    // A negative height marks rows stored top first. In 64 bits even the lowest 32-bit value can
    // be negated.
    if (height < 0)
        height = -height;
    // A negative width is turned into 0, which WithinCap refuses, instead of becoming a huge
    // unsigned number.
    if (!WithinCap(static_cast<std::uint64_t>(std::max<std::int64_t>(width, 0)),
                   static_cast<std::uint64_t>(height)) ||
        bitCount == 0 || bitCount > 32)
        return false;
    // Uncompressed rows must all be in the file.
    const bool packed = compression == 0 || compression == 3 || compression == 6;
    // Rows are padded to four bytes: 3 pixels at 24 bits are 72 bits, which gives 12 bytes.
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
    return !packed || std::uint64_t(ReadU32(data + 10)) + stride * static_cast<std::uint64_t>(height) <= size;
}

QImage ForeignPngImage(const QByteArray& file)
{
    QByteArray checked = CheckedForeignPng(file);
    return checked.isEmpty() ? QImage() : Decode(checked, "PNG");
}

QImage ForeignBmpImage(const QByteArray& file)
{
    return ForeignBmpWithinLimits(file) ? Decode(file, "BMP") : QImage();
}

namespace {
// Where the rows of a whole block start, 0 when the block does not hold the header,
// colour table and rows its header claims, or is too big for a BMP file.
std::uint64_t PixelOffset(const BYTE* h, std::size_t size)
{
    // Must come before any read: an empty vector passes a pointer that may be null.
    if (size < 40)
        return 0;
    std::uint32_t headerSize = ReadU32(h);
    auto width = static_cast<std::int32_t>(ReadU32(h + 4));
    auto height = static_cast<std::int32_t>(ReadU32(h + 8));
    std::uint32_t bitCount = ReadU32(h + 12) >> 16;
    std::uint32_t clrUsed = ReadU32(h + 32);
    // In this kind of block the rows follow the header directly, with no colour table between. The
    // 14 added bytes count because a BMP file states its whole size in 32 bits.
    if (IsAlphaDibHeader(h, size)) {
        const std::uint64_t rowBytes = std::uint64_t(width) * 4 * std::uint64_t(height);
        return headerSize + rowBytes <= size && 14 + size <= 0xFFFFFFFFu ? headerSize : 0;
    }
    if (headerSize != 40 || width <= 0 || height == 0 || bitCount == 0 || bitCount > 32)
        return 0;
    std::uint64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
    std::uint64_t stride = (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
    // At 8 bits with a count of 0 this is 40 + 4 * 256 = 1064. A picture 5 wide and 2 high then
    // has rows of 8 bytes and needs a block of 1080.
    std::uint64_t offset = 40 + 4 * TableEntries(bitCount, clrUsed);
    if (offset + stride * rows > size || 14 + size > 0xFFFFFFFFu)
        return 0;
    return offset;
}
} // namespace

bool PackedDibIsWhole(const std::vector<BYTE>& block)
{
    return PixelOffset(block.data(), block.size()) != 0;
}

// Expects the block from byte 14 on and fills the 14 bytes before it. When the block is not whole
// those bytes are left zero and the block itself is untouched.
bool PutBmpFileHead(QByteArray& file)
{
    if (file.size() < 14)
        return false;
    auto* f = reinterpret_cast<BYTE*>(file.data());
    const std::uint64_t offset = PixelOffset(f + 14, std::size_t(file.size()) - 14);
    std::memset(f, 0, 14);
    if (offset == 0)
        return false;
    f[0] = 'B';
    f[1] = 'M';
    PutU32(f + 2, static_cast<std::uint32_t>(file.size()));
    // The file counts the start of the rows from its own first byte: for a 24-bit block, 14 + 40 =
    // 54.
    PutU32(f + 10, static_cast<std::uint32_t>(14 + offset));
    return true;
}

QByteArray BmpFileFromPackedDib(const std::vector<BYTE>& block)
{
    if (!PackedDibIsWhole(block))
        return {};
    QByteArray file(static_cast<qsizetype>(14 + block.size()), '\0');
    std::memcpy(file.data() + 14, block.data(), block.size());
    PutBmpFileHead(file);
    return file;
}

namespace {
// A 24-bit block's rows straight into an image, without going through a BMP file; a
// null image for other depths.
QImage Image24(const std::vector<BYTE>& block)
{
    const BYTE* h = block.data();
    const auto width = static_cast<std::int32_t>(ReadU32(h + 4));
    const auto height = static_cast<std::int32_t>(ReadU32(h + 8));
    // No length is tested in this function, so the block must have passed PackedDibIsWhole. That
    // check also rules out a height too low to negate in 32 bits.
    if ((ReadU32(h + 12) >> 16) != 24 || ReadU32(h + 16) != 0 || width <= 0 || height == 0)
        return {};
    const int rows = height < 0 ? -height : height;
    const std::size_t stride = (std::size_t(width) * 24 + 31) / 32 * 4;
    QImage image(width, rows, QImage::Format_BGR888);
    if (image.isNull())
        return {};
    for (int y = 0; y < rows; ++y) {
        // A positive height means the bottom row is stored first: of 3 rows, the image's row 0 is
        // stored row 2.
        const int stored = height < 0 ? y : rows - 1 - y;
        std::memcpy(image.scanLine(y), h + 40 + stride * std::size_t(stored), std::size_t(width) * 3);
    }
    return image;
}

// A block with alpha: its rows, straight alpha, into an image that keeps it.
QImage ImageWithAlpha(const std::vector<BYTE>& block)
{
    const BYTE* h = block.data();
    if (!IsAlphaDibHeader(h, block.size()))
        return {};
    const auto width = static_cast<int>(ReadU32(h + 4));
    const auto rows = static_cast<int>(ReadU32(h + 8));
    QImage image(width, rows, QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    const std::size_t stride = std::size_t(width) * 4;
    for (int y = 0; y < rows; ++y) {
        // The header's first field is its own size, so this steps over the header and then counts
        // rows from the bottom.
        const BYTE* in = h + ReadU32(h) + stride * std::size_t(rows - 1 - y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x, in += 4)
            out[x] = qRgba(in[2], in[1], in[0], in[3]);
    }
    return image;
}
} // namespace

QImage ImageFromPackedDib(const std::vector<BYTE>& block)
{
    // The two builders below read rows without bounds checks, so this test has to stay first.
    // Blocks neither of them takes, such as those with a colour table, go through Qt's BMP reader.
    if (!PackedDibIsWhole(block))
        return {};
    if (QImage alpha = ImageWithAlpha(block); !alpha.isNull())
        return alpha;
    QImage image = Image24(block);
    return image.isNull() ? QImage::fromData(BmpFileFromPackedDib(block), "BMP") : image;
}

namespace {
// The block with alpha of a picture that has transparent pixels; empty for one
// without, or over the memory cap.
std::vector<BYTE> AlphaBlockFromImage(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return {};
    const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    const int w = straight.width(), h = straight.height();
    bool transparent = false;
    for (int y = 0; y < h && !transparent; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        for (int x = 0; x < w && !transparent; ++x)
            transparent = qAlpha(row[x]) != 255;
    }
    const std::uint64_t rows = std::uint64_t(w) * 4 * std::uint64_t(h);
    // Empty is not a failure for the caller, which then tries a 24-bit block. That one is smaller
    // and may fit the cap where this one did not, with the transparent parts laid over white.
    if (!transparent || rows > GetDibMemoryCap())
        return {};
    std::vector<BYTE> block(static_cast<std::size_t>(kV5HeaderSize + rows));
    WriteAlphaDibHeader(block.data(), w, h, 2835, 2835, static_cast<DWORD>(rows));
    for (int y = 0; y < h; ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        BYTE* dst = block.data() + kV5HeaderSize + std::size_t(w) * 4 * std::size_t(h - 1 - y);
        for (int x = 0; x < w; ++x, dst += 4) {
            dst[0] = static_cast<BYTE>(qBlue(src[x]));
            dst[1] = static_cast<BYTE>(qGreen(src[x]));
            dst[2] = static_cast<BYTE>(qRed(src[x]));
            dst[3] = static_cast<BYTE>(qAlpha(src[x]));
        }
    }
    return block;
}
} // namespace

std::vector<BYTE> PackedDibFromImage(const QImage& image)
{
    if (image.isNull())
        return {};
    if (std::vector<BYTE> alpha = AlphaBlockFromImage(image); !alpha.empty())
        return alpha;
    const std::uint64_t w = static_cast<std::uint64_t>(image.width());
    const std::uint64_t h = static_cast<std::uint64_t>(image.height());
    // A row 5 pixels wide takes 15 bytes and is padded to 16. The block is created zeroed, so the
    // padding and the header fields not written below are 0.
    const std::uint64_t stride = (w * 24 + 31) / 32 * 4;
    if (stride * h > GetDibMemoryCap())
        return {};
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        // The inner scope ends the painter before the rows of flat are read.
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

// The caller owns the new object until it hands it on; QClipboard::setMimeData, which QtBackend
// calls with it, takes it over.
QMimeData* MimeDataFromPackedDib(const std::vector<BYTE>& block)
{
    return new PictureMimeData(block);
}

QMimeData* MimeDataFromPicture(std::shared_ptr<const CClipboardPicture> picture)
{
    return new PictureMimeData(std::move(picture));
}

// Lets fill write the block straight into the future BMP file, which avoids holding a second copy.
// Returns null when the size is too large, memory runs out or fill reports false; QtBackend then
// clears the clipboard.
QMimeData* MimeDataMadeInPlace(std::size_t size, const std::function<bool(BYTE*)>& fill)
{
    if (size > 0x7FFFFFF0u)
        return nullptr;
    QByteArray file;
    try {
        // The bytes start out undefined, so fill has to write all size bytes of the block before
        // it returns true.
        file = QByteArray(static_cast<qsizetype>(14 + size), Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (file.size() != static_cast<qsizetype>(14 + size) || !fill(reinterpret_cast<BYTE*>(file.data()) + 14))
        return nullptr;
    return new PictureMimeData(std::move(file));
}

bool MimeDataHasPicture(const QMimeData* data)
{
    // Looks only at the formats offered and fetches nothing, so PackedDibFromMimeData can still
    // fail after this said true.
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
    // Files from other programs are checked against the limits before they are decoded.
    const bool png = data->hasFormat(QStringLiteral("image/png"));
    const bool bmp = data->hasFormat(QStringLiteral("image/bmp"));
    QImage image;
    if (png)
        image = ForeignPngImage(data->data(QStringLiteral("image/png")));
    // BMP is the second choice, fetched only when there was no PNG or it was refused or
    // unreadable.
    if (image.isNull() && bmp)
        image = ForeignBmpImage(data->data(QStringLiteral("image/bmp")));
    // Taken only when neither file was offered, so that a file refused above does not come in
    // again as a ready image without those checks.
    if (image.isNull() && !png && !bmp && data->hasImage())
        image = qvariant_cast<QImage>(data->imageData());
    // A null image gives an empty block, so every failure above ends in false here.
    block = PackedDibFromImage(image);
    return !block.empty();
}
