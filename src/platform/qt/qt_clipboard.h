// The clipboard's picture formats: the program's packed DIB block, offered to other
// programs as a BMP file (image/bmp) and a PNG file (image/png) beside a private type
// that carries the block unchanged, and any picture from another program read back as
// a 24-bit block, or a block with alpha when it has transparent pixels.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/framework/clipboard_picture.h"
#include "platform/gdi/win_types.h"

class QMimeData;

inline const QString kDibMimeType = QStringLiteral("application/x-daubery-dib");

// Whether the block holds the header, colour table and rows its header claims.
bool PackedDibIsWhole(const std::vector<BYTE>& block);
// The block behind a 14-byte BMP file header; empty unless the block is whole.
QByteArray BmpFileFromPackedDib(const std::vector<BYTE>& block);
// Writes that header into the first 14 bytes of `file`, which the block follows;
// false (the 14 bytes zero) unless the block is whole.
bool PutBmpFileHead(QByteArray& file);
// The picture of a whole block: 24-bit rows copied straight in, a block with alpha
// into an image with alpha, other depths read through a BMP file; a null image for a
// block that is not whole.
QImage ImageFromPackedDib(const std::vector<BYTE>& block);
// A block with alpha (V5 header, straight alpha) of a picture with transparent pixels,
// else a 24-bit block (bottom-up rows padded to 4 bytes); empty for a null picture or
// one over the memory cap.
std::vector<BYTE> PackedDibFromImage(const QImage& image);

// New MIME data for the block (owned by the caller until handed to the clipboard); the
// files for other programs are made when first asked for.
QMimeData* MimeDataFromPackedDib(const std::vector<BYTE>& block);
// The same for a block of `size` bytes that `fill` writes straight into the BMP file
// the data keeps, so that the block is never held twice; null when there is no room
// for it or `fill` fails.
QMimeData* MimeDataMadeInPlace(std::size_t size, const std::function<bool(BYTE*)>& fill);
// The same for a picture read when asked, with no block kept (clipboard_picture.h).
QMimeData* MimeDataFromPicture(std::shared_ptr<const CClipboardPicture> picture);
bool MimeDataHasPicture(const QMimeData* data);
// Reads the block from our own type, else a PNG or BMP file of another program, else
// any picture Qt offers; false when there is none within the limits.
bool PackedDibFromMimeData(const QMimeData* data, std::vector<BYTE>& block);

// Another program's PNG file with only the chunks that decide its pixels; empty when
// its chunks do not fit the data or its picture would pass the memory cap.
QByteArray CheckedForeignPng(const QByteArray& file);
// Whether another program's BMP file describes a picture within the memory cap whose
// rows are all there.
bool ForeignBmpWithinLimits(const QByteArray& file);
// The picture of such a file, or a null image.
QImage ForeignPngImage(const QByteArray& file);
QImage ForeignBmpImage(const QByteArray& file);
