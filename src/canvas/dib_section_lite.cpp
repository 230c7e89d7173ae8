/*
 * Owns a DIB section together with its header, colour table and palette, and keeps these in step
 * as canvases are made, copied, swapped and emptied. Creation, shaping and copying all go through
 * Create, which empties the canvas first and fills it only after the header passes its checks.
 * Reset is the common way back to the empty state, also after a failure halfway. The drawing
 * context is released before a bitmap is deleted or changes hands, as GDI does not delete a bitmap
 * that is still selected.
 */
#include "canvas/dib_section_lite.h"

#include <algorithm>
#include <cstring>

#include "canvas/dib_geometry.h"

CDIBSectionLite::CDIBSectionLite() = default;

CDIBSectionLite::~CDIBSectionLite()
{
    Reset();
}

// At 8 bits a clrUsed of 17 gives 17, while 0 or 300 gives the full 256. At 24 bits the result is
// 0 whatever clrUsed says.
int CDIBSectionLite::ColorTableSize(int bitCount, DWORD compression, DWORD clrUsed)
{
    int entries = 0;
    switch (bitCount) {
    case 1:
        entries = 2;
        break;
    case 2:
        entries = 4;
        break;
    case 4:
        entries = 16;
        break;
    case 8:
        entries = 256;
        break;
    // Room for the three channel masks, whatever the compression says.
    case 16:
    case 32:
        entries = 3;
        break;
    default:
        entries = 0;
        break;
    }
    if (clrUsed != 0 && clrUsed <= static_cast<DWORD>(entries))
        return static_cast<int>(clrUsed);
    return entries;
}

bool CDIBSectionLite::CreateFromInfo(const BITMAPINFOHEADER* info, const RGBQUAD* colors, const void* bits)
{
    return Create(info, colors, bits, false);
}

// The arguments must not point into this canvas, because Reset clears m_info before they are read.
// When colors is null the table stays zeroed.
bool CDIBSectionLite::Create(const BITMAPINFOHEADER* info, const RGBQUAD* colors, const void* bits,
                             bool reuse)
{
    // The section is kept only when the caller writes every row afterwards.
    HBITMAP kept = nullptr;
    if (reuse && m_hDib) {
        ReleaseDrawingDC();
        kept = m_hDib;
        // Nulled so that the Reset below does not delete the bitmap being kept.
        m_hDib = nullptr;
    }
    Reset();
    if (!info || info->biWidth <= 0 || info->biHeight <= 0 || !IsCanvasDepth(info->biBitCount))
        return false;
    const bool masked = info->biBitCount == 16 || info->biBitCount == 32;
    if (info->biCompression != BI_RGB && !(info->biCompression == BI_BITFIELDS && masked))
        return false;
    const std::int64_t rowBytes = DibRowBytes(*info);
    // biSizeImage and a file's bfSize are 32-bit: rows beyond them cannot be described.
    constexpr std::int64_t kLargestRows = 0xFFFFFFFFll - 54 - 4 * 256;
    // Past this check the row size fits in 32 bits, which the cast to DWORD further down relies
    // on.
    if (rowBytes <= 0 || rowBytes > kLargestRows || static_cast<std::uint64_t>(rowBytes) > GetDibMemoryCap())
        return false;

    const int count = ColorTableSize(info->biBitCount, info->biCompression, info->biClrUsed);
    m_nColorCount = count;
    m_info.bmiHeader = *info;
    m_info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    m_info.bmiHeader.biPlanes = 1;
    if (colors && count > 0)
        std::memcpy(m_info.bmiColors, colors, sizeof(RGBQUAD) * static_cast<std::size_t>(count));

    void* pixels = nullptr;
    // If the old section cannot take the new header, it is deleted before a new one is made, so
    // the two do not occupy memory together.
    if (kept && RedescribeDIBSection(kept, &m_info.bmiHeader, m_info.bmiColors)) {
        m_hDib = kept;
        pixels = kept->bits;
        kept = nullptr;
    } else {
        if (kept) {
            ::DeleteObject(kept);
            kept = nullptr;
        }
        m_hDib = CreateDIBSection(&m_info.bmiHeader, m_info.bmiColors, &pixels);
    }
    if (!m_hDib || !pixels) {
        Reset();
        return false;
    }
    m_pBits = static_cast<BYTE*>(pixels);

    // A creator may name fewer bytes than the rows hold (a short file), never more:
    // every later copy of biSizeImage bytes must stay inside the section.
    DWORD& sizeImage = m_info.bmiHeader.biSizeImage;
    // Ten by ten pixels at 24 bits have a stride of 32 and 320 bytes of rows: a stated 0 or 400
    // becomes 320, a stated 200 stays. When bits is given it must hold that many bytes.
    if (sizeImage == 0 || sizeImage > static_cast<std::uint64_t>(rowBytes))
        sizeImage = static_cast<DWORD>(rowBytes);
    if (bits)
        std::memcpy(m_pBits, bits, sizeImage);

    if (!BuildPalette()) {
        Reset();
        return false;
    }
    return true;
}

