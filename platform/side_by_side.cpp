/*
 * Starts parts 1 onwards on std::jthread objects and then runs part 0 on the calling thread; the
 * jthreads join when their vector is destroyed at return. Cores are counted from the process's
 * affinity mask, with the hardware count as a fallback.
 */
#include "platform/side_by_side.h"

#include <sched.h>

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

void runSideBySide(int parts, const std::function<void(int part)>& part) {
    std::vector<std::jthread> helpers;
    for (int k = 1; k < parts; ++k) {
        try {
            helpers.emplace_back(part, k);
        } catch (const std::system_error&) {
            // When no thread can be made, this part runs here at once, before any later part is
            // started.
            part(k);
        }
    }
    if (parts > 0) part(0);
}

int usableCores() {
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return std::max(1, CPU_COUNT(&allowed));
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

int partsFor(long long work, long long threshold, int most) {
    if (work < threshold) return 1;
    // For example, 8 cores with most 4 give 4 parts, and most 0 still gives 1.
    return std::clamp(usableCores(), 1, std::max(most, 1));
}

} // namespace platform
