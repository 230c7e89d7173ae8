// Feeds arbitrary bytes to the recovery copy's reader and, when it takes them, to the
// restore that replays the history's records over the picture. Nothing may read past
// the file or a record; whatever is restored must walk Undo to its start and as many
// Redos back to the same picture.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/daubery_doc.h"
#include "document/recovery_copy.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetDibMemoryCap(std::size_t(64) << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int fd = memfd_create("copy", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    bool written = true;
    for (std::size_t at = 0; at < size && written;) {
        const ssize_t n = write(fd, data + at, size - at);
        written = n > 0;
        at += written ? std::size_t(n) : 0;
    }
    RecoveryCopy copy;
    const bool read = written && ReadRecoveryCopy(fd, copy, false);
    close(fd);
    if (!read)
        return 0;
    CDauberyDoc doc;
    if (!doc.RestoreRecovered(copy))
        return 0;
    const std::vector<BYTE> now(doc.m_picture.m_pBits, doc.m_picture.m_pBits + doc.m_picture.RowBytes());
    std::size_t undone = 0;
    while (doc.CanUndo() && undone < 1000) {
        doc.OnEditUndo();
        ++undone;
    }
    for (std::size_t i = 0; i < undone && doc.CanRedo(); ++i)
        doc.OnEditRedo();
    if (std::vector<BYTE>(doc.m_picture.m_pBits, doc.m_picture.m_pBits + doc.m_picture.RowBytes()) != now)
        __builtin_trap();
    return 0;
}
