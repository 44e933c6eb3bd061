#pragma once

// The trials of a search shared out over the processor's cores: contiguous runs of trials, the first on the
// calling thread and every other one on a thread of its own. The searches merge what the runs found in trial
// order, so that their result is the result of one loop over the trials, whatever the number of threads.

#include <algorithm>
#include <functional>
#include <vector>

namespace orvane {

namespace trial_runs {

// A search of fewer point-trials (points measured, summed over its trials) runs on one thread: below that,
// starting threads costs about as much as they save.
constexpr double kThreadedPointTrials = 2e6;

// The threads of a search: `threads` when above 0; otherwise one below kThreadedPointTrials and one per core
// the process may run on from there on.
int ThreadsFor(double pointTrials, int threads = 0);

// The number of runs of the trials first <= k < end, cut into groups of `group` trials (the last may be shorter)
// with at most one run per thread: none without trials, else between 1 and the number of groups.
int RunCount(int first, int end, int threads, int group = 1);

// Calls work(run, runFirst, runEnd) for every run of RunCount(first, end, threads, group); run r + 1 starts where
// run r ends, and every run holds whole groups. Returns when all runs have ended. Runs whose thread cannot be
// started go on the calling thread.
void ForEachRun(int first, int end, int threads, int group, const std::function<void(int, int, int)>& work);

// Searches that call back after every trial measure this many trials per thread between two rounds of calls:
// a round then comes about as often as ten trials take on one thread, no less often than the window pumps.
constexpr int kTrialsPerThreadBetweenCalls = 10;

// The trials 0 <= k < count in blocks of `perThread` trials per thread: measure(k) for every trial of a block,
// shared out over the threads, then take(k, value) on the calling thread for each trial of the block in trial
// order. When take returns false the search ends there: the later trials of the block are not taken. Without
// `perThread` (0) all trials form one block.
template <class Value, class Measure, class Take>
void MeasureInBlocks(int count, int threads, int perThread, Measure&& measure, Take&& take) {
    threads = std::max(1, threads);
    const int block = perThread > 0 ? perThread * threads : std::max(1, count);
    std::vector<Value> values(static_cast<std::size_t>(std::min(block, std::max(0, count))));
    for (int start = 0; start < count; start += block) {
        const int end = std::min(count, start + block);
        ForEachRun(start, end, threads, 1, [&](int, int first, int last) {
            for (int k = first; k < last; ++k) values[static_cast<std::size_t>(k - start)] = measure(k);
        });
        for (int k = start; k < end; ++k)
            if (!take(k, values[static_cast<std::size_t>(k - start)])) return;
    }
}

} // namespace trial_runs

} // namespace orvane
