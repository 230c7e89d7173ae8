// The clipboard's PNG for other programs, made straight from the packed DIB block in
// bands of rows deflated on several cores at once: no picture-size image is made
// beside the block, and the work can run off the window's thread.
#pragma once

#include <QByteArray>
#include <atomic>
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/gdi/win_types.h"

// The PNG of a whole uncompressed block of any depth or a block with alpha (zlib level
// 1: a pasted picture is read once): paletted rows keep their indexes and table, 16-
// and 32-bit rows are read through their masks. A null array for a compressed block,
// a failure, or once `stop` is set.
QByteArray PngFromPackedDibRows(const BYTE* block, std::size_t size, const std::atomic<bool>* stop = nullptr);
// The same for a block of `size` bytes of which only the head (header and colour
// table) is at `block`: its rows come one by one from `reader` (stored row, 0 the
// bottom one; scratch room), on several threads at once.
using PngRowReader = std::function<const BYTE*(std::size_t row, std::vector<BYTE>& scratch)>;
QByteArray PngFromHeadAndRows(const BYTE* block, std::size_t size, const PngRowReader& reader,
                              const std::atomic<bool>* stop = nullptr);
