/*
 * Tests the O-C diagram on a light-curve model filled by ModelWith. ComputeOC reads the
 * switched-on minima in m_dOCJD within the window and the model terms, fills the pixel rows of
 * m_nOCPlot and returns a measure. A negative time in m_dOCJD marks an entry as switched off. The
 * tests also cover FloorExact, OCValue, window selection and restoration, binning, and
 * PrepareOCTrials with the trial measure, period search and Blazhko search built on it.
 */
#include "orvane/analysis/oc_diagram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "orvane/analysis/blazhko_search.h"
#include "tests/support/light_curve_model.h"

using namespace orvane;

namespace {

// Reference epoch and period from which the synthetic minima are built.
constexpr double kE0 = 2450000.3;
constexpr double kP = 0.8372;

// A model holding the times as its O-C list, the window and the axis over all of them.
testing_support::LightCurveModelPtr ModelWith(const std::vector<double>& times) {
    auto m = testing_support::NewLightCurveModel();
    for (std::size_t i = 0; i < times.size(); ++i) m->m_dOCJD[i] = times[i];
    m->m_nOCCount = static_cast<int>(times.size());
    m->m_dJDmin = m->m_dOCJDFrom = times.empty() ? 0 : times.front();
    m->m_dJDmax = m->m_dOCJDTo = times.empty() ? 0 : times.back();
    m->m_dEpoch = kE0;
    m->m_dPeriod = kP;
    m->m_fOCCycles = 1;
    return m;
}

// Cycle numbers with uneven gaps.
std::vector<int> Cycles() { return {0, 37, 250, 801, 1400, 2203, 3017, 3900}; }

} // namespace

TEST(OCDiagram, OracleOfExactQuadraticAndLightTimeMinima) {
    // q is in days per cycle squared, a is a light-time amplitude in days, and pb is its period in
    // days.
    constexpr double q = 2e-9, a = 0.004, pb = 1234.5, phi0 = 0.6;
    struct Case {
        const char* name;
        double (*shift)(int n, double t); // added to E0 + nP
        double expected(int n, double t) const { return expectedFn(n, t); }
        double (*expectedFn)(int n, double t); // O-C in cycles without model terms
        double quad, amp, phase;               // model terms that flatten it
    };
    auto lightTime = [](int, double t) { return a * std::sin(kBlazhkoTwoPi * t / pb + phi0); };
    // Expected O-C values are the shifts divided by kP. Each case's model terms cancel them: -q,
    // and amplitude a/kP with phase phi0 + π.
    const Case cases[] = {
        {"exact", [](int, double) { return 0.0; }, [](int, double) { return 0.0; }, 0, 0, 0},
        {"quadratic", [](int n, double) { return q * n * n; }, [](int n, double) { return q * n * n / kP; }, -q, 0, 0},
        {"light time", lightTime, [](int, double t) { return a / kP * std::sin(kBlazhkoTwoPi * t / pb + phi0); }, 0,
         a / kP, phi0 + M_PI},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> times;
        for (int n : Cycles()) {
            const double t0 = kE0 + n * kP;
            times.push_back(t0 + c.shift(n, t0));
        }
        auto m = ModelWith(times);
        for (float cycles : {1.0f, 2.0f, 3.0f}) {
            m->m_fOCCycles = cycles;
            const double measure = ComputeOC(*m, kE0, kP);
            EXPECT_EQ(m->m_nOCUsed, static_cast<int>(times.size()));
            // Pixels per cycle: 600 with one band, 200 with three. A point d cycles late lies at
            // 400 − h·d.
            const int h = static_cast<int>(600 / cycles);
            for (std::size_t i = 0; i < times.size(); ++i) {
                const double d = c.expected(Cycles()[i], times[i]);
                EXPECT_NEAR(m->m_nOCPlot[1][i], 400 - h * d, 1.01) << i;
                // Row 2 is the copy shifted by one cycle and row 5 the copy shifted by two cycles
                // back. Each is drawn only when enough bands are shown, and -1 marks a point that
                // is not drawn.
                const int plus1 = cycles >= 2 ? static_cast<int>(400 - h * (d + 1)) : -1;
                const int minus2 = cycles >= 3 ? static_cast<int>(400 - h * (d - 2)) : -1;
                EXPECT_NEAR(m->m_nOCPlot[2][i], plus1, 1.01);
                EXPECT_NEAR(m->m_nOCPlot[5][i], minus2, 1.01);
            }
            // Only the exact case has zero shift, so only its measure must be zero.
            if (c.shift(1, 0) == 0) {
                EXPECT_NEAR(measure, 0, 1e-9);
            }
        }
        // The model terms flatten the diagram.
        m->m_fOCCycles = 1;
        m->m_dQuadTerm = c.quad;
        m->m_dBlazhkoAmp = c.amp;
        m->m_dBlazhkoPeriod = c.amp != 0 ? pb : 1;
        m->m_dBlazhkoPhase = c.phase;
        // With the model terms set to cancel the shifts, the measure falls below 1e-4 and every
        // point returns to the row-400 line.
        EXPECT_LT(ComputeOC(*m, kE0, kP), 1e-4);
        for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(m->m_nOCPlot[1][i], 400, 1);
    }
}

