// The trials of the searches shared out over threads: the runs and blocks of the helper, and every threaded
// search against its one loop as it ran before (kept here as the reference), on random inputs, ties, one
// thread, more threads than trials and searches ended early.

#include "orvane/analysis/trial_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "orvane/analysis/blazhko_search.h"
#include "orvane/analysis/fourier_scans.h"
#include "orvane/analysis/oc_diagram.h"
#include "tests/support/light_curve_model.h"

using namespace orvane;

namespace {

// Thread counts of every case; one case also runs with more threads than trials (starting hundreds of threads
// is slow under the sanitizers, and the runs' cut is the helper's, tested above).
std::vector<int> ThreadCounts(bool moreThanTrials) {
    // Only with moreThanTrials does the list add 1000 threads, more than any search here has
    // trials (the light-curve Blazhko search runs 401), so the search must cope with fewer runs
    // than threads.
    if (moreThanTrials) return {1, 3, 8, 1000};
    return {1, 3, 8};
}

// RunCount and ForEachRun must agree: runs are contiguous from first to end, none is empty, and
// all but the last hold whole groups. An empty or reversed range (3..3, 5..2) gives no run. Forty
// trials in groups of 10 give at most 4 runs even with 1000 threads. Five trials, fewer than one
// group of 10, give a single run.
TEST(TrialRuns, RunsCoverTheTrialsInOrderInWholeGroups) {
    struct Case {
        int first, end, threads, group;
        int runs; // expected
    };
    const Case cases[] = {
        {0, 4001, 8, 10, 8}, {0, 4001, 1, 10, 1}, {0, 40, 1000, 10, 4}, {7, 12, 3, 1, 3},  {0, 1, 8, 1, 1},
        {0, 5, 4, 10, 1},    {3, 3, 8, 1, 0},     {5, 2, 8, 1, 0},      {0, 400, 0, 1, 1}, // no thread count: one run
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.end << " threads " << c.threads << " group "
                                        << c.group);
        EXPECT_EQ(trial_runs::RunCount(c.first, c.end, c.threads, c.group), c.runs);
        // Each slot starts at {-1, -1}, so a run index the callback never reports fails the order
        // check below, because -1 never equals next.
        std::vector<std::pair<int, int>> runs(static_cast<std::size_t>(c.runs), {-1, -1});
        // An ASSERT inside the callback returns from the callback only, so a run index out of
        // range is rejected before it is used to write into runs.
        trial_runs::ForEachRun(c.first, c.end, c.threads, c.group, [&](int run, int first, int end) {
            ASSERT_GE(run, 0);
            ASSERT_LT(run, c.runs);
            runs[static_cast<std::size_t>(run)] = {first, end};
        });
        int next = c.first;
        int smallest = std::numeric_limits<int>::max(), largest = 0;
        for (std::size_t r = 0; r < runs.size(); ++r) {
            EXPECT_EQ(runs[r].first, next) << "run " << r;
            EXPECT_LT(runs[r].first, runs[r].second) << "run " << r;
            // The last run is left out of the group and size checks because it takes the
            // remainder. For example, 4001 trials in groups of 10 end on a run that holds the
            // single trial 4000 beyond its whole groups.
            if (r + 1 < runs.size()) {
                EXPECT_EQ((runs[r].second - runs[r].first) % c.group, 0) << "run " << r;
                smallest = std::min(smallest, runs[r].second - runs[r].first);
                largest = std::max(largest, runs[r].second - runs[r].first);
            }
            next = runs[r].second;
        }
        // With no runs, next stays at first, so only a non-empty cut has to end exactly at end.
        if (c.runs > 0) {
            EXPECT_EQ(next, c.end);
        }
        // With one run, smallest stays at the int maximum, and with two runs only one size is
        // taken, so the even-share bound of one group means something only from three runs on.
        if (c.runs > 2) {
            EXPECT_LE(largest - smallest, c.group); // shared out evenly
        }
    }
}

