// Feeds arbitrary bytes to the PNG decoder and encodes whatever it accepts.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "document/png_adapter.h"
#include "platform/gdi/gdi_objects.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetDibMemoryCap(std::size_t(64) << 20);
    return 0;
}

// Decodes the input from memory, checks the row store against its own header, then passes it to
// the encoder, which must accept it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (!file)
        return 0;
    DecodedBitmap bitmap;
    const bool decoded = DecodePng(file, bitmap);
    std::fclose(file);
    if (!decoded)
        return 0;
    const BITMAPINFOHEADER& header = bitmap.info.bmiHeader;
    // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, and (72 + 31) / 32 * 4 gives
    // 12 bytes, not 9.
    const std::size_t stride = (std::size_t(header.biWidth) * header.biBitCount + 31) / 32 * 4;
    if (bitmap.rows.size() != stride * std::size_t(header.biHeight) ||
        bitmap.rows.size() != header.biSizeImage)
        __builtin_trap();
    if (std::FILE* sink = std::fopen("/dev/null", "wb")) {
        // The source only points into bitmap, so bitmap has to outlive the encoding.
        PngSource source{&header, bitmap.info.bmiColors, int(header.biClrUsed), bitmap.rows.data()};
        if (!EncodePng(sink, source))
            __builtin_trap();
        std::fclose(sink);
    }
    return 0;
}
