#include "orvane/analysis/period_search.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <limits>

#include "orvane/analysis/trial_runs.h"
#include "orvane/model/light_curve_model.h"
#include "platform/processor.h"

namespace orvane {

namespace period_search {

PhaseBinMeasure::PhaseBinMeasure(const double* jd, const float* mag, int first, int end, double jdLow, double jdHigh,
                                 double epoch) {
    select(jd, mag, first, end, jdLow, jdHigh, epoch);
}

void PhaseBinMeasure::select(const double* jd, const float* mag, int first, int end, double jdLow, double jdHigh,
                             double epoch) {
    offset_.clear();
    mag_.clear();
    for (int i = first; i < end; ++i) {
        if (!(jd[i] > jdLow && jd[i] < jdHigh) || !(jd[i] > 0) || !IsUsableMagnitude(mag[i])) continue;
        offset_.push_back(jd[i] - epoch);
        mag_.push_back(mag[i]);
    }
}

namespace {

// Phase bin of every point: cycles = offset / period, phase = cycles - floor(cycles), bin = floor(100 phase).
// A phase that rounds up to 1 goes to the last bin, and a cycle count beyond any precision (a trial period
// of almost nothing) to bin 0, so that no bin number leaves the 100 bins.
std::int32_t BinOf(double offset, double frequency) {
    const double cycles = offset * frequency;
    const double scaled = (cycles - std::floor(cycles)) * kBins;
    if (scaled >= 0 && scaled < kBins - 1) return static_cast<std::int32_t>(scaled);
    return scaled >= kBins - 1 ? kBins - 1 : 0;
}

void ComputeBinsGeneric(const double* offset, std::int32_t* bin, int n, double frequency) {
    for (int i = 0; i < n; ++i) bin[i] = BinOf(offset[i], frequency);
}

#if defined(__x86_64__)
// Four points at a time; the truncation of a NaN gives the smallest int, which the clamp sends to bin 0.
__attribute__((target("avx2"))) void ComputeBinsAvx2(const double* offset, std::int32_t* bin, int n, double frequency) {
    const __m256d factor = _mm256_set1_pd(frequency);
    const __m256d bins = _mm256_set1_pd(kBins);
    const __m128i lowest = _mm_setzero_si128();
    const __m128i highest = _mm_set1_epi32(kBins - 1);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256d cycles = _mm256_mul_pd(_mm256_loadu_pd(offset + i), factor);
        const __m256d phase = _mm256_sub_pd(cycles, _mm256_floor_pd(cycles));
        __m128i k = _mm256_cvttpd_epi32(_mm256_mul_pd(phase, bins));
        k = _mm_min_epi32(_mm_max_epi32(k, lowest), highest);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bin + i), k);
    }
    for (; i < n; ++i) bin[i] = BinOf(offset[i], frequency);
}

using BinFunction = void (*)(const double*, std::int32_t*, int, double);
const BinFunction ComputeBins = platform::hasAvx2() ? ComputeBinsAvx2 : ComputeBinsGeneric;
#else
const auto ComputeBins = ComputeBinsGeneric;
#endif

} // namespace

float PhaseBinMeasure::operator()(double period) const {
    const int n = count();
    if (n == 0 || !(period > 0) || !std::isfinite(period)) return 0;
    const double frequency = 1.0 / period;

    // The last magnitude put into each bin; NaN while the bin is empty, so that a bin's first point adds
    // nothing (the difference is NaN and dropped) without a second array to keep.
    float last[kBins];
    std::fill(std::begin(last), std::end(last), std::numeric_limits<float>::quiet_NaN());
    // Four sums, so that the additions do not wait on each other.
    double sum0 = 0, sum1 = 0, sum2 = 0, sum3 = 0;
    // Bins are formed a chunk at a time and walked while they are still in the first-level cache.
    constexpr int kChunk = 2048;
    std::int32_t bins[kChunk];
    for (int start = 0; start < n; start += kChunk) {
        const int length = std::min(kChunk, n - start);
        ComputeBins(offset_.data() + start, bins, length, frequency);
        const float* mags = mag_.data() + start;
        // Within a chunk the four sums are single precision (at most 512 terms each, so the rounding stays near
        // the precision of the returned measure); across chunks they are double.
        float part0 = 0, part1 = 0, part2 = 0, part3 = 0;
        auto step = [&](int i, float& sum) {
            const std::int32_t k = bins[i];
            const float difference = std::fabs(mags[i] - last[k]);
            sum += difference > 0.0f ? difference : 0.0f; // NaN compares false
            last[k] = mags[i];
        };
        int i = 0;
        for (; i + 4 <= length; i += 4) {
            step(i, part0);
            step(i + 1, part1);
            step(i + 2, part2);
            step(i + 3, part3);
        }
        for (; i < length; ++i) step(i, part0);
        sum0 += part0;
        sum1 += part1;
        sum2 += part2;
        sum3 += part3;
    }
    double sum = (sum0 + sum1) + (sum2 + sum3);
    // Jumps between neighbouring filled bins, from the first filled one on; empty bins are skipped.
    int previous = -1;
    for (int k = 0; k < kBins; ++k) {
        if (std::isnan(last[k])) continue;
        if (previous >= 0) sum += std::fabs(last[previous] - last[k]);
        previous = k;
    }
    return static_cast<float>(sum);
}

namespace {

// The best trial of a run: the first of the smallest measures. The run that starts the search takes its first
// trial whatever it measures; a later run takes only trials that would replace a best (never a NaN).
struct RunBest {
    bool found = false;
    float measure = 0;
    double period = 0;
};

double TrialPeriod(int k, double from, double to) { return k == kTrials ? to : from + k * (to - from) / kTrials; }

RunBest SearchRun(const PhaseBinMeasure& measure, double from, double to, int first, int end, double* residual) {
    RunBest best;
    for (int k = first; k < end; ++k) {
        const double period = TrialPeriod(k, from, to);
        const float r = measure(period);
        double& slot = residual[k / 10];
        slot = std::min(slot, static_cast<double>(r));
        if ((!best.found && (k == 0 || !std::isnan(r))) || r < best.measure) {
            best.found = true;
            best.measure = r;
            best.period = period;
        }
    }
    return best;
}

} // namespace

SearchResult SearchPeriods(const PhaseBinMeasure& measure, double from, double to, double* residual, int threads) {
    SearchResult result;
    result.step = (to - from) / kTrials;
    constexpr int kSlotTrials = 10; // a run covers whole residual slots, so that no two threads share one
    threads = trial_runs::ThreadsFor(static_cast<double>(measure.count()) * (kTrials + 1), threads);
    std::vector<RunBest> bests(static_cast<std::size_t>(trial_runs::RunCount(0, kTrials + 1, threads, kSlotTrials)));
    trial_runs::ForEachRun(0, kTrials + 1, threads, kSlotTrials, [&](int run, int first, int end) {
        bests[static_cast<std::size_t>(run)] = SearchRun(measure, from, to, first, end, residual);
    });
    // The runs in trial order: a later run's best replaces only a strictly larger one.
    for (std::size_t run = 0; run < bests.size(); ++run) {
        const RunBest& best = bests[run];
        if (best.found && (run == 0 || best.measure < result.bestMeasure)) {
            result.bestMeasure = best.measure;
            result.bestPeriod = best.period;
        }
    }
    return result;
}

} // namespace period_search

} // namespace orvane
