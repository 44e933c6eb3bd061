#include "orvane/analysis/period_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/support/synthetic_curve.h"

using namespace orvane;

namespace {

using period_search::PhaseBinMeasure;
using period_search::SearchPeriods;
using testing_support::CurveShape;
using testing_support::MakeCurve;

constexpr double kEpoch = 2460000.5;
constexpr double kHuge = 1e300;

float MeasureOf(const std::vector<double>& jd, const std::vector<float>& mag, double period, double epoch = kEpoch) {
    PhaseBinMeasure measure(jd.data(), mag.data(), 0, static_cast<int>(jd.size()), 0, kHuge, epoch);
    return measure(period);
}

double Search(const testing_support::SyntheticCurve& curve, double epoch, double from, double to) {
    PhaseBinMeasure measure(curve.jd.data(), curve.mag.data(), 0, static_cast<int>(curve.jd.size()), 0, kHuge, epoch);
    std::vector<double> residual(period_search::kResidualSlots, 1000.0);
    return SearchPeriods(measure, from, to, residual.data()).bestPeriod;
}

TEST(PhaseBinMeasure, SumsPathsInsideBinsAndJumpsBetweenFilledBins) {
    struct Case {
        const char* what;
        std::vector<double> phase; // of each point, in index order
        std::vector<float> mag;
        float expected;
    };
    const Case cases[] = {
        // An empty bin 0 adds nothing: only the two jumps 10 -> 20 -> 30.
        {"bins 10, 20, 30", {0.105, 0.205, 0.305}, {12.0f, 12.5f, 12.2f}, 0.5f + 0.3f},
        // Two points in one bin in time order, then a jump to the next filled bin.
        {"path inside a bin", {0.501, 0.502, 0.601}, {12.0f, 12.4f, 12.1f}, 0.4f + 0.3f},
        {"one point", {0.3}, {12.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> jd;
        for (double phase : c.phase) jd.push_back(kEpoch + 100 * 0.7 + phase * 0.7);
        EXPECT_NEAR(MeasureOf(jd, c.mag, 0.7), c.expected, 1e-5);
    }
}

TEST(PhaseBinMeasure, PointJustBeforeTheEpochLandsInTheLastBin) {
    const double period = 0.7;
    // Bin 98, a hair before the epoch, bin 99. In bin 99 together with the third point the sum is
    // |12 - 11| inside it plus the jump 10 -> 11; in bin 0 it would be the jumps 12 -> 10 -> 11.
    const std::vector<double> jd = {kEpoch + 10 * period + 0.985 * period, std::nextafter(kEpoch, 0.0),
                                    kEpoch + 10 * period + 0.995 * period};
    EXPECT_NEAR(MeasureOf(jd, {10.0f, 12.0f, 11.0f}, period), 2.0f, 1e-5);
}

TEST(PhaseBinMeasure, LeavesOutSwitchedOffMissingAndOutOfWindowPoints) {
    auto curve = MakeCurve(7, CurveShape::Sinusoid, 0.4, kEpoch, 20, 10);
    const float clean = MeasureOf(curve.jd, curve.mag, 0.41);
    const double first = curve.jd.front();
    const double last = curve.jd.back();
    auto spoiled = curve;
    const double inside = curve.jd[curve.jd.size() / 2];
    // A switched-off outlier, AAVSO's missing value, values that are not finite.
    spoiled.jd.insert(spoiled.jd.begin() + 5, {-inside, inside, inside, inside});
    spoiled.mag.insert(spoiled.mag.begin() + 5,
                       {2.0f, 99.9f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()});
    EXPECT_EQ(MeasureOf(spoiled.jd, spoiled.mag, 0.41), clean);

    // The time window is strict: points exactly at its ends stay out, and so do the indices from `end` on.
    PhaseBinMeasure window(curve.jd.data(), curve.mag.data(), 0, static_cast<int>(curve.jd.size()), first, last,
                           kEpoch);
    EXPECT_EQ(window.count(), static_cast<int>(curve.jd.size()) - 2);
    PhaseBinMeasure indices(curve.jd.data(), curve.mag.data(), 3, 10, 0, kHuge, kEpoch);
    EXPECT_EQ(indices.count(), 7);
}

TEST(PhaseBinMeasure, PeriodThatIsNotPositiveAndFiniteMeasuresNothing) {
    auto curve = MakeCurve(3, CurveShape::Sinusoid, 0.4, kEpoch, 5, 10);
    for (double period : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_EQ(MeasureOf(curve.jd, curve.mag, period), 0.0f) << period;
}

TEST(PeriodSearch, FindsTheGeneratingPeriodWithinOneStep) {
    struct Case {
        CurveShape shape;
        double period;
        double epoch; // of the search; the curve's own epoch is kEpoch
        double from, to;
    };
    // The generating periods lie on trial periods: over 90 nights a trial a step away from a period near 0.3
    // drifts by a fifth of a cycle, so off the grid the nearest trial may fold worse than twice the period.
    std::vector<Case> cases;
    for (int k : {267, 872, 1333, 2017, 2667, 3467})
        for (CurveShape shape : {CurveShape::Sinusoid, CurveShape::Sawtooth})
            cases.push_back({shape, 0.25 + k * 0.75 / 4000, kEpoch, 0.25, 1.0});
    // Short periods folded on a catalogue epoch 45,000 days back: the cycle count needs double precision.
    for (double period : {0.05 + 400 * 1.25e-5, 0.05 + 1704 * 1.25e-5, 0.05 + 3600 * 1.25e-5})
        for (CurveShape shape : {CurveShape::Sinusoid, CurveShape::Sawtooth})
            cases.push_back({shape, period, kEpoch - 45000.0, 0.05, 0.1});
    unsigned seed = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "P " << c.period << (c.shape == CurveShape::Sinusoid ? " sine" : " saw")
                                        << " epoch " << c.epoch);
        auto curve = MakeCurve(++seed, c.shape, c.period, kEpoch);
        const double step = (c.to - c.from) / period_search::kTrials;
        EXPECT_NEAR(Search(curve, c.epoch, c.from, c.to), c.period, 1.001 * step); // this trial or a neighbour
    }
}

TEST(PeriodSearch, LastTrialIsExactlyTheUpperEnd) {
    // Period 1.0 at random times over 1,000 days: the upper end of 0.25 .. 1 must be tried exactly.
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> uniform(0.0, 1000.0);
    testing_support::SyntheticCurve curve;
    for (int i = 0; i < 2000; ++i) curve.jd.push_back(kEpoch + uniform(random));
    std::sort(curve.jd.begin(), curve.jd.end());
    for (double t : curve.jd) curve.mag.push_back(static_cast<float>(12.0 + 0.2 * std::sin(2 * M_PI * (t - kEpoch))));
    EXPECT_EQ(Search(curve, kEpoch, 0.25, 1.0), 1.0);
}

TEST(PeriodSearch, EqualMeasuresKeepTheEarlierTrialAndFillTheResidualSlots) {
    // Constant magnitudes measure 0 for every trial: the first trial wins.
    const std::vector<double> jd = {kEpoch + 0.1, kEpoch + 1.3, kEpoch + 2.7, kEpoch + 5.2};
    const std::vector<float> mag(jd.size(), 11.0f);
    PhaseBinMeasure measure(jd.data(), mag.data(), 0, 4, 0, kHuge, kEpoch);
    std::vector<double> residual(period_search::kResidualSlots + 1, 1000.0);
    auto result = SearchPeriods(measure, 0.3, 0.7, residual.data());
    EXPECT_EQ(result.bestPeriod, 0.3);
    EXPECT_DOUBLE_EQ(result.step, 0.4 / 4000);
    EXPECT_EQ(residual[400], 0.0);
    EXPECT_EQ(residual[401], 1000.0); // 4001 trials fill slots 0 .. 400 only
}

// The search as one loop over the trials, as it ran before it was shared out over threads.
period_search::SearchResult ReferenceSearch(const PhaseBinMeasure& measure, double from, double to, double* residual) {
    period_search::SearchResult result;
    result.step = (to - from) / period_search::kTrials;
    for (int k = 0; k <= period_search::kTrials; ++k) {
        const double period = k == period_search::kTrials ? to : from + k * (to - from) / period_search::kTrials;
        const float r = measure(period);
        double& slot = residual[k / 10];
        slot = std::min(slot, static_cast<double>(r));
        if (k == 0 || r < result.bestMeasure) {
            result.bestMeasure = r;
            result.bestPeriod = period;
        }
    }
    return result;
}

TEST(PeriodSearch, AnyNumberOfThreadsGivesTheResultOfOneLoop) {
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    struct Case {
        const char* what;
        int points;
        bool constant;  // every trial measures the same: the first trial must win
        bool quantised; // magnitudes in steps of 0.1: many equal measures
    };
    const Case cases[] = {
        {"few points", 5, false, false},
        {"random curve", 500, false, false},
        {"ties everywhere", 40, true, false},
        {"coarse magnitudes", 200, false, true},
    };
    for (const Case& c : cases) {
        std::vector<double> jd;
        std::vector<float> mag;
        for (int i = 0; i < c.points; ++i) {
            jd.push_back(kEpoch + 300 * uniform(random));
            const double value = 12 + 0.3 * std::sin(2 * M_PI * jd.back() / 0.61) + 0.05 * uniform(random);
            mag.push_back(c.constant    ? 11.0f
                          : c.quantised ? std::round(value * 10) / 10.0f
                                        : static_cast<float>(value));
        }
        const PhaseBinMeasure measure(jd.data(), mag.data(), 0, c.points, 0, kHuge, kEpoch);
        std::vector<double> expectedResidual(period_search::kResidualSlots, 1000.0);
        const auto expected = ReferenceSearch(measure, 0.2, 1.3, expectedResidual.data());
        for (int threads : {1, 3, 8, 1000}) {
            SCOPED_TRACE(std::string(c.what) + ", threads " + std::to_string(threads));
            std::vector<double> residual(period_search::kResidualSlots, 1000.0);
            const auto result = SearchPeriods(measure, 0.2, 1.3, residual.data(), threads);
            EXPECT_EQ(result.bestPeriod, expected.bestPeriod);
            EXPECT_EQ(result.bestMeasure, expected.bestMeasure);
            EXPECT_EQ(result.step, expected.step);
            EXPECT_EQ(residual, expectedResidual);
        }
    }
}

} // namespace
