// Feeds arbitrary bytes to the EXIF reader, as a bare TIFF block and as the segments
// of a JPEG file. The upright block must read back as orientation 1 and stay as it is.
// Setting the pixel size touches nothing but its fields.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "document/exif.h"
#include "document/picture_metadata.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ExifReading reading = ReadExif(data, size);
    if (reading.orientation < 1 || reading.orientation > 8 || reading.upright.size() > size)
        __builtin_trap();
    if (!reading.upright.empty()) {
        const ExifReading again = ReadExif(reading.upright.data(), reading.upright.size());
        if (again.orientation != 1 || again.upright != reading.upright)
            __builtin_trap();
    }
    UprightXmp(std::vector<BYTE>(data, data + size));
    // Setting the pixel size changes at most the eight bytes of two fields.
    std::vector<BYTE> sized(data, data + size);
    SetExifPixelSize(sized, 70000, 3);
    std::size_t changed = 0;
    for (std::size_t i = 0; i < size; ++i)
        changed += sized[i] != data[i];
    if (sized.size() != size || changed > 8)
        __builtin_trap();

    if (size == 0)
        return 0;
    if (std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb")) {
        const JpegMetadata metadata = ReadJpegMetadata(file);
        std::fclose(file);
        for (const JpegMarker& marker : JpegMetadataMarkers(metadata.metadata))
            if (marker.payload.size() > 65533)
                __builtin_trap();
    }
    return 0;
}