TEST(OCDiagram, FloorOfTheTrialLoopIsTheFloorOfEveryDouble) {
    const double whole = 4503599627370496.0; // 2^52
    const double inf = std::numeric_limits<double>::infinity();
    // The cases cover halves of both signs, tiny values, values near 2^52 where every double is
    // whole, and infinities.
    std::vector<double> values = {0.0,
                                  0.5,
                                  1.5,
                                  2.5,
                                  -0.5,
                                  -1.5,
                                  -2.5,
                                  0.49999999,
                                  -1e-300,
                                  1e-300,
                                  12345.999999,
                                  -12345.000001,
                                  whole - 0.5,
                                  whole,
                                  whole + 2,
                                  -whole + 0.5,
                                  -whole,
                                  1e300,
                                  -1e300,
                                  inf,
                                  -inf,
                                  std::nextafter(1.0, 0.0),
                                  -std::nextafter(1.0, 0.0)};
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> spread(-1e7, 1e7);
    for (int i = 0; i < 1000; ++i) values.push_back(spread(random));
    for (double x : values) EXPECT_EQ(FloorExact(x), std::floor(x)) << x;
    EXPECT_TRUE(std::isnan(FloorExact(std::numeric_limits<double>::quiet_NaN())));
}

TEST(OCDiagram, FoldWindowSwitchedOffEntriesAndFixedEpochs) {
    // An O-C of exactly +0.5 stays, and anything just beyond folds to the negative side, so the
    // folded range includes +0.5 and excludes -0.5.
    EXPECT_EQ(OCValue(2450000.5, 0, 1, 0, 0, 0), 0.5);
    EXPECT_NEAR(OCValue(2450000.5000001, 0, 1, 0, 0, 0), -0.4999999, 1e-6);

    std::vector<double> times;
    // Every minimum is 0.1 cycles late.
    for (int n : Cycles()) times.push_back(kE0 + n * kP + 0.1 * kP);
    auto m = ModelWith(times);
    // A stale value that the computation must clear to -1.
    m->m_nOCPlot[1][1] = 123; // rows of an earlier computation
    m->m_dOCJD[1] = -m->m_dOCJD[1];
    // The window ends at entry 5, which leaves entries 6 and 7 outside.
    m->m_dOCJDTo = times[5];
    ComputeOC(*m, kE0, kP);
    EXPECT_EQ(m->m_nOCUsed, 5); // entries 0, 2, 3, 4, 5
    for (int i : {1, 6, 7})
        for (int row = 1; row <= 5; ++row) EXPECT_EQ(m->m_nOCPlot[row][i], -1) << i;
    // 0.1 cycles × 600 pixels gives 400 − 60.
    EXPECT_NEAR(m->m_nOCPlot[1][0], 400 - 60, 1);
    // Row 0 holds the x pixel, and the first time in the window lands at 100.
    EXPECT_EQ(m->m_nOCPlot[0][0], 100);

    // Fix left takes the smallest switched-on time; fix right wins over it.
    m->m_bOCFixLeft = 1;
    ComputeOC(*m, kE0, kP);
    EXPECT_EQ(m->m_dEpoch, times[0]);
    // With entries 0 and 1 switched off, the smallest switched-on time is entry 2.
    m->m_dOCJD[0] = -m->m_dOCJD[0];
    ComputeOC(*m, kE0, kP);
    EXPECT_EQ(m->m_dEpoch, times[2]);
    m->m_bOCFixRight = 1;
    ComputeOC(*m, kE0, kP);
    // Fixing the right side takes entry 7 even though it lies beyond the window end.
    EXPECT_EQ(m->m_dEpoch, times[7]);
}

