/*
 * Settles a file's kind on an open descriptor before handing it to stdio.
 */
#include "platform/framework/regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool IsSpecialFile(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

std::FILE* OpenRegularFile(const std::string& path)
{
    // O_NONBLOCK stops a pipe without a writer from holding up the open; O_NOCTTY keeps a terminal
    // from becoming the controlling one.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return nullptr;
    }
    // Reads of a regular file never wait anyway; the flag goes for the library's sake.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = fdopen(fd, "rb");
    if (!file) {
        // close() may overwrite errno, so the cause of the fdopen failure is carried across it.
        const int error = errno;
        close(fd);
        errno = error;
    }
    return file;
}