// The measure callback returns k * 0.5 and take returns false at stopAt. Block size is perThread *
// threads, with perThread 0 treated as one block of every trial. Worked case: 8 threads of 10 give
// blocks of 80. A stop at 79 measures 0..79 only, while a stop at 80 still measures the whole
// second block, 80..159.
TEST(TrialRuns, BlocksTakeEveryTrialInOrderAndEndWhereTakeSays) {
    struct Case {
        int count, threads, perThread;
        int stopAt; // take returns false there; -1: never
    };
    const Case cases[] = {
        {401, 8, 10, -1}, {401, 8, 10, 0},  {401, 8, 10, 79}, {401, 8, 10, 80},
        {401, 1, 10, 37}, {401, 3, 0, 400}, {5, 1000, 10, 3}, {0, 8, 10, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " trials, threads " << c.threads << ", " << c.perThread
                                        << " per thread, stop at " << c.stopAt);
        // Counts how often each trial was measured, so both a repeat and a measure beyond the
        // stop's block show up.
        std::vector<int> measured(static_cast<std::size_t>(c.count), 0);
        std::vector<int> taken;
        trial_runs::MeasureInBlocks<double>(
            c.count, c.threads, c.perThread,
            [&](int k) {
                ++measured[static_cast<std::size_t>(k)];
                return k * 0.5;
            },
            [&](int k, double value) {
                EXPECT_EQ(value, k * 0.5);
                taken.push_back(k);
                return k != c.stopAt;
            });
        // Without a stop every trial is taken, so last is count - 1, which is -1 when there are no
        // trials.
        const int last = c.stopAt >= 0 ? c.stopAt : c.count - 1;
        // Asserted before indexing taken, so a short vector ends the case instead of being read
        // out of range.
        ASSERT_EQ(static_cast<int>(taken.size()), last + 1);
        for (int k = 0; k <= last; ++k) EXPECT_EQ(taken[static_cast<std::size_t>(k)], k);
        // Each trial is measured at most once, and none beyond the block of the stop.
        const int block = c.perThread > 0 ? c.perThread * c.threads : c.count;
        for (int k = 0; k < c.count; ++k)
            EXPECT_EQ(measured[static_cast<std::size_t>(k)], k / block <= last / block ? 1 : 0) << k;
    }
}

// ---- the searches as one loop over the trials, as they ran before they were shared out ----

LightCurveBlazhkoResult ReferenceLightCurveBlazhko(BlazhkoShiftedCurve& curve, double epoch, double period, double from,
                                                   double to, float timeAmp, float magAmp, bool scanMagnitudePhase,
                                                   double* residual) {
    // 401 trials. The last trial is exactly `to` rather than from + 400 * step, which could round
    // away from it. Each trial sets the Blazhko period on the curve, then keeps the smallest
    // measure over phases from 0 in steps of 0.1 while below 1, scanning either the time phase or
    // the magnitude phase.
    LightCurveBlazhkoResult result;
    constexpr int kTrials = 400;
    for (int k = 0; k <= kTrials; ++k) {
        const double pb = k == kTrials ? to : from + k * (to - from) / kTrials;
        curve.setBlazhkoPeriod(pb);
        float m = 10000;
        for (double f = 0; f < 1; f += 0.1) {
            const float v = scanMagnitudePhase ? curve.measure(epoch, period, 0, f, timeAmp, magAmp)
                                               : curve.measure(epoch, period, f, 0, timeAmp, magAmp);
            if (v < m) m = v;
        }
        // Every trial writes its slot, so slot 401 of the 402 keeps its 10000 in both vectors.
        residual[k] = m;
        // The strict < keeps the earlier trial on equal measures. The period is narrowed to float
        // as the result stores it.
        if (k == 0 || m < result.bestMeasure) {
            result.bestMeasure = m;
            result.bestPeriod = static_cast<float>(pb);
        }
    }
    return result;
}

// Trials run for k below kOCBlazhkoTrials only, so `to` itself is never tried here. An unusable
// range returns the default result and writes no residual. Only scans that found something can
// win.
BlazhkoSearchResult ReferenceOCBlazhko(const LightCurveModel& m, double epoch, double period, double from, double to,
                                       double* residual, const std::function<bool(int)>& afterTrial) {
    BlazhkoSearchResult result;
    if (!UsableSearchRange(from, to)) return result;
    for (int k = 0; k < kOCBlazhkoTrials; ++k) {
        const double pb = from + k * (to - from) / kOCBlazhkoTrials;
        const BlazhkoPhaseScan scan = ScanOCBlazhkoPhase(PrepareOCTrials(m, pb), epoch, period);
        residual[k] = scan.best;
        if (scan.found && (!result.found || scan.best < result.bestMeasure)) {
            result.found = true;
            result.bestMeasure = scan.best;
            result.bestPeriod = pb;
        }
        // afterTrial runs after the trial's residual and best are recorded, so the trial it stops
        // at still counts.
        if (afterTrial && !afterTrial(k)) break;
    }
    return result;
}

