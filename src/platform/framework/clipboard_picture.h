// A picture the clipboard offers without keeping its block: the packed DIB's head
// (header and colour table) at once and its rows one at a time when another program
// asks. It never changes once made, so any thread may read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/win_types.h"

class CClipboardPicture {
public:
    virtual ~CClipboardPicture() = default;
    // The block up to its rows.
    virtual const std::vector<BYTE>& Head() const = 0;
    virtual std::size_t Stride() const = 0;
    virtual int Rows() const = 0;
    // Stored row `row` (0 the bottom one) as the block holds it, Stride() bytes into
    // `out`; `scratch` is room of the caller's.
    virtual void ReadRow(int row, BYTE* out, std::vector<BYTE>& scratch) const = 0;

    std::uint64_t Size() const { return Head().size() + std::uint64_t(Stride()) * std::uint64_t(Rows()); }
    // The whole block into `out`, Size() bytes.
    void WriteBlock(BYTE* out) const;
};
