#include "canvas/core_bands.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

std::atomic<int> g_threads{0};

// Starting a thread costs some tens of microseconds: a band below this much memory
// would take less than that.
constexpr std::uint64_t kLeastBandBytes = std::uint64_t{1} << 20;
constexpr long long kBandsPerThread = 4;

} // namespace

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
    // More bands than threads, taken in turn: a thread the system holds back (the
    // machine busy with other programs) leaves its share to the others instead of
    // keeping them all waiting at the end.
    const long long bands = std::min<long long>(count, parts * kBandsPerThread);
    std::atomic<long long> next{0};
    // A band that throws (memory for its scratch rows ran out) stops the rest; the
    // first exception reaches the caller, as it would on one thread.
    std::mutex failing;
    std::exception_ptr failure;
    auto takeBands = [&] {
        try {
            for (long long i = next++; i < bands; i = next++)
                work(static_cast<int>(count * i / bands), static_cast<int>(count * (i + 1) / bands));
        } catch (...) {
            next = bands;
            std::lock_guard<std::mutex> lock(failing);
            if (!failure)
                failure = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(parts - 1));
    for (long long i = 1; i < parts; ++i) {
        try {
            helpers.emplace_back(takeBands);
        } catch (const std::system_error&) {
            // No thread to be had: the others share its bands.
            break;
        }
    }
    takeBands();
    for (std::thread& t : helpers)
        t.join();
    if (failure)
        std::rethrow_exception(failure);
}
