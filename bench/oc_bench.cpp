// The O-C diagram over 50,000 entries with the Blazhko term, the O-C trial measure over 50,000 entries and
// 4,001 trials, and the Blazhko phase scan (1,257 measures) over 2,000 entries.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "orvane/analysis/blazhko_search.h"
#include "orvane/analysis/oc_diagram.h"
#include "tests/support/light_curve_model.h"

using namespace orvane;

namespace {

constexpr double kE0 = 2450000.3, kP = 0.5668;

testing_support::LightCurveModelPtr MakeModel(int entries) {
    auto m = testing_support::NewLightCurveModel();
    std::mt19937 random(3);
    std::uniform_int_distribution<int> gap(1, 4);
    int n = 0;
    for (int i = 0; i < entries; ++i, n += gap(random))
        m->m_dOCJD[i] = kE0 + n * kP + 0.01 * std::sin(kBlazhkoTwoPi * n * kP / 40);
    m->m_nOCCount = entries;
    m->m_dJDmin = m->m_dOCJDFrom = m->m_dOCJD[0];
    m->m_dJDmax = m->m_dOCJDTo = m->m_dOCJD[entries - 1];
    m->m_fOCCycles = 2;
    m->m_dQuadTerm = 1e-12;
    m->m_dBlazhkoAmp = 0.02;
    m->m_dBlazhkoPeriod = 40;
    m->m_dBlazhkoPhase = 0.3;
    return m;
}

void BM_ComputeOC(benchmark::State& state) {
    auto m = MakeModel(50000);
    for (auto _ : state) benchmark::DoNotOptimize(ComputeOC(*m, kE0, kP));
    state.SetItemsProcessed(state.iterations() * 50000);
}
BENCHMARK(BM_ComputeOC)->Unit(benchmark::kMillisecond);

void BM_OCTrialMeasure(benchmark::State& state) {
    auto m = MakeModel(50000);
    const OCTrialPoints points = PrepareOCTrials(*m);
    for (auto _ : state)
        for (int k = 0; k <= 4000; ++k)
            benchmark::DoNotOptimize(OCTrialMeasure(points, kE0, kP * (0.99 + k * 0.02 / 4000), 0.3));
    state.counters["per_entry_and_trial"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 50000 * 4001, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OCTrialMeasure)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BlazhkoPhaseScan(benchmark::State& state) {
    auto m = MakeModel(2000);
    const OCTrialPoints points = PrepareOCTrials(*m);
    for (auto _ : state) benchmark::DoNotOptimize(ScanOCBlazhkoPhase(points, kE0, kP));
    state.SetItemsProcessed(state.iterations() * 1257);
}
BENCHMARK(BM_BlazhkoPhaseScan)->Unit(benchmark::kMillisecond);

}  // namespace
