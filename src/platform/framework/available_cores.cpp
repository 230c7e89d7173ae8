/*
 * Counts the cores in the process's affinity mask; if that is unreadable or empty, the standard
 * library's count stands in, and 1 if that is 0.
 */
#include "platform/framework/available_cores.h"

#include <sched.h>

#include <thread>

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
