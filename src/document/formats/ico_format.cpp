/*
 * Picks one image out of an icon or cursor file and makes a picture of it. The file is loaded
 * whole, its directory is searched for the largest image whose bytes lie inside the file, and the
 * image's first bytes decide between the PNG and the bitmap reader. Either one fills a local
 * picture that reaches the caller only on success, and sets overCap when size was the obstacle,
 * which selects the error text.
 */
#include "document/formats/ico_format.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "canvas/bmp_forms.h"
#include "canvas/dib_geometry.h"
#include "document/formats/whole_file.h"
#include "document/png_adapter.h"
#include "platform/framework/translation.h"

namespace {

constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;

// Little-endian, and 0 when the bytes run past the end, so a field can be read before it is known
// to be there.
DWORD U16(std::span<const BYTE> b, std::size_t at)
{
    return at + 2 <= b.size() ? DWORD(b[at]) | DWORD(b[at + 1]) << 8 : 0;
}

DWORD U32(std::span<const BYTE> b, std::size_t at)
{
    return at + 4 <= b.size() ? U16(b, at) | U16(b, at + 2) << 16 : 0;
}

// Does no bounds check, unlike the readers above: the four bytes must already exist.
void Put32(std::vector<BYTE>& b, std::size_t at, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<BYTE>(v >> (8 * i));
}

bool IsPng(std::span<const BYTE> image)
{
    static constexpr BYTE kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return image.size() >= sizeof kSignature && std::memcmp(image.data(), kSignature, sizeof kSignature) == 0;
}

// `overCap` is set when the picture would pass the memory cap, as opposed to a broken image.
bool ReadPngImage(std::span<const BYTE> image, CDIBSectionLiteEx& picture, bool& overCap)
{
    // The stream is opened for reading only, so the bytes behind the const_cast are not written
    // to.
    std::FILE* memory = fmemopen(const_cast<BYTE*>(image.data()), image.size(), "rb");
    if (!memory)
        return false;
    DecodedBitmap decoded;
    const bool ok = DecodePng(memory, decoded, nullptr, &overCap);
    std::fclose(memory);
    if (!ok)
        return false;
    // The rows were decoded by now, so a refusal here is put down to the picture's size.
    if (!picture.CreateFromInfo(&decoded.info, decoded.rows.data())) {
        overCap = true;
        return false;
    }
    picture.m_bAlpha = decoded.alpha;
    return true;
}

// A bitmap image: its header says twice the height, the colour rows are followed by a
// 1-bit mask (1: transparent). 32-bit images carry alpha in their fourth byte instead,
// unless it is zero everywhere.
bool ReadBitmapImage(std::span<const BYTE> image, CDIBSectionLiteEx& picture, bool& overCap)
{
    const DWORD headerSize = U32(image, 0);
    if (headerSize != 40 || image.size() < headerSize)
        return false;
    const auto width = static_cast<std::int32_t>(U32(image, 4));
    const auto doubled = static_cast<std::int32_t>(U32(image, 8));
    const int bitCount = static_cast<int>(U16(image, 14));
    const DWORD compression = U32(image, 16);
    // The stored height covers colour rows and mask together, so it has to be even; a negative
    // one, which would mean rows from the top, is refused.
    if (width <= 0 || doubled <= 0 || doubled % 2 != 0 || !IsCanvasDepth(bitCount) ||
        (compression != BI_RGB && compression != BI_BITFIELDS))
        return false;
    const std::int32_t height = doubled / 2;
    DWORD colors = U32(image, 32);
    // A count of 0, or one beyond what the depth can address, means the full table: 16 entries at
    // 4 bits, 256 at 8.
    if (bitCount <= 8 && (colors == 0 || colors > (1u << bitCount)))
        colors = 1u << bitCount;
    if (bitCount > 8)
        colors = 0;
    // Four bytes for each colour, and with BI_BITFIELDS three 4-byte channel masks after the
    // header.
    const std::size_t tableBytes = 4u * colors + (compression == BI_BITFIELDS ? 12 : 0);
    const std::int64_t colorRows = DibRowsSize(height, DibStride(width, bitCount));
    const std::int64_t maskRows = DibRowsSize(height, DibStride(width, 1));
    // For 32 by 32 pixels at 4 bits the table takes 64 bytes, so the colour rows start at 104;
    // they take 512 bytes, and the mask follows at 616.
    const std::size_t rowsAt = headerSize + tableBytes;
    // Rows the file does not hold make a broken image, whatever their size.
    if (colorRows <= 0 || rowsAt + static_cast<std::uint64_t>(colorRows) > image.size())
        return false;
    if (static_cast<std::uint64_t>(colorRows) > GetDibMemoryCap()) {
        overCap = true;
        return false;
    }

    // The colour part as a bitmap file of its own, read as any bitmap file is.
    std::vector<BYTE> file(14);
    file[0] = 'B';
    file[1] = 'M';
    // Header, table and colour rows are copied; the 1-bit mask stays behind and is read from the
    // original bytes below.
    file.insert(file.end(), image.begin(), image.begin() + static_cast<std::ptrdiff_t>(rowsAt + colorRows));
    // Offsets 2 and 10 are the file header's own fields, the total size and where the rows start.
    // The other two reach past its 14 bytes into the copied header: the height is halved there, or
    // the decoder would look for twice the rows, and the colour count is the corrected one.
    Put32(file, 2, static_cast<DWORD>(file.size()));
    Put32(file, 10, static_cast<DWORD>(14 + rowsAt));
    Put32(file, 14 + 8, static_cast<DWORD>(height));
    Put32(file, 14 + 32, colors);
    CDIBSectionLiteEx colour;
    if (!DecodeBmpForms(file, colour))
        return false;

    const BYTE* rows = image.data() + rowsAt;
    const std::size_t stride = static_cast<std::size_t>(DibStride(width, bitCount));
    bool alpha = false;
    if (bitCount == 32)
        for (std::size_t i = 3; i < static_cast<std::size_t>(colorRows) && !alpha; i += 4)
            alpha = rows[i] != 0;
    const std::size_t maskAt = rowsAt + static_cast<std::size_t>(colorRows);
    // The mask counts only when the fourth bytes hold no alpha. An image that ends before its mask
    // is complete is taken as opaque, not refused.
    const bool mask = !alpha && maskAt + static_cast<std::size_t>(maskRows) <= image.size();
    const std::size_t maskStride = static_cast<std::size_t>(DibStride(width, 1));
    // Gives the picture's sense of the fourth byte, 255 for clear, so stored alpha is inverted:
    // 255 becomes 0.
    auto transparency = [&](std::int32_t x, std::int32_t y) -> BYTE { // y from the bottom
        if (alpha)
            return static_cast<BYTE>(255 - rows[stride * std::size_t(y) + std::size_t(x) * 4 + 3]);
        if (!mask)
            return 0;
        const BYTE bits = image[maskAt + maskStride * std::size_t(y) + std::size_t(x) / 8];
        // The leftmost pixel is the highest bit: x = 10 is found in byte 1 at bit 5.
        return bits >> (7 - x % 8) & 1 ? 255 : 0;
    };
    bool anyTransparent = false;
    for (std::int32_t y = 0; y < height && !anyTransparent; ++y)
        for (std::int32_t x = 0; x < width && !anyTransparent; ++x)
            anyTransparent = transparency(x, y) != 0;
    // An opaque image keeps the form the bitmap decoder gave it and is not widened to 32 bits.
    if (!anyTransparent) {
        picture.Swap(colour);
        picture.m_bAlpha = false;
        return true;
    }
    // Transparent parts make it a 32-bit picture with alpha, as a PNG's do.
    BITMAPINFOHEADER header = PlainBitmapHeader(width, height, 32);
    // Checked again because the result can be far larger than the source rows: a 1-bit image grows
    // up to 32 times.
    if (static_cast<std::uint64_t>(DibRowsSize(height, std::int64_t(width) * 4)) > GetDibMemoryCap() ||
        !picture.CreateFromInfo(&header, nullptr, nullptr)) {
        overCap = true;
        return false;
    }
    for (std::int32_t y = 0; y < height; ++y) {
        BYTE* out = picture.m_pBits + picture.Stride() * std::size_t(y);
        for (std::int32_t x = 0; x < width; ++x, out += 4) {
            // ReadPixel counts rows from the top, while the output and the mask count from the
            // bottom.
            const COLORREF c = colour.ReadPixel(x, height - 1 - y);
            out[0] = GetBValue(c);
            out[1] = GetGValue(c);
            out[2] = GetRValue(c);
            out[3] = transparency(x, y);
        }
    }
    picture.m_bAlpha = true;
    return true;
}

} // namespace

