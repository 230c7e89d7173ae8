// The clipboard's PNG for other programs, made straight from the packed DIB block in
// bands of rows deflated on several cores at once: no picture-size image is made
// beside the block, and the work can run off the window's thread.
#pragma once

#include <QByteArray>
#include <atomic>
#include <cstddef>

#include "platform/gdi/win_types.h"

// The PNG of a whole uncompressed block of any depth or a block with alpha (zlib level
// 1: a pasted picture is read once): paletted rows keep their indexes and table, 16-
// and 32-bit rows are read through their masks. A null array for a compressed block,
// a failure, or once `stop` is set.
QByteArray PngFromPackedDibRows(const BYTE* block, std::size_t size, const std::atomic<bool>* stop = nullptr);
