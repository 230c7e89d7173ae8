// Feeds arbitrary bytes to the icon reader through a file; whatever it reads must be a
// whole picture whose every pixel reads, within the memory cap.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "document/formats/ico_format.h"

namespace {

std::string g_input;

void Cleanup()
{
    unlink(g_input.c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetDibMemoryCap(std::size_t(64) << 20);
    const char* dir = std::getenv("TMPDIR");
    g_input = std::string(dir && *dir ? dir : "/tmp") + "/fuzz-ico-XXXXXX";
    const int fd = mkstemp(g_input.data());
    if (fd < 0)
        std::abort();
    close(fd);
    std::atexit(Cleanup);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(g_input.c_str(), "wb");
    if (!file)
        return 0;
    const bool written = std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written)
        return 0;
    CDIBSectionLiteEx picture;
    PictureMetadata metadata;
    SaveOptions options;
    std::string reason;
    if (!IcoFormat().Read(g_input, picture, metadata, options, reason)) {
        if (!picture.IsEmpty() || reason.empty())
            __builtin_trap();
        return 0;
    }
    if (picture.IsEmpty() || picture.RowBytes() > GetDibMemoryCap())
        __builtin_trap();
    if (picture.RowBytes() > (std::size_t(4) << 20))
        return 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (picture.ReadPixel(x, y) == PIXEL_OUTSIDE)
                __builtin_trap();
    return 0;
}
