// The clipboard's picture formats: the program's packed DIB block, offered to other
// programs as a BMP file (image/bmp) and a PNG file (image/png) beside a private type
// that carries the block unchanged, and any picture from another program read back as
// a 24-bit block.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

#include "platform/gdi/win_types.h"

class QMimeData;

inline const QString kDibMimeType = QStringLiteral("application/x-daubery-dib");

// The block behind a 14-byte BMP file header; empty when the block does not hold the
// header, colour table and rows its header claims.
QByteArray BmpFileFromPackedDib(const std::vector<BYTE>& block);
// A 24-bit block (bottom-up rows padded to 4 bytes) of the picture, transparent parts
// laid on white; empty for a null picture or one over the memory cap.
std::vector<BYTE> PackedDibFromImage(const QImage& image);

// New MIME data for the block (owned by the caller until handed to the clipboard).
QMimeData* MimeDataFromPackedDib(const std::vector<BYTE>& block);
bool MimeDataHasPicture(const QMimeData* data);
bool PackedDibFromMimeData(const QMimeData* data, std::vector<BYTE>& block);
