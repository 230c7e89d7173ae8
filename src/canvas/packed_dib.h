// The packed DIB block of the clipboard: header, colour table, rows, nothing between.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "canvas/dib_section_lite.h"

// The block for a canvas (empty for an empty canvas).
std::vector<BYTE> MakePackedDib(const CDIBSectionLite& canvas);

// The same block handed to `put` in pieces as it is made, with no block-size buffer;
// false as soon as `put` fails. PackedDibSize is its length.
using PackedDibSink = std::function<bool(const BYTE* data, std::size_t size)>;
bool WritePackedDib(const CDIBSectionLite& canvas, const PackedDibSink& put);
std::uint64_t PackedDibSize(const CDIBSectionLite& canvas);

// Writes stored row `row` (0 the bottom one) of a picture into `out`, a whole row.
using PackedRowSource = std::function<void(int row, BYTE* out)>;
// The block for a picture of `form`'s depth, colours and alpha mark but this size,
// whose rows come one by one from `rows`: no canvas of that size is made. Empty when
// memory ran out or the size is not one.
std::vector<BYTE> MakePackedDib(const CDIBSectionLite& form, LONG width, LONG height,
                                const PackedRowSource& rows);
// That block's length (0 when it cannot be one), and the block written into `out`,
// which has that many bytes.
std::uint64_t PackedDibSize(const CDIBSectionLite& form, LONG width, LONG height);
// Its head: the header and colour table, or the V5 header of a picture with alpha.
std::vector<BYTE> PackedDibHead(const CDIBSectionLite& form, LONG width, LONG height);
bool WritePackedDib(const CDIBSectionLite& form, LONG width, LONG height, const PackedRowSource& rows,
                    BYTE* out);

// Makes `canvas` from a packed block. The block's real length is checked against its
// header: header, colour table and rows must all lie inside it. False (canvas empty)
// for a block that does not hold what it claims.
bool ReadPackedDib(const BYTE* block, std::size_t length, CDIBSectionLite& canvas);