// Unlike the O-C Blazhko search, this one includes `to` as its last trial. A measure that is not
// finite is still stored as a residual but never wins. With no entries every measure is NaN, so
// found stays false.
OCPeriodSearchResult ReferenceOCPeriods(const OCTrialPoints& points, double epoch, double from, double to,
                                        double blazhkoPhase, double* residual,
                                        const std::function<bool(int)>& afterTrial) {
    OCPeriodSearchResult result;
    if (!UsableSearchRange(from, to)) return result;
    for (int k = 0; k <= kOCPeriodTrials; ++k) {
        const double period = k == kOCPeriodTrials ? to : from + k * (to - from) / kOCPeriodTrials;
        const double r = OCTrialMeasure(points, epoch, period, blazhkoPhase);
        residual[k] = r;
        if (std::isfinite(r) && (!result.found || r < result.bestMeasure)) {
            result.found = true;
            result.bestMeasure = r;
            result.bestPeriod = period;
        }
        if (afterTrial && !afterTrial(k)) break;
    }
    return result;
}

// Tries 2000 epochs spread over one trial period from the model's epoch. Measures that are not
// finite are skipped, and `!(v < best)` keeps the earlier epoch on ties. A period that is not
// positive and finite leaves the epoch where it started.
double ReferenceBestEpoch(LightCurveModel& m, double period) {
    const OCTrialPoints points = PrepareOCTrials(m);
    const double start = m.m_dEpoch;
    bool found = false;
    double best = 0, bestEpoch = start;
    if (period > 0 && std::isfinite(period)) {
        for (int j = 0; j < 2000; ++j) {
            const double epoch = start + j * period / 2000;
            const double v = OCTrialMeasure(points, EffectiveOCEpoch(m, epoch), period, m.m_dBlazhkoPhase);
            if (!std::isfinite(v) || (found && !(v < best))) continue;
            found = true;
            best = v;
            bestEpoch = epoch;
        }
    }
    // The chosen epoch is written into the model and the O-C values are recomputed with the
    // model's own period, not the trial period. The test reads m_dOCScatter from the model after
    // this.
    m.m_dEpoch = bestEpoch;
    ComputeOC(m, m.m_dEpoch, m.m_dPeriod);
    return m.m_dEpoch;
}

// Values compare bit for bit, NaN included.
std::vector<std::uint64_t> Bits(const std::vector<double>& values) {
    // Copying the bytes makes equal NaNs compare equal and tells -0 from +0, which == does neither
    // of.
    std::vector<std::uint64_t> bits(values.size());
    std::memcpy(bits.data(), values.data(), values.size() * sizeof(double));
    return bits;
}
std::uint64_t Bits(double value) { return Bits(std::vector<double>{value}).front(); }

// ---- the light-curve Blazhko search ----

