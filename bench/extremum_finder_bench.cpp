// The minimum finder over a 50,000-point eclipsing curve of about 340 minima, headless: the default answer
// (fitted, K = 1, base period 3 d, 10 points each side, with cut-out and zoom back for every minimum), the
// parabola vertex (K = 0) and the raw points (K = -1). Figures per minimum found.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_window.h"
#include "platform/text.h"
#include "tests/support/eclipsing_curve.h"

using namespace orvane;

namespace {

void RunFinder(benchmark::State& state, int order) {
    const testing_support::EclipsingCurve curve = testing_support::MakeEclipsingCurve(50000, 3.0);
    BenchWindow window;
    CPeriodView& v = window.view();
    const int n = static_cast<int>(curve.jd.size());
    for (int i = 0; i < n; ++i) {
        v.m_dJD[i] = curve.jd[i];
        v.m_fMag[i] = curve.mag[i];
    }
    v.m_nPoints = v.m_nPointsRead = n;
    v.m_iJDmin = 0;
    v.m_iJDmax = n - 1;
    v.m_dJDmin = curve.jd.front();
    v.m_dJDmax = curve.jd.back();
    v.m_nHJD = 1;
    v.m_bSrcKepler = 1;
    v.m_bNoCompStrip = 1;
    v.m_nComputeMode = 1;
    const std::string answer = platform::format("12.3 13.0 %i 3.0 10", order);
    for (auto _ : state) {
        window.host().answerDialog(135, {platform::DialogStep::setText(1080, answer), platform::DialogStep::ok()});
        v.OnFindMinima();
    }
    state.counters["minima"] = v.m_nMinFound;
    state.counters["s_per_minimum"] = benchmark::Counter(static_cast<double>(state.iterations()) * v.m_nMinFound,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FindMinimaFitted(benchmark::State& state) { RunFinder(state, 1); }
void BM_FindMinimaParabola(benchmark::State& state) { RunFinder(state, 0); }
void BM_FindMinimaRawPoints(benchmark::State& state) { RunFinder(state, -1); }

BENCHMARK(BM_FindMinimaFitted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindMinimaParabola)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindMinimaRawPoints)->Unit(benchmark::kMillisecond);

} // namespace
