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
            part(k);
        }
    }
    if (parts > 0) part(0);
}

int partsFor(long long work, long long threshold, int most) {
    if (work < threshold) return 1;
    // The cores this process may run on (fewer than the machine's when it is bound to some).
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = CPU_COUNT(&allowed);
    return std::clamp(cores, 1, std::max(most, 1));
}

} // namespace platform
