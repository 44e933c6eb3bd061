/*
 * Cuts a range of trials into groups, decides how many runs to use, and hands each run a
 * contiguous span on platform::runSideBySide. RunCount and ForEachRun share GroupCount, so their
 * run counts always agree.
 */
#include "orvane/analysis/trial_runs.h"

#include <cstdint>

#include "platform/side_by_side.h"

namespace orvane {

namespace trial_runs {

int ThreadsFor(double pointTrials, int threads) {
    if (threads > 0) return threads;
    // Because the test is negated, a NaN point count also gets one thread.
    if (!(pointTrials >= kThreadedPointTrials)) return 1;
    return platform::usableCores();
}

namespace {

int GroupCount(int first, int end, int group) {
    if (end <= first) return 0;
    // The difference and the rounding-up sum are done in 64 bits so they cannot overflow int. For
    // example, 10 trials in groups of 4 give 3 groups.
    const std::int64_t trials = static_cast<std::int64_t>(end) - first;
    return static_cast<int>((trials + group - 1) / group);
}

} // namespace

int RunCount(int first, int end, int threads, int group) {
    const int groups = GroupCount(first, end, std::max(1, group));
    return groups == 0 ? 0 : std::clamp(threads, 1, groups);
}

void ForEachRun(int first, int end, int threads, int group, const std::function<void(int, int, int)>& work) {
    group = std::max(1, group);
    const int runs = RunCount(first, end, threads, group);
    if (runs == 0) return;
    const std::int64_t groups = GroupCount(first, end, group);
    // Run r starts at group r * groups / runs, so that the runs differ by at most one group.
    const auto start = [&](int run) {
        return static_cast<int>(std::min<std::int64_t>(end, first + run * groups / runs * group));
    };
    platform::runSideBySide(runs, [&](int run) { work(run, start(run), start(run + 1)); });
}

} // namespace trial_runs

} // namespace orvane
