#include "orvane/analysis/fourier_scans.h"

#include <algorithm>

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

ScanResult ScanShifts(const Basis& basis, const std::vector<double>& y, const double* a, const double* b, double period,
                      float step, int threads) {
    const auto shift = [&](int k) { return static_cast<float>(k) * step; };
    const int n = basis.rows(), columns = basis.columns();
    std::vector<double> coefficients(static_cast<std::size_t>(kTrials) * columns);
    for (int k = 0; k < kTrials; ++k) {
        const double delta = shift(k + kFirstTrial) * 2.0 * kPiSingle / period;
        TurnedColumns(a, b, basis.order(), delta, coefficients.data() + static_cast<std::size_t>(k) * columns);
    }
    // Each trial's residuals y - A x and the sum of their squares, formed as SumSquaresTurned forms them, a
    // block of points at a time for all trials of a run, so that the block of the basis stays in the cache
    // while the run's trials pass over it.
    std::vector<double> sums(kTrials, 0.0);
    threads = trial_runs::ThreadsFor(static_cast<double>(n) * kTrials, threads);
    trial_runs::ForEachRun(0, kTrials, threads, 1, [&](int, int first, int end) {
        constexpr int kBlock = 256;
        double r[kBlock];
        for (int start = 0; start < n; start += kBlock) {
            const int length = std::min(kBlock, n - start);
            for (int k = first; k < end; ++k) {
                const double* x = coefficients.data() + static_cast<std::size_t>(k) * columns;
                std::copy(y.begin() + start, y.begin() + start + length, r);
                for (int j = 0; j < columns; ++j) {
                    const double* column = basis.column(j) + start;
                    const double c = x[j];
                    for (int i = 0; i < length; ++i) r[i] -= c * column[i];
                }
                double sum = sums[static_cast<std::size_t>(k)];
                for (int i = 0; i < length; ++i) sum += r[i] * r[i];
                sums[static_cast<std::size_t>(k)] = sum;
            }
        }
    });
    std::vector<float> rounded(sums.begin(), sums.end());
    return BestTrial(rounded, shift);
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
