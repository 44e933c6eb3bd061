// Cleaning, pair and day averaging and colour binning of 50,000 points, a third of them switched off, with every
// per-point array and star row moved with its point; 6 and 199 star columns.

#include <benchmark/benchmark.h>

#include <vector>

#include "orvane/analysis/data_cleaning.h"
#include "orvane/analysis/point_averaging.h"
#include "tests/support/light_curve_model.h"

using namespace orvane;

namespace {

constexpr int kPoints = 50000;

void Fill(LightCurveModel& v, int stars) {
    v.m_nStars = stars;
    v.m_bThreeColours = 1;
    v.m_nPoints = kPoints;
    for (int i = 0; i < kPoints; ++i) {
        v.m_dJD[i] = (i % 3 == 1 ? -1.0 : 1.0) * (2459000.0 + 0.001 * i);
        v.m_fMag[i] = 12.0f + 0.0001f * static_cast<float>(i % 100);
        v.m_fMagB[i] = 12.5f;
        v.m_fMagR[i] = 11.5f;
    }
    for (int k = 0; k < stars; ++k)
        for (int i = 0; i < kPoints; ++i) {
            v.m_fStarMag[k][i] = v.m_fStarMagB[k][i] = v.m_fStarMagR[k][i] = 11.0f;
            v.m_dStarFlux[k][i] = v.m_dStarFluxB[k][i] = v.m_dStarFluxR[k][i] = 1e5;
            v.m_fInstMagG[k][i] = v.m_fInstMagB[k][i] = v.m_fInstMagR[k][i] = -12.5f;
        }
}

enum Work { kClean, kPairs, kDays, kBinning };

void BM_Cleaning(benchmark::State& state) {
    const int stars = static_cast<int>(state.range(0));
    const Work work = static_cast<Work>(state.range(1));
    auto model = testing_support::NewLightCurveModel();
    LightCurveModel& v = *model;
    std::vector<int> scratch;
    scratch.reserve(kPoints);
    Fill(v, stars);
    // Every run starts from the same curve: the switch-offs and the point count come back, the arrays keep the
    // values the previous run left (the work per point is the same).
    for (auto _ : state) {
        state.PauseTiming();
        v.m_nPoints = kPoints;
        v.m_nStars = stars;
        for (int i = 0; i < kPoints; ++i) v.m_dJD[i] = (i % 3 == 1 ? -1.0 : 1.0) * (2459000.0 + 0.001 * i);
        state.ResumeTiming();
        switch (work) {
            case kClean: CleanPoints(v, scratch); break;
            case kPairs: AveragePointPairs(v, scratch); break;
            case kDays: AveragePointDays(v, scratch); break;
            case kBinning:
                CleanPoints(v, scratch);
                CombineColourChannels(v);
                break;
        }
        benchmark::DoNotOptimize(v.m_nPoints);
    }
    // Seconds per point (shown with its unit prefix, such as "60n" for 60 nanoseconds).
    state.counters["per_point"] = benchmark::Counter(
        static_cast<double>(kPoints), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_Cleaning)
    ->ArgsProduct({{6, 199}, {kClean, kPairs, kDays, kBinning}})
    ->ArgNames({"stars", "work"})
    ->Unit(benchmark::kMillisecond);