IcoFormat::IcoFormat()
    : ReadOnlyFormat("ICO", {"ICO", "CUR"}, {"image/vnd.microsoft.icon", "image/x-icon"},
                     TrLater("Icon File (*.ICO)"))
{
}

bool IcoFormat::Sniff(std::span<const BYTE> head) const
{
    // A zero word, type 1 for icons or 2 for cursors, and a count of images that is not zero.
    return head.size() >= kDirectorySize && head[0] == 0 && head[1] == 0 && (head[2] == 1 || head[2] == 2) &&
           head[3] == 0 && (head[4] != 0 || head[5] != 0);
}

bool IcoFormat::Read(const std::string& path, CDIBSectionLiteEx& picture, PictureMetadata& metadata,
                     SaveOptions& options, std::string& reason) const
{
    metadata.Clear();
    options = SaveOptions{};
    picture.Reset();
    reason = Tr("Read Error");
    std::vector<BYTE> bytes;
    // Sniff also makes sure that the six directory bytes are there before the type and count are
    // read.
    if (!ReadWholeFile(path, bytes) || !Sniff(bytes))
        return false;
    const std::span<const BYTE> file(bytes);
    const std::size_t count = U16(file, 4);
    // With the whole directory inside the file, the loop can index its entries directly.
    if (kDirectorySize + kEntrySize * count > file.size())
        return false;
    // The largest image, the deepest of those; a width or height byte of 0 means 256.
    std::size_t best = count;
    std::uint64_t bestArea = 0;
    DWORD bestDepth = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t e = kDirectorySize + kEntrySize * i;
        const std::uint64_t w = file[e] ? file[e] : 256, h = file[e + 1] ? file[e + 1] : 256;
        // In a cursor these two bytes hold part of the hot spot, not a depth, so they must not
        // influence the choice.
        const DWORD depth = file[2] == 1 ? U16(file, e + 6) : 0;
        const DWORD size = U32(file, e + 8), at = U32(file, e + 12);
        // An entry that points outside the file is passed over and the others still count.
        // Subtracting after the first test avoids a sum of two 32-bit values that could wrap.
        if (size == 0 || at > file.size() || size > file.size() - at)
            continue;
        // 48 by 48 at 4 bits beats 32 by 32 at 32 bits; depth decides only between equal areas,
        // and the first of full equals stays.
        if (w * h > bestArea || (w * h == bestArea && depth > bestDepth)) {
            best = i;
            bestArea = w * h;
            bestDepth = depth;
        }
    }
    if (best == count)
        return false;
    const std::size_t e = kDirectorySize + kEntrySize * best;
    const std::span<const BYTE> image = file.subspan(U32(file, e + 12), U32(file, e + 8));
    CDIBSectionLiteEx read;
    bool overCap = false;
    if (!(IsPng(image) ? ReadPngImage(image, read, overCap) : ReadBitmapImage(image, read, overCap))) {
        // As every other reader: a picture too large to be made is a load error.
        if (overCap)
            reason = Tr("Load Error");
        return false;
    }
    picture.Swap(read);
    reason.clear();
    return true;
}