TEST(OCDiagram, DegenerateListsPeriodsAndTermsStaySound) {
    const double inf = std::numeric_limits<double>::infinity();
    // One entry: no span, x in the middle.
    auto one = ModelWith({kE0 + 10 * kP + 0.25 * kP});
    // With a single entry 0.25 cycles late, the measure is that 0.25.
    EXPECT_NEAR(ComputeOC(*one, kE0, kP), 0.25, 1e-9);
    EXPECT_EQ(one->m_nOCPlot[0][0], 500);

    auto m = ModelWith({kE0 + 0.1 * kP, kE0 + 5.2 * kP});
    // A period that is zero, negative, infinite or NaN gives a NaN measure, no entries used and
    // cleared rows.
    for (double period : {0.0, -1.0, inf, std::nan("")}) {
        EXPECT_TRUE(std::isnan(ComputeOC(*m, kE0, period)));
        EXPECT_EQ(m->m_nOCUsed, 0);
        EXPECT_EQ(m->m_nOCPlot[1][0], -1);
    }
    // PB = 0 is no Blazhko term, whatever the amplitude; a huge amplitude gives far heights, no overflow.
    const double plain = ComputeOC(*m, kE0, kP);
    m->m_dBlazhkoAmp = 0.3;
    m->m_dBlazhkoPeriod = 0;
    EXPECT_EQ(ComputeOC(*m, kE0, kP), plain);
    m->m_dBlazhkoPeriod = 40;
    m->m_dBlazhkoAmp = 1e300;
    // The huge amplitude only has to be computed without overflow.
    ComputeOC(*m, kE0, kP);
    m->m_fOCCycles = 0; // from a settings file: one band
    ComputeOC(*m, kE0, kP);
    // An empty window: the measure is not a number.
    m->m_dOCJDFrom = m->m_dOCJDTo = 1;
    EXPECT_TRUE(std::isnan(ComputeOC(*m, kE0, kP)));
    EXPECT_EQ(FindBestEpoch(*m, kP), kE0); // no finite measure: the epoch stays
}

TEST(OCDiagram, TrialMeasureEqualsTheComputation) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> jitter(-0.05, 0.05);
    std::vector<double> times;
    for (int n = 0; n < 1000; n += 3) times.push_back(kE0 + n * kP + jitter(random));
    auto m = ModelWith(times);
    m->m_dQuadTerm = 1e-10;
    m->m_dBlazhkoAmp = 0.02;
    m->m_dBlazhkoPeriod = 41;
    m->m_dBlazhkoPhase = 1.3;
    m->m_fOCOffset = 0.1f;
    m->m_dOCJDFrom = times[10];
    const double computed = ComputeOC(*m, kE0, kP * 1.0001);
    // The prepared trials must reproduce ComputeOC bit for bit, with the quadratic term, Blazhko
    // term, offset and window start all set.
    EXPECT_EQ(OCTrialMeasure(PrepareOCTrials(*m), kE0, kP * 1.0001, 1.3), computed);
}

