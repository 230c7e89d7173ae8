// The body of a fuzz target for one format's reader: the input goes through a file;
// whatever is read must be a whole picture whose every pixel reads, within the memory
// cap, and a refusal must leave no picture and say why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "document/formats/image_format.h"

inline const std::string& FuzzInputPath()
{
    static const std::string path = [] {
        const char* dir = std::getenv("TMPDIR");
        std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/fuzz-format-XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd < 0)
            std::abort();
        close(fd);
        std::atexit([] { unlink(FuzzInputPath().c_str()); });
        return pattern;
    }();
    return path;
}

inline int FuzzFormatRead(const ImageFormat& format, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(FuzzInputPath().c_str(), "wb");
    if (!file)
        return 0;
    const bool written = std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written)
        return 0;
    CDIBSectionLiteEx picture;
    PictureMetadata metadata;
    SaveOptions options;
    std::string reason;
    if (!format.Read(FuzzInputPath(), picture, metadata, options, reason)) {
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