TEST(ThreadedSearches, LightCurveBlazhkoSearchGivesTheResultOfOneLoop) {
    constexpr double kEpoch = 2460000.3, kPeriod = 0.57;
    struct Case {
        const char* what;
        int nights;
        bool constant; // every trial measures the same: the first must win
        bool quantised;
    };
    const Case cases[] = {
        {"random curve", 15, false, false},
        {"ties everywhere", 8, true, false},
        {"coarse magnitudes", 12, false, true},
        {"three points", 0, false, false},
    };
    std::mt19937 random(17);
    std::uniform_real_distribution<double> uniform(0, 1);
    for (const Case& c : cases) {
        std::vector<double> jd;
        std::vector<float> mag;
        // A case with zero nights still builds one night, of three points instead of six.
        for (int night = 0; night < std::max(1, c.nights); ++night)
            for (int k = 0; k < (c.nights == 0 ? 3 : 6); ++k) {
                jd.push_back(kEpoch + night * 1.7 + 0.3 * uniform(random));
                const double value = 12 + 0.4 * std::cos(2 * M_PI * jd.back() / kPeriod) + 0.05 * uniform(random);
                mag.push_back(c.constant    ? 11.0f
                              : c.quantised ? std::round(value * 10) / 10.0f
                                            : static_cast<float>(value));
            }
        // The threaded search gets this const curve. The reference sets the Blazhko period on its
        // curve, so it works on a copy.
        const BlazhkoShiftedCurve curve(jd.data(), mag.data(), static_cast<int>(jd.size()), 0, 1e300);
        const float magAmp = c.constant ? 0.0f : 0.1f; // constant magnitudes stay constant
        for (bool magnitude : {false, true}) {
            BlazhkoShiftedCurve own = curve;
            std::vector<double> expectedResidual(402, 10000);
            const LightCurveBlazhkoResult expected = ReferenceLightCurveBlazhko(
                own, kEpoch, kPeriod, 20, 80, 0.02f, magAmp, magnitude, expectedResidual.data());
            // Only the first case, with the time-phase scan, also runs with 1000 threads.
            for (int threads : ThreadCounts(&c == cases && !magnitude)) {
                SCOPED_TRACE(std::string(c.what) + (magnitude ? ", MAG" : ", JD") + ", threads " +
                             std::to_string(threads));
                std::vector<double> residual(402, 10000);
                const LightCurveBlazhkoResult result = SearchLightCurveBlazhko(
                    curve, kEpoch, kPeriod, 20, 80, 0.02f, magAmp, magnitude, residual.data(), threads);
                EXPECT_EQ(result.bestPeriod, expected.bestPeriod);
                EXPECT_EQ(result.bestMeasure, expected.bestMeasure);
                EXPECT_EQ(Bits(residual), Bits(expectedResidual));
            }
        }
    }
}

// ---- the O-C searches ----

constexpr double kE0 = 2450000.3, kP = 0.5668;

// O-C entries with a Blazhko term and noise, or all at the epoch without a Blazhko amplitude (every trial then
// measures 0). The model is large: the tests fill one again for every case.
void FillOCModel(LightCurveModel& m, int entries, bool atEpoch, unsigned seed) {
    // Entry times step forward by 1 to 9 cycles each and are moved by a Blazhko sinusoid of a
    // hundredth of a period plus noise. n has already moved past the last entry's cycle, so the
    // upper window lies a further gap plus one day beyond it.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> gap(1, 9);
    std::normal_distribution<double> noise(0, 0.002);
    int n = 0;
    for (int i = 0; i < entries; ++i, n += gap(random)) {
        const double t = kE0 + n * kP;
        m.m_dOCJD[i] = atEpoch ? kE0 : t + 0.01 * kP * std::sin(kBlazhkoTwoPi * t / 40 + 0.7) + noise(random);
    }
    m.m_nOCCount = entries;
    m.m_dJDmin = m.m_dOCJDFrom = kE0 - 1;
    m.m_dJDmax = m.m_dOCJDTo = kE0 + n * kP + 1;
    m.m_dEpoch = kE0 + 0.1;
    m.m_dPeriod = kP;
    m.m_fOCCycles = 1;
    m.m_dQuadTerm = 1e-11;
    m.m_dBlazhkoAmp = atEpoch ? 0 : 0.01;
    m.m_dBlazhkoPeriod = 40;
    m.m_dBlazhkoPhase = 0.4;
}

struct OCCase {
    const char* what;
    int entries;
    bool atEpoch;
    int stopAt; // afterTrial returns false there; -1: never; -2: no afterTrial
};
const OCCase kOCCases[] = {
    {"random entries", 10, false, -1}, {"without afterTrial", 10, false, -2}, {"stopped at once", 10, false, 0},
    {"stopped", 10, false, 37},        {"ties everywhere", 5, true, -1},      {"no entry", 0, false, -1},
};

// afterTrial stopping at c.stopAt, counting its calls.
std::function<bool(int)> StopAt(const OCCase& c, std::vector<int>& calls) {
    // -2 passes no callback at all, which both the reference and the threaded search must treat as
    // never stopping.
    if (c.stopAt == -2) return nullptr;
    // calls is captured by reference, so the vector must outlive the search. The stop index is
    // captured by value.
    return [&calls, stop = c.stopAt](int k) {
        calls.push_back(k);
        return k != stop;
    };
}

