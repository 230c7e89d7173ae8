// Windows bitmap files: the canvas's header, colour table and rows behind a 14-byte
// file header, nothing converted either way; files in other forms are decoded into it
// (bmp_forms.cpp).
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <vector>

#include "canvas/alpha_dib.h"
#include "canvas/bmp_forms.h"
#include "canvas/dib_geometry.h"
#include "canvas/dib_section_lite.h"
#include "platform/framework/atomic_file.h"
#include "platform/framework/regular_file.h"

namespace {

constexpr std::size_t kFileHeaderSize = 14;

DWORD ReadLe32(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
           static_cast<DWORD>(p[3]) << 24;
}

void WriteLe32(BYTE* p, DWORD v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
    p[3] = static_cast<BYTE>(v >> 24);
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

bool CDIBSectionLite::LoadAlphaBmp(std::FILE* file, const BITMAPINFOHEADER& start, std::int64_t bfSize,
                                   std::int64_t bfOffBits)
{
    // Only a file whose masks name an alpha byte; the other V4 and V5 forms are decoded elsewhere.
    BYTE header[kV5HeaderSize]{};
    std::memcpy(header, &start, sizeof start);
    const std::size_t rest = start.biSize - sizeof start;
    if (std::fread(header + sizeof start, 1, rest, file) != rest || !IsAlphaDibHeader(header, start.biSize))
        return false;
    const std::int64_t size = DibRowsSize(start.biHeight, DibStride(start.biWidth, 32));
    struct stat info;
    if (size <= 0 || static_cast<std::uint64_t>(size) > GetDibMemoryCap() || bfSize - bfOffBits < size ||
        fstat(fileno(file), &info) != 0 || bfOffBits + size > static_cast<std::int64_t>(info.st_size))
        return false;
    std::vector<BYTE> rows(static_cast<std::size_t>(size));
    if (fseeko(file, static_cast<off_t>(bfOffBits), SEEK_SET) != 0 ||
        std::fread(rows.data(), 1, rows.size(), file) != rows.size())
        return false;
    CDIBSectionLite loaded;
    if (!ReadAlphaDib(header, rows.data(), rows.size(), loaded))
        return false;
    TakeOver(loaded);
    return true;
}

bool CDIBSectionLite::LoadOtherBmp(std::FILE* file)
{
    // These forms are small beside the picture they make (RLE at most 256 times), so the
    // whole file is read once it is known to fit in memory.
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || info.st_size <= 0 ||
        static_cast<std::uint64_t>(info.st_size) > GetDibMemoryCap() || fseeko(file, 0, SEEK_SET) != 0)
        return false;
    std::vector<BYTE> bytes(static_cast<std::size_t>(info.st_size));
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
        return false;
    CDIBSectionLite decoded;
    if (!DecodeBmpForms(bytes, decoded))
        return false;
    TakeOver(decoded);
    return true;
}

bool CDIBSectionLite::LoadBmp(const std::string& path)
{
    std::unique_ptr<std::FILE, FileCloser> file(OpenRegularFile(path));
    if (!file)
        return false;

    BYTE fileHeader[kFileHeaderSize];
    if (std::fread(fileHeader, 1, sizeof fileHeader, file.get()) != sizeof fileHeader ||
        fileHeader[0] != 'B' || fileHeader[1] != 'M')
        return false;
    const std::int64_t bfSize = ReadLe32(fileHeader + 2);
    const std::int64_t bfOffBits = ReadLe32(fileHeader + 10);

    BITMAPINFOHEADER header;
    const std::size_t got = std::fread(&header, 1, sizeof header, file.get());
    if (got < sizeof header.biSize)
        return false;
    if (got == sizeof header && (header.biSize == kV4HeaderSize || header.biSize == kV5HeaderSize) &&
        LoadAlphaBmp(file.get(), header, bfSize, bfOffBits))
        return true;
    // The canvas's own form, a 40-byte header over bottom-up rows, is read as it is;
    // every other form is decoded into it.
    if (header.biSize != sizeof header || header.biHeight <= 0 ||
        (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS))
        return LoadOtherBmp(file.get());
    if (got != sizeof header)
        return false;

    const int count = ColorTableSize(header.biBitCount, header.biCompression, header.biClrUsed);
    RGBQUAD colors[256]{};
    const std::size_t colorBytes = sizeof(RGBQUAD) * static_cast<std::size_t>(count);
    if (count > 0 && std::fread(colors, 1, colorBytes, file.get()) != colorBytes)
        return false;

    std::int64_t size = DibRowsSize(header.biHeight, DibStride(header.biWidth, header.biBitCount));
    if (bfSize - bfOffBits < size)
        size = bfSize - bfOffBits;
    if (size <= 0)
        return false;
    // Memory for the rows, and the rows in the file, must exist before anything is
    // allocated: a header may claim gigabytes that a short file does not hold.
    if (static_cast<std::uint64_t>(size) > GetDibMemoryCap())
        return false;
    struct stat info;
    if (fstat(fileno(file.get()), &info) != 0 || bfOffBits + size > static_cast<std::int64_t>(info.st_size))
        return false;

    // The rows are read straight into the new bitmap; the canvas itself changes only
    // once they are all there.
    CDIBSectionLite loaded;
    BITMAPINFOHEADER created = header;
    created.biSizeImage = static_cast<DWORD>(size);
    if (!loaded.CreateFromInfo(&created, colors, nullptr)) {
        Reset();
        return false;
    }
    const std::size_t bytes = loaded.m_info.bmiHeader.biSizeImage;
    if (fseeko(file.get(), static_cast<off_t>(bfOffBits), SEEK_SET) != 0 ||
        std::fread(loaded.m_pBits, 1, bytes, file.get()) != bytes)
        return false;
    TakeOver(loaded);
    return true;
}

bool CDIBSectionLite::SaveBmp(const std::string& path) const
{
    // errno tells why a save failed.
    if (IsEmpty()) {
        errno = EINVAL;
        return false;
    }
    AtomicFile file;
    if (!file.Open(path)) {
        errno = file.Error();
        return false;
    }
    // A picture loaded from a short file holds all its rows; they are all written, so
    // what was drawn into the rows the file lacked is kept.
    BITMAPINFOHEADER header = m_info.bmiHeader;
    header.biSizeImage = std::max<DWORD>(header.biSizeImage, static_cast<DWORD>(RowBytes()));
    const DWORD colorBytes = sizeof(RGBQUAD) * static_cast<DWORD>(m_nColorCount);
    const DWORD offBits = kFileHeaderSize + sizeof(BITMAPINFOHEADER) + colorBytes;

    BYTE fileHeader[kFileHeaderSize]{};
    fileHeader[0] = 'B';
    fileHeader[1] = 'M';
    WriteLe32(fileHeader + 2, offBits + header.biSizeImage);
    WriteLe32(fileHeader + 10, offBits);

    file.Write(fileHeader, sizeof fileHeader);
    file.Write(&header, sizeof header);
    file.Write(m_info.bmiColors, colorBytes);
    file.Write(m_pBits, header.biSizeImage);
    if (file.Commit())
        return true;
    errno = file.Error();
    return false;
}