void CDIBSectionLite::Reset()
{
    ReleaseDrawingDC();
    if (m_hDib) {
        ::DeleteObject(m_hDib);
        m_hDib = nullptr;
    }
    m_pBits = nullptr;
    if (m_palette.GetSafeHandle())
        m_palette.DeleteObject();
    m_info = DIBINFO{};
    m_nColorUsage = DIB_RGB_COLORS;
    m_nColorCount = 0;
    m_bAlpha = false;
}

// An empty source empties this canvas too and returns false; copying a canvas onto itself changes
// nothing.
bool CDIBSectionLite::CopyFrom(const CDIBSectionLite& source)
{
    if (&source == this)
        return !IsEmpty();
    if (source.IsEmpty()) {
        Reset();
        return false;
    }
    if (!ShapeLike(source))
        return false;
    // All rows, not only biSizeImage bytes: pixels drawn above a short file's data
    // belong to the picture too, and a copy of the picture must not lose them.
    std::memcpy(m_pBits, source.m_pBits, std::min(RowBytes(), source.RowBytes()));
    return true;
}

bool CDIBSectionLite::ShapeLike(const CDIBSectionLite& model)
{
    if (&model == this)
        return !IsEmpty();
    if (model.IsEmpty()) {
        Reset();
        return false;
    }
    // A section of the same size and depth is reused: its pages are already there,
    // where fresh memory would fault each one in again.
    if (!Create(&model.m_info.bmiHeader, model.m_info.bmiColors, nullptr, true))
        return false;
    ReplaceColorTable(model.m_nColorCount, model.m_info.bmiColors);
    BuildPalette();
    // Create went through Reset, which cleared the mark, so it is carried over here.
    m_bAlpha = model.m_bAlpha;
    return true;
}

// The number of entries stays what creation set: 4 colours given to a 16-entry table leave the
// other 12 black, and of 20 only 16 are taken. The entries must not be this canvas's own table,
// which is cleared first. The palette is not touched, so callers follow with BuildPalette.
bool CDIBSectionLite::ReplaceColorTable(int count, const RGBQUAD* entries)
{
    if (IsEmpty() || !entries || count <= 0 || m_nColorCount == 0 || count > 256)
        return false;
    std::fill(m_info.bmiColors, m_info.bmiColors + m_nColorCount, RGBQUAD{});
    std::memcpy(m_info.bmiColors, entries,
                sizeof(RGBQUAD) * static_cast<std::size_t>(std::min(m_nColorCount, count)));
    return true;
}

// Rows are padded to whole 4-byte units: 3 pixels at 24 bits are 9 bytes of data in a stride of
// 12.
std::size_t CDIBSectionLite::Stride() const
{
    if (IsEmpty())
        return 0;
    return static_cast<std::size_t>(DibStride(Width(), BitCount()));
}

std::size_t CDIBSectionLite::RowBytes() const
{
    return IsEmpty() ? 0 : static_cast<std::size_t>(DibRowBytes(m_info.bmiHeader));
}

// Drawing contexts are not exchanged, only released, so each canvas needs a new one afterwards.
void CDIBSectionLite::Swap(CDIBSectionLite& other)
{
    if (&other == this)
        return;
    ReleaseDrawingDC();
    other.ReleaseDrawingDC();
    std::swap(m_hDib, other.m_hDib);
    std::swap(m_pBits, other.m_pBits);
    std::swap(m_info, other.m_info);
    std::swap(m_nColorUsage, other.m_nColorUsage);
    std::swap(m_nColorCount, other.m_nColorCount);
    std::swap(m_bAlpha, other.m_bAlpha);
    // Both palettes are detached before either is attached, so no handle has two owners at any
    // moment.
    HGDIOBJ mine = m_palette.GetSafeHandle() ? m_palette.Detach() : nullptr;
    HGDIOBJ theirs = other.m_palette.GetSafeHandle() ? other.m_palette.Detach() : nullptr;
    if (theirs)
        m_palette.Attach(theirs);
    if (mine)
        other.m_palette.Attach(mine);
}

void CDIBSectionLite::TakeOver(CDIBSectionLite& other)
{
    if (&other == this)
        return;
    Reset();
    other.ReleaseDrawingDC();
    m_hDib = other.m_hDib;
    m_pBits = other.m_pBits;
    m_info = other.m_info;
    m_nColorUsage = other.m_nColorUsage;
    m_nColorCount = other.m_nColorCount;
    m_bAlpha = other.m_bAlpha;
    if (other.m_palette.GetSafeHandle())
        m_palette.Attach(other.m_palette.Detach());
    // Without these two lines the Reset below would delete the bitmap this canvas has just taken.
    other.m_hDib = nullptr;
    other.m_pBits = nullptr;
    other.Reset();
}
