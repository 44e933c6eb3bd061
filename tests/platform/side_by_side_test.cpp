/*
 * Checks that runSideBySide calls its function exactly once for each part index, with part 0 on
 * the calling thread and every call finished before it returns. It also checks that partsFor gives
 * one part when the first argument is below the second, and otherwise caps the count by both the
 * third argument and the cores this process may use.
 */
#include "platform/side_by_side.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(SideBySide, EveryPartRunsOnceAndIsDoneOnReturn) {
    // Zero parts must call nothing at all, which leaves firstOnCaller false as the final
    // expectation requires.
    for (const int parts : {0, 1, 2, 7, 64}) {
        std::vector<std::atomic<int>> runs(static_cast<std::size_t>(parts));
        std::atomic<bool> firstOnCaller{false};
        const std::thread::id caller = std::this_thread::get_id();
        platform::runSideBySide(parts, [&](int part) {
            if (part == 0) firstOnCaller = std::this_thread::get_id() == caller;
            runs[static_cast<std::size_t>(part)].fetch_add(1);
        });
        for (int k = 0; k < parts; ++k) EXPECT_EQ(runs[static_cast<std::size_t>(k)].load(), 1) << parts << " " << k;
        EXPECT_EQ(firstOnCaller.load(), parts > 0) << parts;
    }
}

TEST(SideBySide, PartsWorthMaking) {
    EXPECT_EQ(platform::partsFor(99, 100, 8), 1);
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    // sched_getaffinity counts only the CPUs this process is allowed to run on, so the expected
    // count still holds under a restricted affinity mask.
    const int cores = CPU_COUNT(&allowed);
    EXPECT_EQ(platform::partsFor(100, 100, 1000), cores);
    EXPECT_EQ(platform::partsFor(100, 100, 1), 1);
    EXPECT_EQ(platform::partsFor(100, 100, 0), 1);
    EXPECT_EQ(platform::partsFor(1 << 30, 100, 2), std::min(2, cores));
}

} // namespace
