// Feeds arbitrary bytes to the HEIF reader (libheif: HEIC and AVIF alike, the primary
// image with its transformations).
#include "document/formats/heic_format.h"
#include "format_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetDibMemoryCap(std::size_t(64) << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzFormatRead(HeicFormat(), data, size);
}
