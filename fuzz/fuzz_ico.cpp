// Feeds arbitrary bytes to the icon reader (bitmap images with their masks, PNG images).
#include "document/formats/ico_format.h"
#include "format_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetDibMemoryCap(std::size_t(64) << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzFormatRead(IcoFormat(), data, size);
}
