/*
 * Packs a picture into one contiguous block: the head first, then its rows from the bottom up.
 */
#include "platform/framework/clipboard_picture.h"

#include <cstring>

void CClipboardPicture::WriteBlock(BYTE* out) const
{
    const std::vector<BYTE>& head = Head();
    std::memcpy(out, head.data(), head.size());
    out += head.size();
    std::vector<BYTE> scratch;
    for (int r = 0; r < Rows(); ++r, out += Stride())
        ReadRow(r, out, scratch);
}
