/*
 * Converts between the canvas's pictures with alpha and a memory block of V5 header plus rows, and
 * saves such a block as a bitmap file. Both directions share FlipFourthBytes, since the canvas
 * stores transparency where the block holds alpha. SaveAlphaBmp adds just the 14-byte file header
 * to what AlphaDib returns.
 */
#include "canvas/alpha_dib.h"

#include <cerrno>
#include <cstring>

#include "canvas/dib_geometry.h"
#include "platform/framework/atomic_file.h"

namespace {

// Straight alpha one way, the picture's transparency the other: 255 minus either.
void FlipFourthBytes(BYTE* rows, std::size_t length)
{
    // The flip undoes itself, 0 to 255 and back to 0, so one routine serves reading and writing.
    for (std::size_t i = 3; i < length; i += 4)
        rows[i] = static_cast<BYTE>(255 - rows[i]);
}

} // namespace

std::vector<BYTE> AlphaDib(const CDIBSectionLite& picture)
{
    if (picture.IsEmpty() || !picture.HasAlpha())
        return {};
    const std::size_t rows = picture.RowBytes();
    std::vector<BYTE> out(kV5HeaderSize + rows, 0);
    BYTE* h = out.data();
    const BITMAPINFOHEADER& info = picture.m_info.bmiHeader;
    WriteAlphaDibHeader(h, info.biWidth, info.biHeight, info.biXPelsPerMeter, info.biYPelsPerMeter,
                        static_cast<DWORD>(rows));
    std::memcpy(h + kV5HeaderSize, picture.m_pBits, rows);
    // Flips the rows in the block, after the copy, so the const picture is untouched.
    FlipFourthBytes(h + kV5HeaderSize, rows);
    return out;
}

bool ReadAlphaDib(const BYTE* header, const BYTE* rows, std::size_t length, CDIBSectionLite& picture)
{
    picture.Reset();
    // The null tests come first because the header's leading four bytes, its size, are read in the
    // same condition.
    if (!header || !rows || !IsAlphaDibHeader(header, LoadLe32(header)))
        return false;
    // Width, height and resolution are taken over from their header offsets; the rest of the
    // header is replaced by a plain 32-bit one.
    BITMAPINFOHEADER info = PlainBitmapHeader(static_cast<LONG>(LoadLe32(header + 4)),
                                              static_cast<LONG>(LoadLe32(header + 8)), 32);
    info.biXPelsPerMeter = static_cast<LONG>(LoadLe32(header + 24));
    info.biYPelsPerMeter = static_cast<LONG>(LoadLe32(header + 28));
    const std::int64_t needed = DibRowBytes(info);
    // Zero or negative sizes are refused before the cast, which would turn a negative one into a
    // huge unsigned number.
    if (needed <= 0 || static_cast<std::uint64_t>(needed) > length)
        return false;
    if (!picture.CreateFromInfo(&info, nullptr, rows))
        return false;
    // The plain header does not say that the fourth byte has a meaning, so the flag is set here.
    picture.m_bAlpha = true;
    FlipFourthBytes(picture.m_pBits, picture.RowBytes());
    return true;
}

bool SaveAlphaBmp(const CDIBSectionLite& picture, const std::string& path)
{
    std::vector<BYTE> dib = AlphaDib(picture);
    // An empty block stands for both an empty picture and one without alpha.
    if (dib.empty()) {
        errno = EINVAL;
        return false;
    }
    // The bytes not named here are zero, which leaves the reserved fields at 6 to 9 as the format
    // wants them.
    BYTE head[14]{'B', 'M'};
    StoreLe32(head + 2, static_cast<DWORD>(sizeof head + dib.size()));
    // The rows start at 14 + 124 = 138, as there is no colour table.
    StoreLe32(head + 10, static_cast<DWORD>(sizeof head + kV5HeaderSize));
    AtomicFile file;
    if (!file.Open(path)) {
        errno = file.Error();
        return false;
    }
    file.Write(head, sizeof head);
    file.Write(dib.data(), dib.size());
    if (file.Commit())
        return true;
    errno = file.Error();
    return false;
}
