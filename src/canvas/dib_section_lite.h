// CDIBSectionLite: the one picture type. A DIB section whose pixel rows are shared by
// the raster layer (through the drawing context) and by direct pixel code (m_pBits).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_objects.h"

// A header followed by room for a full colour table, as the canvas stores it.
struct DIBINFO {
    BITMAPINFOHEADER bmiHeader{};
    RGBQUAD bmiColors[256]{};
};

class CDIBSectionLite {
public:
    CDIBSectionLite();
    virtual ~CDIBSectionLite();
    CDIBSectionLite(const CDIBSectionLite&) = delete;
    CDIBSectionLite& operator=(const CDIBSectionLite&) = delete;

    // Colour-table entries for a header: 2, 4, 16, 256 by depth, 3 at 16 and 32 bits,
    // 0 otherwise; a non-zero biClrUsed not above that replaces it.
    static int ColorTableSize(int bitCount, DWORD compression, DWORD clrUsed);

    // Replaces the canvas by a new bitmap of the header's size and depth. `colors`
    // are the entries following the header (may be null when the header is given
    // through a DIBINFO); `bits` are biSizeImage bytes of rows, or null for zeros.
    bool CreateFromInfo(const BITMAPINFOHEADER* info, const RGBQUAD* colors, const void* bits);
    bool CreateFromInfo(const DIBINFO* info, const void* bits)
    {
        return CreateFromInfo(info ? &info->bmiHeader : nullptr, info ? info->bmiColors : nullptr, bits);
    }
    void Reset();
    // Makes this canvas a copy of `source`; a canvas of the same size and depth keeps
    // its memory.
    bool CopyFrom(const CDIBSectionLite& source);
    // Exchanges the two canvases' bitmaps, headers and palettes; nothing is copied.
    void Swap(CDIBSectionLite& other);
    // Gives this canvas `model`'s header, colours and palette with rows left undefined,
    // for a caller that writes every row; a canvas of the same size and depth keeps its
    // memory. False, with the canvas empty, when no section can be made.
    bool ShapeLike(const CDIBSectionLite& model);
    bool ReplaceColorTable(int count, const RGBQUAD* entries);
    bool BuildPalette();

    CDC* GetDrawingDC(CDC* reference = nullptr, bool selectPalette = true);
    bool ReleaseDrawingDC();
    bool DrawAt(CDC* target, int x, int y, bool forceBackground = false);
    bool DrawStretched(CDC* target, int x, int y, int width, int height, bool forceBackground = false);

    // Reads any form other programs write (OS/2, V4 and V5 headers, top-down, RLE4/RLE8,
    // bitfields); the canvas's own form keeps its header, table and rows as they are.
    bool LoadBmp(const std::string& path);
    // False with errno set when the file could not be written.
    bool SaveBmp(const std::string& path) const;

    bool IsEmpty() const { return m_hDib == nullptr; }
    // A 32-bit picture whose fourth bytes say how transparent each pixel is.
    bool HasAlpha() const { return m_bAlpha && BitCount() == 32; }
    int Width() const { return m_info.bmiHeader.biWidth; }
    int Height() const { return m_info.bmiHeader.biHeight; }
    int BitCount() const { return m_info.bmiHeader.biBitCount; }
    std::size_t Stride() const;
    // Bytes of pixel rows the section holds (stride x height), whatever biSizeImage says.
    std::size_t RowBytes() const;

    HBITMAP m_hDib = nullptr;
    DIBINFO m_info{};
    BYTE* m_pBits = nullptr;
    UINT m_nColorUsage = DIB_RGB_COLORS;
    int m_nColorCount = 0;
    CDC m_dc;
    CPalette m_palette;
    CPalette* m_pPrevPalette = nullptr;
    HBITMAP m_hPrevBitmap = nullptr;
    // The fourth byte of each 32-bit pixel holds its transparency, 255 - alpha: the
    // raster layer writes 0 there, so whatever is drawn lands opaque. Only meaningful
    // at 32 bits with the plain channel layout; creation clears it.
    bool m_bAlpha = false;

protected:
    // The rest of LoadBmp for a file with a V4 or V5 header, read up to its first 40 bytes.
    bool LoadAlphaBmp(std::FILE* file, const BITMAPINFOHEADER& start, std::int64_t bfSize,
                      std::int64_t bfOffBits);
    // CreateFromInfo; with `reuse`, the present section is kept when it has the
    // header's size and row length (its rows are then not cleared).
    bool Create(const BITMAPINFOHEADER* info, const RGBQUAD* colors, const void* bits, bool reuse);
    // Moves another canvas's bitmap, header and palette into this one; `other` ends empty.
    void TakeOver(CDIBSectionLite& other);
    // LoadBmp for every form but the canvas's own, from the file's start.
    bool LoadOtherBmp(std::FILE* file);
    // The colours the section itself holds, entries first..count-1; returns how many.
    int ReadDeviceColorTable(int first, int count, RGBQUAD* out) const;
    bool BuildDefaultPalette(int count);
};
