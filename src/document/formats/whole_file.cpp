/*
 * Opens regular files for the picture readers, either loading all bytes at once or handing out a
 * bare descriptor.
 */
#include "document/formats/whole_file.h"

#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/framework/regular_file.h"
#include "platform/gdi/gdi_objects.h"

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
} // namespace

bool ReadWholeFile(const std::string& path, std::vector<BYTE>& bytes)
{
    std::unique_ptr<std::FILE, FileCloser> file(OpenRegularFile(path));
    struct stat info;
    if (!file || fstat(fileno(file.get()), &info) != 0 || info.st_size <= 0 ||
        static_cast<std::uint64_t>(info.st_size) > GetDibMemoryCap())
        return false;
    // The size is taken once; if the file has shrunk since, the read comes up short and the result
    // is false.
    bytes.resize(static_cast<std::size_t>(info.st_size));
    return std::fread(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}

int OpenRegularDescriptor(const std::string& path)
{
    std::unique_ptr<std::FILE, FileCloser> file(OpenRegularFile(path));
    // The duplicate stays open after the FILE is closed on return.
    return file ? dup(fileno(file.get())) : -1;
}