TEST(ThreadedSearches, OCBlazhkoSearchGivesTheResultOfOneLoop) {
    auto m = testing_support::NewLightCurveModel();
    unsigned seed = 30;
    for (const OCCase& c : kOCCases) {
        FillOCModel(*m, c.entries, c.atEpoch, ++seed);
        // Slots after a stop are never written and stay 0 in both vectors, so the bitwise compare
        // also shows that trials measured past the stop leave no residual.
        std::vector<double> expectedResidual(1000, 0.0);
        std::vector<int> expectedCalls;
        const BlazhkoSearchResult expected =
            ReferenceOCBlazhko(*m, kE0, kP, 20, 80, expectedResidual.data(), StopAt(c, expectedCalls));
        for (int threads : ThreadCounts(false)) {
            SCOPED_TRACE(std::string(c.what) + ", threads " + std::to_string(threads));
            std::vector<double> residual(1000, 0.0);
            std::vector<int> calls;
            const BlazhkoSearchResult result =
                SearchOCBlazhko(*m, kE0, kP, 20, 80, residual.data(), StopAt(c, calls), threads);
            EXPECT_EQ(result.found, expected.found);
            EXPECT_EQ(result.bestPeriod, expected.bestPeriod);
            EXPECT_EQ(result.bestMeasure, expected.bestMeasure);
            EXPECT_EQ(Bits(residual), Bits(expectedResidual));
            // afterTrial must see trial indices in order, ending at the stop, exactly as the one
            // loop calls it.
            EXPECT_EQ(calls, expectedCalls);
        }
    }
}

TEST(ThreadedSearches, OCPeriodSearchAndBestEpochGiveTheResultOfOneLoop) {
    auto m = testing_support::NewLightCurveModel();
    unsigned seed = 50;
    for (const OCCase& c : kOCCases) {
        // Thirty times the entries gives 300 here, or none for the "no entry" case.
        FillOCModel(*m, c.entries * 30, c.atEpoch, ++seed); // more entries: these searches are cheaper
        const OCTrialPoints points = PrepareOCTrials(*m);
        std::vector<double> expectedResidual(1000, 100.0);
        std::vector<int> expectedCalls;
        const OCPeriodSearchResult expected = ReferenceOCPeriods(points, kE0, 0.99 * kP, 1.01 * kP, 0.4,
                                                                 expectedResidual.data(), StopAt(c, expectedCalls));
        // ReferenceBestEpoch overwrites m_dEpoch, so the starting epoch is saved and put back
        // before each FindBestEpoch. That way every thread count starts from the same epoch.
        const double start = m->m_dEpoch;
        // The trial period is slightly off the model's period, so the best epoch moves away from
        // its start.
        const double expectedEpoch = ReferenceBestEpoch(*m, kP * 1.0002);
        const double expectedScatter = m->m_dOCScatter;
        for (int threads : ThreadCounts(false)) {
            SCOPED_TRACE(std::string(c.what) + ", threads " + std::to_string(threads));
            std::vector<double> residual(1000, 100.0);
            std::vector<int> calls;
            const OCPeriodSearchResult result =
                SearchOCPeriods(points, kE0, 0.99 * kP, 1.01 * kP, 0.4, residual.data(), StopAt(c, calls), threads);
            EXPECT_EQ(result.found, expected.found);
            EXPECT_EQ(result.bestPeriod, expected.bestPeriod);
            EXPECT_EQ(result.bestMeasure, expected.bestMeasure);
            EXPECT_EQ(Bits(residual), Bits(expectedResidual));
            EXPECT_EQ(calls, expectedCalls);

            m->m_dEpoch = start;
            EXPECT_EQ(FindBestEpoch(*m, kP * 1.0002, threads), expectedEpoch);
            EXPECT_EQ(Bits(m->m_dOCScatter), Bits(expectedScatter));
        }
    }
}

// ---- the scans of a Fourier series ----

