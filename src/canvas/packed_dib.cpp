/*
 * Turns a canvas into one contiguous block of header, colour table and rows, and reads such a
 * block back. The picture is either a whole canvas, or a `form` canvas that lends depth, colours
 * and alpha mark while a callback supplies the rows. The size functions, the head and the writers
 * count on the same layout, so a change to one must be made in the others. In a canvas with alpha,
 * byte 3 of a pixel holds transparency (0 is opaque); the block holds opacity, so that byte is
 * flipped on the way out.
 */
#include "canvas/packed_dib.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "canvas/alpha_dib.h"
#include "canvas/dib_geometry.h"

std::vector<BYTE> MakePackedDib(const CDIBSectionLite& canvas)
{
    if (canvas.IsEmpty())
        return {};
    // Alpha goes as other programs read it, so a copy keeps it.
    if (canvas.HasAlpha()) {
        try {
            return AlphaDib(canvas);
        } catch (const std::bad_alloc&) {
            return {};
        }
    }
    const std::size_t colors = sizeof(RGBQUAD) * static_cast<std::size_t>(canvas.m_nColorCount);
    const std::size_t rows = canvas.m_info.bmiHeader.biSizeImage;
    std::vector<BYTE> block;
    try {
        // An 8-bit canvas of 10 x 4 with 256 entries takes 40 + 1024 + 4 rows of 12 bytes, 1112 in
        // all.
        block.resize(sizeof(BITMAPINFOHEADER) + colors + rows);
    } catch (const std::bad_alloc&) {
        return {};
    }
    BYTE* out = block.data();
    std::memcpy(out, &canvas.m_info.bmiHeader, sizeof(BITMAPINFOHEADER));
    std::memcpy(out + sizeof(BITMAPINFOHEADER), canvas.m_info.bmiColors, colors);
    std::memcpy(out + sizeof(BITMAPINFOHEADER) + colors, canvas.m_pBits, rows);
    return block;
}

std::uint64_t PackedDibSize(const CDIBSectionLite& form, LONG width, LONG height)
{
    const std::int64_t stride = DibStride(width, form.BitCount());
    if (form.IsEmpty() || width <= 0 || height <= 0 || stride <= 0)
        return 0;
    const std::uint64_t rowBytes = std::uint64_t(stride) * std::uint64_t(height);
    // The header's biSizeImage is a 32-bit field, so row bytes beyond its range mean no block:
    // 40000 x 40000 at 24 bits needs 4,800,000,000 and gives 0.
    if (rowBytes > 0xFFFFFFFFu)
        return 0;
    if (form.HasAlpha())
        return kV5HeaderSize + rowBytes;
    return sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * std::uint64_t(form.m_nColorCount) + rowBytes;
}

std::vector<BYTE> PackedDibHead(const CDIBSectionLite& form, LONG width, LONG height)
{
    // A size of 0 covers an empty form and bad or too large dimensions, so the cast of rowBytes to
    // DWORD below loses nothing.
    if (PackedDibSize(form, width, height) == 0)
        return {};
    const std::int64_t stride = DibStride(width, form.BitCount());
    const std::size_t rowBytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    const BITMAPINFOHEADER& info = form.m_info.bmiHeader;
    if (form.HasAlpha()) {
        std::vector<BYTE> head(kV5HeaderSize);
        WriteAlphaDibHeader(head.data(), width, height, info.biXPelsPerMeter, info.biYPelsPerMeter,
                            static_cast<DWORD>(rowBytes));
        return head;
    }
    const std::size_t colors = sizeof(RGBQUAD) * static_cast<std::size_t>(form.m_nColorCount);
    std::vector<BYTE> head(sizeof(BITMAPINFOHEADER) + colors);
    // The form's depth, compression and resolution carry over; just the fields that depend on the
    // size are replaced.
    BITMAPINFOHEADER sized = info;
    sized.biWidth = width;
    sized.biHeight = height;
    sized.biSizeImage = static_cast<DWORD>(rowBytes);
    std::memcpy(head.data(), &sized, sizeof sized);
    std::memcpy(head.data() + sizeof sized, form.m_info.bmiColors, colors);
    return head;
}

bool WritePackedDib(const CDIBSectionLite& form, LONG width, LONG height, const PackedRowSource& rows,
                    BYTE* out)
{
    const std::vector<BYTE> head = PackedDibHead(form, width, height);
    if (head.empty())
        return false;
    const std::int64_t stride = DibStride(width, form.BitCount());
    const bool alpha = form.HasAlpha();
    std::memcpy(out, head.data(), head.size());
    BYTE* at = out + head.size();
    for (LONG r = 0; r < height; ++r, at += stride) {
        // Row 0, the bottom one, lands first. The source writes the canvas's own transparency byte
        // and must not flip it itself, as that is done below.
        rows(static_cast<int>(r), at);
        // Alpha goes as other programs read it, straight.
        if (alpha)
            for (std::int64_t i = 3; i < stride; i += 4)
                at[i] = static_cast<BYTE>(255 - at[i]);
    }
    return true;
}

