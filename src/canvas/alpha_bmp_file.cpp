/*
 * Writes a picture with alpha as a bitmap file by appending the header fields in file order to a
 * byte vector, then sending that and a converted copy of the rows through AtomicFile. The position
 * of each field follows from what was appended before it, so the order of the Put calls is the
 * file layout.
 */
#include "canvas/alpha_bmp_file.h"

#include <cerrno>
#include <vector>

#include "platform/framework/atomic_file.h"

namespace {

constexpr DWORD kFileHeaderSize = 14;
constexpr DWORD kV5HeaderSize = 124;

void Put16(std::vector<BYTE>& out, DWORD v)
{
    out.push_back(static_cast<BYTE>(v));
    out.push_back(static_cast<BYTE>(v >> 8));
}

// Low half first, which with Put16 makes the little-endian order of bitmap files.
void Put32(std::vector<BYTE>& out, DWORD v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

bool SaveAlphaBmp(const CDIBSectionLite& picture, const std::string& path)
{
    if (picture.IsEmpty() || !picture.HasAlpha()) {
        errno = EINVAL;
        return false;
    }
    const DWORD rows = static_cast<DWORD>(picture.RowBytes());
    const BITMAPINFOHEADER& h = picture.m_info.bmiHeader;
    std::vector<BYTE> head;
    head.push_back('B');
    head.push_back('M');
    // Size of the whole file: a 2 x 2 picture has 16 bytes of rows, so 14 + 124 + 16 = 154.
    Put32(head, kFileHeaderSize + kV5HeaderSize + rows);
    Put32(head, 0);
    Put32(head, kFileHeaderSize + kV5HeaderSize);
    Put32(head, kV5HeaderSize);
    Put32(head, static_cast<DWORD>(h.biWidth));
    Put32(head, static_cast<DWORD>(h.biHeight));
    Put16(head, 1);
    Put16(head, 32);
    Put32(head, BI_BITFIELDS);
    Put32(head, rows);
    Put32(head, static_cast<DWORD>(h.biXPelsPerMeter));
    Put32(head, static_cast<DWORD>(h.biYPelsPerMeter));
    Put32(head, 0);
    Put32(head, 0);
    // Red, green, blue and alpha masks; read as little-endian values, the bytes of a pixel lie in
    // the order blue, green, red, alpha.
    Put32(head, 0x00FF0000);
    Put32(head, 0x0000FF00);
    Put32(head, 0x000000FF);
    Put32(head, 0xFF000000);
    Put32(head, 0x73524742); // 'sRGB'
    // Zeroes the colour endpoints and gammas, 48 bytes from 74 to 122, so that the rendering
    // intent lands at its place in the header.
    head.resize(kFileHeaderSize + kV5HeaderSize - 16, 0);
    Put32(head, 4); // LCS_GM_IMAGES
    head.resize(kFileHeaderSize + kV5HeaderSize, 0);

    // The file's fourth byte is alpha, the picture's its complement.
    std::vector<BYTE> pixels(picture.m_pBits, picture.m_pBits + rows);
    // Works on the copy, so the picture itself keeps its own form: a stored 0 is written as 255,
    // opaque.
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = static_cast<BYTE>(255 - pixels[i]);

    AtomicFile file;
    if (!file.Open(path)) {
        errno = file.Error();
        return false;
    }
    file.Write(head.data(), head.size());
    file.Write(pixels.data(), pixels.size());
    // The results of the two writes are not looked at; Commit alone decides success.
    if (file.Commit())
        return true;
    errno = file.Error();
    return false;
}
