// The magnitude calculation over a full window: 50,000 points by 199 stars, in one and in three colours.

#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/bench_window.h"
#include "orvane/files/magnitude.h"
#include "tests/orvane/files/magnitude_reference.h"

using namespace orvane;

namespace {

constexpr int kPoints = 50000;
constexpr int kStars = 199;

void fill(CPeriodView& view, bool threeColours) {
    view.m_nComputeMode = 2; // the JDs are final: only magnitudes are calculated
    view.m_nStars = kStars;
    view.m_nPoints = kPoints;
    view.m_bThreeColours = threeColours ? 1 : 0;
    view.m_fElimLow = 0.01f;
    if (threeColours) {
        view.m_fTrans[0] = 0.05f;
        view.m_fTrans[1] = -0.03f;
        view.m_fTrans[2] = 0.08f;
    }
    for (int star = 0; star < kStars; ++star) {
        view.m_fCompMagV[star] = 10.0f + 0.01f * static_cast<float>(star);
        view.m_fCompMagB[star] = 10.6f + 0.01f * static_cast<float>(star);
        view.m_fCompMagR[star] = 9.7f + 0.01f * static_cast<float>(star);
    }
    for (int point = 0; point < kPoints; ++point) {
        view.m_dJD[point] = 2460000.0 + 0.001 * point;
        for (int star = 0; star < kStars; ++star) {
            double flux = 1.0e5 / (1 + 0.01 * star) * (1.0 + 0.01 * std::sin(0.001 * point + star));
            view.m_dStarFlux[star][point] = flux;
            view.m_dStarFluxB[star][point] = 0.6 * flux;
            view.m_dStarFluxR[star][point] = 1.3 * flux;
        }
    }
}

void BM_MagnitudeCalculation(benchmark::State& state) {
    BenchWindow window;
    CPeriodView& view = window.view();
    fill(view, state.range(0) == 3);
    for (auto _ : state) {
        view.OnMagCalculation();
        if (view.m_nPointsRead != kPoints) state.SkipWithError("not every point got magnitudes");
    }
    state.SetItemsProcessed(state.iterations() * kPoints * kStars);
}
BENCHMARK(BM_MagnitudeCalculation)->Arg(1)->Arg(3)->ArgName("colours")->Unit(benchmark::kMillisecond);

// The ensemble photometry alone on the window's arrays (the points stay switched on: no point is absurd), on
// every core and, beside it, one block after the other on one thread as before.
template <PhotometryRun (*measure)(const PhotometryInput&, const PhotometryOutput&, double*)>
void MeasureOnArrays(benchmark::State& state) {
    BenchWindow window;
    CPeriodView& view = window.view();
    fill(view, state.range(0) == 3);
    const PhotometryInput in = PhotometryOf(view, kStars, kPoints);
    const PhotometryOutput out = MagnitudesOf(view);
    measure(in, out, view.m_dJD); // the output pages are touched before the timing
    for (auto _ : state)
        if (measure(in, out, view.m_dJD).measured != kPoints) state.SkipWithError("not every point got magnitudes");
    state.SetItemsProcessed(state.iterations() * kPoints * kStars);
}
void BM_MeasureMagnitudes(benchmark::State& state) { MeasureOnArrays<MeasureMagnitudes>(state); }
void BM_MeasureMagnitudesBefore(benchmark::State& state) {
    MeasureOnArrays<reference::MeasureMagnitudesReference>(state);
}
BENCHMARK(BM_MeasureMagnitudes)->Arg(1)->Arg(3)->ArgName("colours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MeasureMagnitudesBefore)->Arg(1)->Arg(3)->ArgName("colours")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
