// Feeds arbitrary bytes to LoadBmp through a file; whatever loads must read in
// every pixel, save, and load back as the same picture.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "canvas/dib_section_lite_ex.h"

namespace {

// Both paths are made once at start-up and used again for each input: the first file carries the
// fuzz bytes in, the second takes the saved picture.
std::string g_input;
std::string g_output;

std::string TempPath(const char* stem)
{
    const char* dir = std::getenv("TMPDIR");
    std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/" + stem + "-XXXXXX";
    // mkstemp fills in the six X's in place and creates the file, which reserves the name. Only
    // the path is needed later, so the descriptor is closed at once.
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        std::abort();
    close(fd);
    return pattern;
}

void Cleanup()
{
    unlink(g_input.c_str());
    unlink(g_output.c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetDibMemoryCap(std::size_t(64) << 20);
    g_input = TempPath("fuzz-load-bmp-in");
    g_output = TempPath("fuzz-load-bmp-out");
    std::atexit(Cleanup);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(g_input.c_str(), "wb");
    if (!file)
        return 0;
    // Buffered bytes may fail only when the file is closed, so both results count; a partly
    // written file would not be the input under test.
    const bool written = std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written)
        return 0;

    CDIBSectionLiteEx canvas;
    if (!canvas.LoadBmp(g_input))
        return 0;
    if (canvas.m_info.bmiHeader.biSizeImage > canvas.RowBytes() || canvas.m_nColorCount > 256)
        __builtin_trap();
    // Pictures with more than 4 MiB of rows stop here, after the header checks, which keeps the
    // pixel loop and the save short.
    if (canvas.RowBytes() > (std::size_t(4) << 20))
        return 0;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (canvas.ReadPixel(x, y) == PIXEL_OUTSIDE)
                __builtin_trap();
    if (!canvas.SaveBmp(g_output))
        __builtin_trap();
    // A save writes every row, so a picture from a short file comes back whole.
    DIBINFO expected = canvas.m_info;
    // The check above lets biSizeImage be smaller than the full rows, so the expected header takes
    // the full size before the two are compared byte by byte.
    expected.bmiHeader.biSizeImage = static_cast<DWORD>(canvas.RowBytes());
    CDIBSectionLiteEx back;
    if (!back.LoadBmp(g_output) || std::memcmp(&back.m_info, &expected, sizeof(DIBINFO)) != 0 ||
        std::memcmp(back.m_pBits, canvas.m_pBits, canvas.RowBytes()) != 0)
        __builtin_trap();
    return 0;
}
