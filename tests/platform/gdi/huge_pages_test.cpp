// Buffers of picture size are marked for huge pages before their first touch: the
// kernel shows the mark as "hg" among the mapping's flags in /proc/self/smaps.
#include "platform/gdi/huge_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/gdi/gdi_objects.h"

namespace {

// The flags of the mapping that holds `p`, or "" when it is not found.
std::string FlagsOf(const void* p)
{
    std::ifstream smaps("/proc/self/smaps");
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t begin = 0, end = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> begin >> dash >> end && dash == '-') {
            inside = begin <= at && at < end;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0)
            return line + " ";
    }
    return "";
}

bool Marked(const void* p)
{
    return FlagsOf(p).find(" hg ") != std::string::npos;
}

class HugePages : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (access("/sys/kernel/mm/transparent_hugepage", F_OK) != 0)
            GTEST_SKIP() << "this kernel has no transparent huge pages";
        if (FlagsOf(&m_probe).empty())
            GTEST_SKIP() << "/proc/self/smaps shows no VmFlags";
    }
    int m_probe = 0;
};

TEST_F(HugePages, OnlyWholeHugePagesInsideTheBufferAreMarked)
{
    constexpr std::size_t kHuge = std::size_t{1} << 21;
    const std::size_t size = 8 * kHuge;
    auto* map = static_cast<unsigned char*>(
        mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(map, MAP_FAILED);
    const std::uintptr_t aligned = (reinterpret_cast<std::uintptr_t>(map) + kHuge - 1) & ~(kHuge - 1);
    auto* start = reinterpret_cast<unsigned char*>(aligned) + 4096;
    // A buffer starting just past a huge page's start and ending inside a later one.
    AdviseHugePages(start, 3 * kHuge);
    EXPECT_FALSE(Marked(start)) << "the part before the first whole huge page";
    EXPECT_TRUE(Marked(start + kHuge));
    EXPECT_TRUE(Marked(start + 3 * kHuge - 8192));
    EXPECT_FALSE(Marked(start + 3 * kHuge - 100)) << "the part after the last whole one";
    munmap(map, size);

    // Too small for one whole huge page: nothing is asked.
    auto* small = static_cast<unsigned char*>(
        mmap(nullptr, kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(small, MAP_FAILED);
    AdviseHugePages(small, kHuge - 1);
    EXPECT_FALSE(Marked(small));
    munmap(small, kHuge);
}

TEST_F(HugePages, APictureOfPhotoSizeIsMarked)
{
    BITMAPINFOHEADER header = PlainBitmapHeader(3000, 2000, 24);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(&header, nullptr, &bits);
    ASSERT_NE(dib, nullptr);
    EXPECT_TRUE(Marked(static_cast<unsigned char*>(bits) + (std::size_t{1} << 22)));
    DeleteObject(dib);
}

} // namespace
