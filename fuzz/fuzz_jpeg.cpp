// Feeds arbitrary bytes to the JPEG decoder, from a stream and from a path.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "document/jpeg_adapter.h"
#include "platform/gdi/gdi_objects.h"

namespace {

// Holds the rows in a heap buffer sized from what Begin is told, so that ASan can see a write past
// the last row.
class CheckedTarget : public JpegRowTarget {
public:
    bool Begin(unsigned width, unsigned height) override
    {
        m_width = width;
        m_height = height;
        // Widened before multiplying: 40000 x 40000 x 3 is 4.8 billion, which would wrap in 32
        // bits.
        m_rows.assign(std::size_t(width) * height * 3, 0);
        return true;
    }
    BYTE* Row(unsigned y) override
    {
        // Until Begin has run the height is 0, so asking for any row traps.
        if (y >= m_height)
            __builtin_trap();
        return m_rows.data() + std::size_t(m_width) * 3 * y;
    }

private:
    unsigned m_width = 0;
    unsigned m_height = 0;
    std::vector<BYTE> m_rows;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetDibMemoryCap(std::size_t(64) << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The cast is harmless because "rb" only reads the fuzzer's bytes.
    if (std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb")) {
        CheckedTarget target;
        DecodeJpeg(file, target);
        std::fclose(file);
    }
    // The document's reader takes a path: give it one onto an in-memory file.
    int fd = memfd_create("fuzz-jpeg", 0);
    if (fd < 0)
        return 0;
    // Opening the /proc path starts at offset 0, so the write needs no rewind; fd must stay open
    // until the decode returns.
    if (write(fd, data, size) == static_cast<ssize_t>(size)) {
        CheckedTarget target;
        DecodeJpegFile("/proc/self/fd/" + std::to_string(fd), target);
    }
    close(fd);
    return 0;
}
