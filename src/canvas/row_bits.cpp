/*
 * Shifts a run of bits so that it starts on a byte boundary, with a plain copy when it already
 * does.
 */
#include "canvas/row_bits.h"

#include <cstring>

void CopyRowBits(const BYTE* from, std::size_t firstBit, std::size_t bits, BYTE* to)
{
    if (bits == 0)
        return;
    const std::size_t bytes = (bits + 7) / 8;
    const std::size_t at = firstBit / 8;
    const unsigned shift = static_cast<unsigned>(firstBit % 8);
    if (shift == 0) {
        std::memcpy(to, from + at, bytes);
    } else {
        // The byte after is read only where the run still reaches into it.
        const std::size_t lastSource = (firstBit + bits - 1) / 8;
        for (std::size_t k = 0; k < bytes; ++k) {
            // For firstBit = 6 and bits = 4, the low 2 bits of byte 0 move to the top and byte 1
            // supplies the rest.
            unsigned v = static_cast<unsigned>(from[at + k]) << shift;
            if (at + k + 1 <= lastSource)
                v |= static_cast<unsigned>(from[at + k + 1]) >> (8 - shift);
            to[k] = static_cast<BYTE>(v);
        }
    }
    // With 3 bits left over the mask is 0xE0, keeping the top three.
    if (const unsigned tail = static_cast<unsigned>(bits % 8))
        to[bytes - 1] &= static_cast<BYTE>(0xFF00u >> tail);
}
