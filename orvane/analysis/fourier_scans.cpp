#include "orvane/analysis/fourier_scans.h"

#include "orvane/analysis/trial_runs.h"

namespace orvane {

namespace fourier {

namespace {

constexpr int kFirstTrial = -500;
constexpr int kTrials = 1000;

// The first strictly smallest of the trials' sums below the bound, in trial order.
template <class Value>
ScanResult BestTrial(const std::vector<float>& sums, Value value) {
    ScanResult result;
    for (int k = 0; k < kTrials; ++k) {
        const float sum = sums[static_cast<std::size_t>(k)];
        if (sum < result.best) {
            result.best = sum;
            result.value = value(k + kFirstTrial);
            result.found = true;
        }
    }
    return result;
}

} // namespace

ScanResult ScanShifts(const Basis& basis, const std::vector<double>& y, const double* a, const double* b,
                      double period, float step, int threads) {
    const auto shift = [&](int k) { return static_cast<float>(k) * step; };
    std::vector<float> sums(kTrials);
    threads = trial_runs::ThreadsFor(static_cast<double>(basis.rows()) * kTrials, threads);
    trial_runs::ForEachRun(0, kTrials, threads, 1, [&](int, int first, int end) {
        std::vector<double> scratch; // the run's own
        for (int k = first; k < end; ++k) {
            const double delta = shift(k + kFirstTrial) * 2.0 * kPiSingle / period;
            sums[static_cast<std::size_t>(k)] = static_cast<float>(SumSquaresTurned(basis, y, a, b, delta, scratch));
        }
    });
    return BestTrial(sums, shift);
}

ScanResult ScanLevels(const std::vector<double>& rest, float level, int threads) {
    const auto trial = [&](int k) { return static_cast<float>(k) * 0.001f + level; };
    std::vector<float> sums(kTrials);
    threads = trial_runs::ThreadsFor(static_cast<double>(rest.size()) * kTrials, threads);
    trial_runs::ForEachRun(0, kTrials, threads, 1, [&](int, int first, int end) {
        for (int k = first; k < end; ++k) {
            const float t = trial(k + kFirstTrial);
            double sum = 0;
            for (double r : rest) sum += (r - t) * (r - t);
            sums[static_cast<std::size_t>(k)] = static_cast<float>(sum);
        }
    });
    return BestTrial(sums, trial);
}

} // namespace fourier

} // namespace orvane
