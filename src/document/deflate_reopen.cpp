#include "document/deflate_reopen.h"

#include <zlib.h>

// libdeflate does not say where its last block starts, so the stream is walked block
// by block with zlib, which stops at each block's end when asked.
bool ReopenDeflateEnd(std::vector<BYTE>& out)
{
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK)
        return false;
    BYTE junk[1 << 15];
    z.next_in = out.data();
    z.avail_in = static_cast<uInt>(out.size());
    std::size_t headerByte = 0; // where the block being read starts
    BYTE headerBit = 1;
    int unused = -1; // bits of padding after the last block
    for (;;) {
        z.next_out = junk;
        z.avail_out = sizeof junk;
        if (inflate(&z, Z_BLOCK) != Z_OK)
            break;
        if (!(z.data_type & 128))
            continue;
        // At the end of a block: the next header starts at the first unused bit.
        const int bits = z.data_type & 7;
        const std::size_t used = static_cast<std::size_t>(z.next_in - out.data());
        if (z.data_type & 64) {
            if (used == out.size())
                unused = bits;
            break;
        }
        headerByte = bits ? used - 1 : used;
        headerBit = static_cast<BYTE>(bits ? 0x100 >> bits : 1);
    }
    inflateEnd(&z);
    if (unused < 0 || !(out[headerByte] & headerBit))
        return false;
    out[headerByte] &= static_cast<BYTE>(~headerBit);
    // The padding after the last code is zero, the start of a stored block's header;
    // a header needs three bits, else it goes on into one more byte.
    out.back() &= static_cast<BYTE>((0x100 >> unused) - 1);
    if (unused < 3)
        out.push_back(0);
    out.insert(out.end(), {0x00, 0x00, 0xFF, 0xFF});
    return true;
}