std::vector<BYTE> MakePackedDib(const CDIBSectionLite& form, LONG width, LONG height,
                                const PackedRowSource& rows)
{
    const std::uint64_t size = PackedDibSize(form, width, height);
    std::vector<BYTE> block;
    if (size == 0)
        return block;
    try {
        block.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return {};
    }
    // The result needs no test: the head is empty just when the size is 0, and that case has
    // already returned.
    WritePackedDib(form, width, height, rows, block.data());
    return block;
}

std::uint64_t PackedDibSize(const CDIBSectionLite& canvas)
{
    if (canvas.IsEmpty())
        return 0;
    if (canvas.HasAlpha())
        return kV5HeaderSize + canvas.RowBytes();
    return sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD) * static_cast<std::size_t>(canvas.m_nColorCount) +
           canvas.m_info.bmiHeader.biSizeImage;
}

bool WritePackedDib(const CDIBSectionLite& canvas, const PackedDibSink& put)
{
    if (canvas.IsEmpty())
        return true;
    const BITMAPINFOHEADER& info = canvas.m_info.bmiHeader;
    if (!canvas.HasAlpha()) {
        // Stops at the first piece that `put` refuses. Without a colour table the second call
        // passes a size of 0, which `put` must accept.
        return put(reinterpret_cast<const BYTE*>(&info), sizeof info) &&
               put(reinterpret_cast<const BYTE*>(canvas.m_info.bmiColors),
                   sizeof(RGBQUAD) * static_cast<std::size_t>(canvas.m_nColorCount)) &&
               put(canvas.m_pBits, info.biSizeImage);
    }
    // Alpha goes straight, as other programs read it: turned a piece at a time.
    const std::size_t rows = canvas.RowBytes();
    BYTE head[kV5HeaderSize];
    WriteAlphaDibHeader(head, info.biWidth, info.biHeight, info.biXPelsPerMeter, info.biYPelsPerMeter,
                        static_cast<DWORD>(rows));
    if (!put(head, sizeof head))
        return false;
    std::vector<BYTE> piece;
    // A multiple of 4, so every piece starts on a pixel and its bytes 3, 7, 11 and so on are
    // transparency; 100000 row bytes go out as 65536 and 34464.
    constexpr std::size_t kPiece = 1 << 16;
    for (std::size_t at = 0; at < rows; at += kPiece) {
        const std::size_t n = std::min(kPiece, rows - at);
        // The flip works on a copy, since the canvas must keep its own form.
        piece.assign(canvas.m_pBits + at, canvas.m_pBits + at + n);
        for (std::size_t i = 3; i < n; i += 4)
            piece[i] = static_cast<BYTE>(255 - piece[i]);
        if (!put(piece.data(), n))
            return false;
    }
    return true;
}

bool ReadPackedDib(const BYTE* block, std::size_t length, CDIBSectionLite& canvas)
{
    canvas.Reset();
    BITMAPINFOHEADER header;
    if (!block || length < sizeof header)
        return false;
    // Copied out, as the block may not be aligned for the header type.
    std::memcpy(&header, block, sizeof header);
    // A V4 or V5 size with too few bytes behind it falls through to the next test and is refused
    // there.
    if ((header.biSize == kV4HeaderSize || header.biSize == kV5HeaderSize) && length >= header.biSize)
        return ReadAlphaDib(block, block + header.biSize, length - header.biSize, canvas);
    if (header.biSize != sizeof header)
        return false;
    const int count =
        CDIBSectionLite::ColorTableSize(header.biBitCount, header.biCompression, header.biClrUsed);
    const std::uint64_t rowsAt = sizeof header + sizeof(RGBQUAD) * static_cast<std::uint64_t>(count);
    const std::int64_t needed = DibRowBytes(header);
    // Refused before the cast to unsigned could turn a negative count into a huge one.
    if (needed <= 0)
        return false;
    const std::uint64_t rows =
        header.biSizeImage != 0 ? header.biSizeImage : static_cast<std::uint64_t>(needed);
    if (rowsAt > length || rows > length - rowsAt)
        return false;
    RGBQUAD colors[256];
    std::memcpy(colors, block + sizeof header, sizeof(RGBQUAD) * static_cast<std::size_t>(count));
    return canvas.CreateFromInfo(&header, colors, block + rowsAt);
}
