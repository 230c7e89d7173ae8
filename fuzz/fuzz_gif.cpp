// Feeds arbitrary bytes to the GIF reader (giflib, the first frame).
#include "document/formats/gif_format.h"
#include "format_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetDibMemoryCap(std::size_t(64) << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzFormatRead(GifFormat(), data, size);
}
