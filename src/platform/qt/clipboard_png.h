// The clipboard's PNG for other programs, made straight from the packed DIB block in
// bands of rows deflated on several cores at once: no picture-size image is made
// beside the block, and the work can run off the window's thread.
#pragma once

#include <QByteArray>
#include <atomic>
#include <cstddef>

#include "platform/gdi/win_types.h"

// The PNG of a whole 24-bit block or a block with alpha (zlib level 1, no filter: a
// pasted picture is read once); a null array for other depths, a failure, or once `stop` is set.
QByteArray PngFromPackedDibRows(const BYTE* block, std::size_t size, const std::atomic<bool>* stop = nullptr);
