/*
 * Creates, re-describes and frees the pixel memory of DIB sections. A header is first checked and
 * turned into row size, total size, masks and colour table in a scratch section that owns no
 * memory. Creation then tests the total against a process-wide cap, takes zeroed memory from the
 * heap or from mmap, and records which, because the destructor must release it the same way.
 * Re-describing runs the same check but changes only how the existing bytes are read.
 */
#include <sys/mman.h>

#include <bit>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/huge_pages.h"

namespace {

// Limit in bytes for one section, not for the sum of all; 1 GiB until changed. Only creation reads
// it, so lowering it leaves existing sections alone.
std::size_t g_memoryCap = std::size_t{1} << 30;

// Below this the heap is quicker; above it fresh zero pages and huge pages win.
constexpr std::size_t kMapThreshold = std::size_t{1} << 21;

bool ValidBitCount(int bits)
{
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// One contiguous run of bits, inside the pixel, not shared with another channel.
bool ValidMasks(const DWORD masks[3], int bits)
{
    DWORD seen = 0;
    // Shifting a 32-bit value by 32 is undefined, hence the separate case. At 16 bits the limit is
    // 0xFFFF.
    DWORD limit = bits == 32 ? 0xFFFFFFFFu : (DWORD{1} << bits) - 1;
    for (int i = 0; i < 3; ++i) {
        DWORD m = masks[i];
        if (m == 0 || (m & ~limit) || (m & seen))
            return false;
        // Moved down to bit 0, an unbroken run has the form 2^n - 1 and shares no bit with its
        // successor. 0x07E0 becomes 0x3F, and 0x3F & 0x40 is 0; 0x0F0F & 0x0F10 leaves 0x0F00 and
        // is refused. Zero was rejected above, so the shift stays below 32.
        DWORD shifted = m >> std::countr_zero(m);
        if ((shifted & (shifted + 1)) != 0)
            return false;
        seen |= m;
    }
    return true;
}

} // namespace

std::size_t GetDibMemoryCap()
{
    return g_memoryCap;
}

void SetDibMemoryCap(std::size_t bytes)
{
    g_memoryCap = bytes;
}

DibSection::~DibSection()
{
    if (!bits)
        return;
    // munmap needs the length that was mapped, so byteSize must keep its value for the section's
    // whole life.
    if (mapped)
        munmap(bits, byteSize);
    else
        std::free(bits);
}

namespace {

// Everything of a section but its memory: header, colour table and masks, row sizes.
// False when the header is not one a section can have.
bool Describe(DibSection& dib, const BITMAPINFOHEADER* header, const RGBQUAD* colors)
{
    if (!header || header->biWidth <= 0 || header->biHeight <= 0 || !ValidBitCount(header->biBitCount))
        return false;
    const int bitCount = header->biBitCount;
    DWORD masks[3] = {0, 0, 0};
    if (header->biCompression == BI_BITFIELDS) {
        if ((bitCount != 16 && bitCount != 32) || !colors)
            return false;
        // With BI_BITFIELDS the colour pointer carries three channel masks instead of a table, so
        // it must point to at least 12 readable bytes.
        std::memcpy(masks, colors, sizeof masks);
        if (!ValidMasks(masks, bitCount))
            return false;
    } else if (header->biCompression == BI_RGB) {
        if (bitCount == 16) {
            masks[0] = 0x7C00;
            masks[1] = 0x03E0;
            masks[2] = 0x001F;
        } else if (bitCount == 32) {
            masks[0] = 0x00FF0000;
            masks[1] = 0x0000FF00;
            masks[2] = 0x000000FF;
        }
    } else {
        return false;
    }

    const std::uint64_t rowBits = static_cast<std::uint64_t>(header->biWidth) * bitCount;
    // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, which round up to 4 words or
    // 16 bytes. The stride is at most 4 bytes per pixel, so even the largest width and height stay
    // below 2^64 and the total cannot wrap before it meets the cap.
    const std::uint64_t stride = (rowBits + 31) / 32 * 4;
    dib.header = *header;
    dib.header.biSize = sizeof(BITMAPINFOHEADER);
    dib.header.biPlanes = 1;
    dib.stride = stride;
    dib.byteSize = stride * static_cast<std::uint64_t>(header->biHeight);
    std::memcpy(dib.masks, masks, sizeof masks);
    dib.colorCount = 0;
    if (bitCount <= 8) {
        int n = 1 << bitCount;
        // Zero, or a count larger than the depth can index, means a full table. At 4 bits a count
        // of 5 gives 5 entries and a count of 20 gives 16.
        if (header->biClrUsed != 0 && header->biClrUsed <= static_cast<DWORD>(n))
            n = static_cast<int>(header->biClrUsed);
        dib.colorCount = n;
        for (int i = 0; i < n; ++i) {
            if (colors) {
                dib.colors[i] = colors[i];
            } else {
                // Without a table the indices read as an even grey ramp (black and white at 1 bit).
                BYTE g = static_cast<BYTE>(n > 1 ? i * 255 / (n - 1) : 0);
                // Four entries become 0, 85, 170 and 255. A table of one entry is black, which
                // also avoids dividing by n - 1 = 0.
                dib.colors[i] = RGBQUAD{g, g, g, 0};
            }
            dib.colors[i].rgbReserved = 0;
        }
    }
    return true;
}

} // namespace

HBITMAP CreateDIBSection(const BITMAPINFOHEADER* header, const RGBQUAD* colors, void** bitsOut)
{
    // Cleared first, so a caller sees null after every failure below.
    if (bitsOut)
        *bitsOut = nullptr;
    DibSection description;
    if (!Describe(description, header, colors) || description.byteSize > g_memoryCap)
        return nullptr;
    const std::size_t total = description.byteSize;

    void* memory = nullptr;
    bool mapped = false;
    // Both ways hand out zeroed memory, so a new section starts with all its bits clear.
    if (total >= kMapThreshold) {
        memory = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            return nullptr;
        AdviseHugePages(memory, total);
        mapped = true;
    } else {
        memory = std::calloc(1, total);
        if (!memory)
            return nullptr;
    }

    auto* dib = new DibSection;
    dib->header = description.header;
    std::memcpy(dib->colors, description.colors, sizeof dib->colors);
    dib->colorCount = description.colorCount;
    std::memcpy(dib->masks, description.masks, sizeof dib->masks);
    dib->stride = description.stride;
    dib->byteSize = total;
    dib->bits = static_cast<BYTE*>(memory);
    dib->mapped = mapped;
    if (bitsOut)
        *bitsOut = dib->bits;
    return dib;
}

// Changes the meaning of the pixels without moving them. Width, height and stride must all match:
// new 16-bit masks are accepted, but 8 to 16 bits at width 100 is refused because the rows grow
// from 100 to 200 bytes. On failure the section is unchanged.
bool RedescribeDIBSection(HBITMAP dib, const BITMAPINFOHEADER* header, const RGBQUAD* colors)
{
    DibSection description;
    if (!dib || !dib->bits || !Describe(description, header, colors) ||
        description.header.biWidth != dib->header.biWidth ||
        description.header.biHeight != dib->header.biHeight || description.stride != dib->stride ||
        description.byteSize != dib->byteSize)
        return false;
    dib->header = description.header;
    std::memcpy(dib->colors, description.colors, sizeof dib->colors);
    dib->colorCount = description.colorCount;
    std::memcpy(dib->masks, description.masks, sizeof dib->masks);
    return true;
}
