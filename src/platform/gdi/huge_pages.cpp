/*
 * Rounds the start up and the end down to 2 MiB boundaries and passes what lies between to
 * madvise, whose result is ignored because the advice is optional.
 */
#include "platform/gdi/huge_pages.h"

#include <sys/mman.h>

#include <cstdint>

void AdviseHugePages(void* data, std::size_t bytes)
{
    constexpr std::uintptr_t kHuge = std::uintptr_t{1} << 21;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    if (!data || bytes < kHuge || begin > UINTPTR_MAX - bytes)
        return;
    const std::uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kHuge - 1);
    // A 2 MiB buffer starting at 1 MiB rounds to 2 MiB at both ends, so nothing is marked.
    if (first < last)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}