TEST(OCDiagram, WindowSelectionInEitherOrderAndItsRestoration) {
    std::vector<double> times;
    for (int n : Cycles()) times.push_back(kE0 + n * kP);
    auto m = ModelWith(times);
    m->m_iJDmin = 3;
    m->m_iJDmax = 4;
    // The selection runs from right to left and is stored in rising order.
    m->m_dSelJDFrom = times[5] + 1; // right to left
    m->m_dSelJDTo = times[2] - 1;
    SelectOCWindow(*m);
    EXPECT_EQ(m->m_dOCJDFrom, times[2] - 1);
    EXPECT_EQ(m->m_dOCJDTo, times[5] + 1);
    EXPECT_EQ(m->m_dJDmin, m->m_dOCJDFrom);
    EXPECT_EQ(m->m_nOCUsed, 4);
    // Entries outside the selection are switched off by negating their times.
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_EQ(m->m_dOCJD[i] > 0, i >= 2 && i <= 5) << i;
    EXPECT_EQ(m->m_iJDmin, 3); // the light curve's index range stays
    EXPECT_EQ(m->m_iJDmax, 4);

    // Restoring widens the window back to the first and last time and switches every entry on
    // again.
    RestoreOCWindow(*m);
    EXPECT_EQ(m->m_dOCJDFrom, times.front());
    EXPECT_EQ(m->m_dOCJDTo, times.back());
    EXPECT_EQ(m->m_nOCUsed, static_cast<int>(times.size()));
}

TEST(OCDiagram, BinningAveragesPlottedRowsAndKeepsTimes) {
    std::vector<double> times;
    for (int n = 0; n < 7; ++n) times.push_back(kE0 + n * 100 * kP + 0.01 * n * kP);
    auto m = ModelWith(times);
    ComputeOC(*m, kE0, kP);
    const auto rows = [&] {
        std::vector<int> y;
        for (int i = 0; i < 7; ++i) y.push_back(m->m_nOCPlot[1][i]);
        return y;
    };
    const std::vector<int> before = rows();
    // A bin of one leaves the rows unchanged.
    BinOCPlot(*m, 1);
    EXPECT_EQ(rows(), before);
    BinOCPlot(*m, 3);
    const std::vector<int> after = rows();
    // Each group of three takes the integer mean, and every member gets it.
    EXPECT_EQ(after[0], (before[0] + before[1] + before[2]) / 3);
    EXPECT_EQ(after[2], after[0]);
    EXPECT_EQ(after[3], (before[3] + before[4] + before[5]) / 3);
    // The leftover entry 6 forms its own group and keeps its value.
    EXPECT_EQ(after[6], before[6]);
    // Binning changes only plot rows, never the times.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(m->m_dOCJD[i], times[i]);
}

// With two or three cycle bands shown every band draws the binned point; a band not shown stays undrawn.
TEST(OCDiagram, BinningBinsEveryBandShown) {
    std::vector<double> times;
    for (int n = 0; n < 6; ++n) times.push_back(kE0 + n * 100 * kP + 0.05 * n * kP);
    for (const float cycles : {1.0f, 2.0f, 3.0f}) {
        SCOPED_TRACE(cycles);
        auto m = ModelWith(times);
        m->m_fOCCycles = cycles;
        ComputeOC(*m, kE0, kP);
        int before[6][6];
        for (int row = 0; row < 6; ++row)
            for (int i = 0; i < 6; ++i) before[row][i] = m->m_nOCPlot[row][i];
        BinOCPlot(*m, 3);
        for (int row = 0; row < 6; ++row) {
            // Rows 0 and 1 are always drawn, rows 2 and 3 with two bands, and rows 4 and 5 with
            // three.
            const bool shown = row < 2 || (row < 4 && cycles >= 2) || cycles >= 3;
            for (int group = 0; group < 6; group += 3) {
                const int mean = (before[row][group] + before[row][group + 1] + before[row][group + 2]) / 3;
                for (int i = group; i < group + 3; ++i)
                    EXPECT_EQ(m->m_nOCPlot[row][i], shown ? mean : -1) << "row " << row << " entry " << i;
            }
        }
    }
}

