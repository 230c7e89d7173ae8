// Feeds arbitrary bytes to the packed-block reader of Paste. The reader must never
// read past the block; whatever it accepts must pack again into a block it reads
// back as the same canvas.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "canvas/dib_section_lite_ex.h"
#include "canvas/packed_dib.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetDibMemoryCap(std::size_t(64) << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An exact copy, so that ASan sees any read past the block's end.
    std::vector<BYTE> block(data, data + size);
    CDIBSectionLiteEx canvas;
    if (!ReadPackedDib(block.data(), block.size(), canvas)) {
        if (!canvas.IsEmpty())
            __builtin_trap();
        return 0;
    }
    const std::vector<BYTE> again = MakePackedDib(canvas);
    CDIBSectionLiteEx back;
    if (again.empty() || !ReadPackedDib(again.data(), again.size(), back) || MakePackedDib(back) != again)
        __builtin_trap();
    return 0;
}
