#include "canvas/alpha_dib.h"

#include <cerrno>
#include <cstring>

#include "canvas/dib_geometry.h"
#include "platform/framework/atomic_file.h"

namespace {

DWORD Get32(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
           static_cast<DWORD>(p[3]) << 24;
}

void Put32(BYTE* p, DWORD v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
    p[3] = static_cast<BYTE>(v >> 24);
}

// Straight alpha one way, the picture's transparency the other: 255 minus either.
void FlipFourthBytes(BYTE* rows, std::size_t length)
{
    for (std::size_t i = 3; i < length; i += 4)
        rows[i] = static_cast<BYTE>(255 - rows[i]);
}

} // namespace

bool IsAlphaDibHeader(const BYTE* header, std::size_t length)
{
    if (!header || length < 4)
        return false;
    const DWORD size = Get32(header);
    if ((size != kV4HeaderSize && size != kV5HeaderSize) || length < size)
        return false;
    const auto width = static_cast<std::int32_t>(Get32(header + 4));
    const auto height = static_cast<std::int32_t>(Get32(header + 8));
    const DWORD planesAndBits = Get32(header + 12);
    return width > 0 && height > 0 && planesAndBits == (1u | 32u << 16) &&
           Get32(header + 16) == BI_BITFIELDS && Get32(header + 40) == 0x00FF0000 &&
           Get32(header + 44) == 0x0000FF00 && Get32(header + 48) == 0x000000FF &&
           Get32(header + 52) == 0xFF000000;
}

std::vector<BYTE> AlphaDib(const CDIBSectionLite& picture)
{
    if (picture.IsEmpty() || !picture.HasAlpha())
        return {};
    const std::size_t rows = picture.RowBytes();
    std::vector<BYTE> out(kV5HeaderSize + rows, 0);
    BYTE* h = out.data();
    const BITMAPINFOHEADER& info = picture.m_info.bmiHeader;
    Put32(h, kV5HeaderSize);
    Put32(h + 4, static_cast<DWORD>(info.biWidth));
    Put32(h + 8, static_cast<DWORD>(info.biHeight));
    Put32(h + 12, 1u | 32u << 16);
    Put32(h + 16, BI_BITFIELDS);
    Put32(h + 20, static_cast<DWORD>(rows));
    Put32(h + 24, static_cast<DWORD>(info.biXPelsPerMeter));
    Put32(h + 28, static_cast<DWORD>(info.biYPelsPerMeter));
    Put32(h + 40, 0x00FF0000);
    Put32(h + 44, 0x0000FF00);
    Put32(h + 48, 0x000000FF);
    Put32(h + 52, 0xFF000000);
    Put32(h + 56, 0x73524742); // 'sRGB'
    Put32(h + 108, 4);         // LCS_GM_IMAGES
    std::memcpy(h + kV5HeaderSize, picture.m_pBits, rows);
    FlipFourthBytes(h + kV5HeaderSize, rows);
    return out;
}

bool ReadAlphaDib(const BYTE* header, const BYTE* rows, std::size_t length, CDIBSectionLite& picture)
{
    picture.Reset();
    if (!header || !rows || !IsAlphaDibHeader(header, Get32(header)))
        return false;
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = static_cast<LONG>(Get32(header + 4));
    info.biHeight = static_cast<LONG>(Get32(header + 8));
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    info.biXPelsPerMeter = static_cast<LONG>(Get32(header + 24));
    info.biYPelsPerMeter = static_cast<LONG>(Get32(header + 28));
    const std::int64_t needed = DibRowBytes(info);
    if (needed <= 0 || static_cast<std::uint64_t>(needed) > length)
        return false;
    if (!picture.CreateFromInfo(&info, nullptr, rows))
        return false;
    picture.m_bAlpha = true;
    FlipFourthBytes(picture.m_pBits, picture.RowBytes());
    return true;
}

bool SaveAlphaBmp(const CDIBSectionLite& picture, const std::string& path)
{
    std::vector<BYTE> dib = AlphaDib(picture);
    if (dib.empty()) {
        errno = EINVAL;
        return false;
    }
    BYTE head[14]{'B', 'M'};
    Put32(head + 2, static_cast<DWORD>(sizeof head + dib.size()));
    Put32(head + 10, static_cast<DWORD>(sizeof head + kV5HeaderSize));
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
