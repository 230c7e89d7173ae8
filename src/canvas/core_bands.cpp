#include "canvas/core_bands.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace {

std::atomic<int> g_threads{0};

// Starting a thread costs some tens of microseconds: a band below this much memory
// would take less than that.
constexpr std::uint64_t kLeastBandBytes = std::uint64_t{1} << 20;

} // namespace

int AvailableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0)
            return n;
    }
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? static_cast<int>(n) : 1;
}

void SetPictureThreads(int threads)
{
    g_threads = std::max(threads, 0);
}

void RunInBands(int count, std::uint64_t bytes, const std::function<void(int first, int end)>& work)
{
    if (count <= 0)
        return;
    const int chosen = g_threads;
    const std::uint64_t wanted = chosen > 0
                                     ? static_cast<std::uint64_t>(chosen)
                                     : std::min<std::uint64_t>(static_cast<std::uint64_t>(AvailableCores()),
                                                               bytes / kLeastBandBytes + 1);
    const long long parts =
        static_cast<long long>(std::min<std::uint64_t>(wanted, static_cast<std::uint64_t>(count)));
    if (parts <= 1) {
        work(0, count);
        return;
    }
    auto band = [&](long long i) {
        work(static_cast<int>(count * i / parts), static_cast<int>(count * (i + 1) / parts));
    };
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(parts - 1));
    for (long long i = 1; i < parts; ++i) {
        try {
            helpers.emplace_back(band, i);
        } catch (const std::system_error&) {
            // No thread to be had: this one does the band.
            band(i);
        }
    }
    band(0);
    for (std::thread& t : helpers)
        t.join();
}