// Minima with a light-time sine over 30 years, with noise.
std::vector<double> LightTimeMinima(double period) {
    // Gaps of 20 to 70 cycles, a 0.004-day light-time sine with a 3000-day period, and noise of
    // 0.001 day.
    std::mt19937 random(23);
    std::normal_distribution<double> noise(0, 0.001);
    std::uniform_int_distribution<int> gap(20, 70);
    std::vector<double> times;
    for (int n = 0; n * period < 30 * 365.25; n += gap(random)) {
        const double t = kE0 + n * period;
        times.push_back(t + 0.004 * std::sin(2 * M_PI * t / 3000) + noise(random));
    }
    return times;
}

TEST(OCSearches, PeriodSearchFindsThePeriodAndRangesNeverHang) {
    auto m = ModelWith(LightTimeMinima(kP));
    // The epoch is fitted first at a period 0.3% off and then at the true one, so the search
    // starts from a fitted epoch.
    m->m_dPeriod = kP * 1.003;
    FindBestEpoch(*m, m->m_dPeriod);
    m->m_dPeriod = kP;
    FindBestEpoch(*m, kP);
    // Scratch buffer sized above the number of minima, which is about 290 here.
    std::vector<double> residual(1000, 0);
    const double from = 0.99 * kP, to = 1.01 * kP, step = (to - from) / kOCPeriodTrials;
    int trials = 0;
    const OCPeriodSearchResult result =
        SearchOCPeriods(PrepareOCTrials(*m), m->m_dEpoch, from, to, 0, residual.data(), [&](int) {
            ++trials;
            return true;
        });
    // The callback runs once per trial, counting both ends of the range. Returning true lets the
    // search go on.
    EXPECT_EQ(trials, kOCPeriodTrials + 1);
    ASSERT_TRUE(result.found);
    EXPECT_NEAR(result.bestPeriod, kP, step);

    const double inf = std::numeric_limits<double>::infinity();
    // Ranges that are empty, reversed, start at zero or below, are one ulp wide, or are infinite
    // must either run in full or not at all, as UsableSearchRange says.
    for (auto [lo, hi] : {std::pair{kP, kP},
                          {1.0, 0.5},
                          {0.0, 1.0},
                          {-1.0, 1.0},
                          {kP, std::nextafter(kP, 2.0)},
                          {kP, inf},
                          {-inf, 1.0}}) {
        const OCPeriodSearchResult r =
            SearchOCPeriods(PrepareOCTrials(*m), m->m_dEpoch, lo, hi, 0, residual.data(), nullptr);
        EXPECT_EQ(r.found, UsableSearchRange(lo, hi)); // full trials or none, no hang
    }
}

TEST(OCSearches, BlazhkoSearchFindsTheModulationPeriod) {
    constexpr double period = 0.5668, pb = 40;
    std::mt19937 random(5);
    std::uniform_int_distribution<int> gap(2, 9);
    std::vector<double> times;
    for (int n = 0; n * period < 1000; n += gap(random)) {
        const double t = kE0 + n * period;
        times.push_back(t + 0.02 * period * std::sin(kBlazhkoTwoPi * t / pb + 0.7));
    }
    auto m = ModelWith(times);
    m->m_dPeriod = period;
    // Matches the 0.02-cycle amplitude built into the times.
    m->m_dBlazhkoAmp = 0.02;
    std::vector<double> residual(1000, 0);
    const BlazhkoSearchResult result = SearchOCBlazhko(*m, kE0, period, 20, 80, residual.data(), nullptr);
    ASSERT_TRUE(result.found);
    // The tolerance is 60 days split 400 ways, 0.15 day.
    EXPECT_NEAR(result.bestPeriod, pb, 60.0 / 400);
    // A lower bound of 0 gives no result.
    EXPECT_FALSE(SearchOCBlazhko(*m, kE0, period, 0, 80, residual.data(), nullptr).found);
}
