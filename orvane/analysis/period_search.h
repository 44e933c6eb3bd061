#pragma once

// The phase-bin scatter measure of a folded light curve and the scan of trial periods. The points are
// selected once per search; every trial is then one pass over them without division or allocation, and the
// trials are shared out over the processor's cores.

#include <cstdint>
#include <vector>

namespace orvane {

namespace period_search {

constexpr int kBins = 100;
constexpr int kTrials = 4000;       // steps of a search; it makes kTrials + 1 trials
constexpr int kResidualSlots = 401; // one drawn residual per ten trials
// The points of one search, in index order: their times relative to the epoch and their magnitudes.
class PhaseBinMeasure {
public:
    // Takes the points first <= i < end whose time lies strictly between jdLow and jdHigh and that carry a
    // measured magnitude. Times are relative to epoch.
    PhaseBinMeasure(const double* jd, const float* mag, int first, int end, double jdLow, double jdHigh, double epoch);
    PhaseBinMeasure() = default;
    // The same, in place of the points taken before; their storage serves again, so that a caller measuring many
    // point sets allocates nothing per set.
    void select(const double* jd, const float* mag, int first, int end, double jdLow, double jdHigh, double epoch);

    int count() const { return static_cast<int>(offset_.size()); }

    // Path length through the magnitudes inside each of 100 phase bins in time order, plus the jumps between
    // the last values of neighbouring filled bins; lower is better. A period that is not positive and finite
    // gives 0. Several threads may measure at once.
    float operator()(double period) const;

private:
    std::vector<double> offset_; // t - epoch
    std::vector<float> mag_;
};

struct SearchResult {
    double bestPeriod = 0;
    float bestMeasure = 0;
    double step = 0;
};

// Trials k = 0 .. 4000 at from + k (to - from) / 4000, the last exactly at to. The first trial is the first
// best; a later one replaces it only with a strictly smaller measure. residual[k / 10] keeps the smallest
// measure of its ten trials (the caller sets the slots beforehand). The trials are split into contiguous runs
// of whole residual slots, one run per thread; the result is the same for any number of threads. Threads 0
// lets trial_runs::ThreadsFor choose.
SearchResult SearchPeriods(const PhaseBinMeasure& measure, double from, double to, double* residual, int threads = 0);

} // namespace period_search

} // namespace orvane