// The shift scan and the level scan as the window ran them, one trial after the other.
fourier::ScanResult ReferenceShifts(const fourier::Basis& basis, const std::vector<double>& y, const double* a,
                                    const double* b, double period, float step) {
    // 1000 shifts, k from -500 to 499 times step, each rounded in float and turned into a phase
    // angle with the single-precision pi. Each sum is narrowed to float before comparing, so the
    // threaded scan must round identically. The strict < against the default bound keeps the
    // earlier shift on ties and leaves found false when no sum is below it.
    fourier::ScanResult result;
    std::vector<double> scratch;
    for (int k = -500; k <= 499; ++k) {
        const float shift = static_cast<float>(k) * step;
        const double delta = shift * 2.0 * fourier::kPiSingle / period;
        const float sum = static_cast<float>(fourier::SumSquaresTurned(basis, y, a, b, delta, scratch));
        if (sum < result.best) {
            result.best = sum;
            result.value = shift;
            result.found = true;
        }
    }
    return result;
}

// Trial levels are level + k * 0.001 in float. Squares are summed in double but compared as float.
// With no residuals every sum is 0, so the first trial (k = -500) is the one that can win.
fourier::ScanResult ReferenceLevels(const std::vector<double>& rest, float level) {
    fourier::ScanResult result;
    for (int k = -500; k <= 499; ++k) {
        const float trial = static_cast<float>(k) * 0.001f + level;
        double sum = 0;
        for (double r : rest) sum += (r - trial) * (r - trial);
        if (static_cast<float>(sum) < result.best) {
            result.best = static_cast<float>(sum);
            result.value = trial;
            result.found = true;
        }
    }
    return result;
}

void ExpectSameScan(const fourier::ScanResult& result, const fourier::ScanResult& expected) {
    EXPECT_EQ(result.found, expected.found);
    EXPECT_EQ(result.best, expected.best);
    EXPECT_EQ(result.value, expected.value);
}

TEST(ThreadedSearches, FourierScansGiveTheResultOfOneLoop) {
    constexpr double kPeriod = 0.61;
    struct Case {
        const char* what;
        int points;
        int order;
        double amplitude; // of the series and the curve; 0: every shift sums the same
        double level;     // of the curve; far off: no sum below the bound
    };
    const Case cases[] = {
        {"random curve", 300, 4, 0.3, 12},
        {"ties everywhere", 50, 3, 0, 12},
        {"no sum below the bound", 80, 2, 0.3, 40},
        {"two points", 2, 1, 0.3, 12},
    };
    std::mt19937 random(29);
    std::uniform_real_distribution<double> uniform(0, 1);
    for (const Case& c : cases) {
        std::vector<double> theta, y;
        for (int i = 0; i < c.points; ++i) {
            const double t = 200 * uniform(random);
            theta.push_back(fourier::Theta(t, 0, kPeriod, fourier::kPiSingle));
            y.push_back(c.level + c.amplitude * std::sin(theta.back() + 0.4) + 0.02 * uniform(random));
        }
        const fourier::Basis basis(theta, c.order);
        double a[fourier::kMaxOrder + 1] = {}, b[fourier::kMaxOrder + 1] = {};
        a[0] = c.level;
        a[1] = 0.8 * c.amplitude;
        b[1] = 0.5 * c.amplitude;
        std::vector<double> rest; // the residuals without the level, as the level scan gets them
        // With the level cleared, the call at turn 0.01 fills rest with the residuals the level
        // scan works on. Its returned sum is dropped, and the level is restored for the shift
        // scan.
        a[0] = 0;
        fourier::SumSquaresTurned(basis, y, a, b, 0.01, rest);
        a[0] = c.level;
        // A step of a thousandth of the period makes the 1000 shifts span half a period either
        // way: k = -500 gives about -0.305 days and k = 499 about 0.304.
        const float step = static_cast<float>(kPeriod * 0.001);
        const fourier::ScanResult shifts = ReferenceShifts(basis, y, a, b, kPeriod, step);
        const fourier::ScanResult levels = ReferenceLevels(rest, static_cast<float>(c.level));
        for (int threads : ThreadCounts(false)) {
            SCOPED_TRACE(std::string(c.what) + ", threads " + std::to_string(threads));
            ExpectSameScan(fourier::ScanShifts(basis, y, a, b, kPeriod, step, threads), shifts);
            ExpectSameScan(fourier::ScanLevels(rest, static_cast<float>(c.level), threads), levels);
        }
    }
    // No residuals: every level sums 0, and the first wins.
    for (int threads : ThreadCounts(false))
        ExpectSameScan(fourier::ScanLevels({}, 12.0f, threads), ReferenceLevels({}, 12.0f));
}

} // namespace
