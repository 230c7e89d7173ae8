/*
 * Converts a picture by reading each pixel as a colour and writing that colour into a new canvas,
 * whose header is the source's with the depth and table fields reset.
 */
#include "canvas/depth_copy.h"

bool CopyAtDepth(const CDIBSectionLiteEx& picture, int bitCount, bool alpha, CDIBSectionLiteEx& out)
{
    // Emptied before picture is read, so the two must be different objects.
    out.Reset();
    if (picture.IsEmpty() || (bitCount != 24 && bitCount != 32))
        return false;
    BITMAPINFOHEADER header = picture.m_info.bmiHeader;
    header.biBitCount = static_cast<WORD>(bitCount);
    header.biCompression = BI_RGB;
    header.biClrUsed = 0;
    header.biClrImportant = 0;
    header.biSizeImage = 0;
    if (!out.CreateFromInfo(&header, nullptr, nullptr))
        return false;
    out.m_bAlpha = alpha && bitCount == 32;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            out.WritePixel(x, y, picture.ReadPixel(x, y));
    return true;
}
