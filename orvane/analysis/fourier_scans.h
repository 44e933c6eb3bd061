#pragma once

// The two scans of a fitted Fourier series: the time shift and the mean level that fit the points best, each
// over 1,000 trials. The trials are shared out over `threads` threads (0: trial_runs::ThreadsFor chooses) and
// their sums taken in trial order, so that the result is the same for any number of threads.

#include <vector>

#include "orvane/analysis/fourier.h"

namespace orvane {

namespace fourier {

// The best trial of a scan: the first whose sum (single precision) is strictly below every earlier one and
// below the bound 1000.
struct ScanResult {
    bool found = false;
    float best = 1000.0f; // its sum of squares
    float value = 0;      // its shift or level
};

// Shifts k step (single precision) for k = -500 .. 499: the series of the basis turned by
// shift 2 pi / period (pi as the value takes it), its sum of squares against y.
ScanResult ScanShifts(const Basis& basis, const std::vector<double>& y, const double* a, const double* b, double period,
                      float step, int threads = 0);

// Levels k 0.001 + level (single precision) for k = -500 .. 499: the sum of (rest - trial)^2 over the
// residuals `rest` of the series without its level.
ScanResult ScanLevels(const std::vector<double>& rest, float level, int threads = 0);

} // namespace fourier

} // namespace orvane
