// The O-C diagram over 50,000 entries with the Blazhko term, the O-C trial measure over 50,000 entries and
// 4,001 trials, the Blazhko phase scan (1,257 measures) over 2,000 entries, the light-curve Blazhko search over
// 50,000 points, the O-C Blazhko and period searches, a column file of 50,000 times read and sorted, and a
// collection of 50,000 of the star's lines among as many of other stars read into the list.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "orvane/analysis/blazhko_search.h"
#include "orvane/analysis/oc_diagram.h"
#include "orvane/files/oc_files.h"
#include "orvane/files/tom_file.h"
#include "tests/support/light_curve_model.h"

using namespace orvane;

namespace {

// Benchmarks the O-C code: building the diagram, trial measures over many periods, Blazhko phase
// scans and searches on one thread and on every core, the epoch and period search, and reading O-C
// entries from a column file and from a collection of lines. Every O-C benchmark takes its entries
// from one synthetic model of observed times, a fixed epoch and period plus a sinusoidal shift,
// made with a fixed seed so every run sees the same data.
constexpr double kE0 = 2450000.3, kP = 0.5668;

// The cycle number n grows by 1 to 4 per entry, so the times have gaps; entries must be at least 1
// because the last entry sets the upper bounds.
testing_support::LightCurveModelPtr MakeModel(int entries) {
    auto m = testing_support::NewLightCurveModel();
    std::mt19937 random(3);
    std::uniform_int_distribution<int> gap(1, 4);
    int n = 0;
    for (int i = 0; i < entries; ++i, n += gap(random))
        m->m_dOCJD[i] = kE0 + n * kP + 0.01 * std::sin(kBlazhkoTwoPi * n * kP / 40);
    m->m_nOCCount = entries;
    // The view and O-C ranges are set to the first and last entries, so every entry falls inside
    // them.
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
    // The trial points are prepared once, outside the timing, so only the measures are timed.
    const OCTrialPoints points = PrepareOCTrials(*m);
    for (auto _ : state)
        for (int k = 0; k <= 4000; ++k)
            benchmark::DoNotOptimize(OCTrialMeasure(points, kE0, kP * (0.99 + k * 0.02 / 4000), 0.3));
    state.counters["per_entry_and_trial"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 50000 * 4001,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OCTrialMeasure)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BlazhkoPhaseScan(benchmark::State& state) {
    auto m = MakeModel(2000);
    const OCTrialPoints points = PrepareOCTrials(*m);
    for (auto _ : state) benchmark::DoNotOptimize(ScanOCBlazhkoPhase(points, kE0, kP));
    state.SetItemsProcessed(state.iterations() * 1257);
}
BENCHMARK(BM_BlazhkoPhaseScan)->Unit(benchmark::kMillisecond);

// The searches on one core and on every core (their own choice of threads); the time is the wall-clock time.
void LightCurveBlazhkoSearch(benchmark::State& state, int threads) {
    std::vector<double> jd;
    std::vector<float> mag;
    for (int i = 0; i < 50000; ++i) {
        // The integer division i / 250 gives a whole-day number and the remainder spreads 250
        // points over 0.3 of that day; i = 251 gives 2460001.5 plus 0.0012.
        jd.push_back(2460000.5 + i / 250 + 0.3 * (i % 250) / 250.0);
        mag.push_back(static_cast<float>(12 + 0.4 * std::cos(2 * M_PI * jd.back() / kP)));
    }
    std::vector<double> residual(401);
    for (auto _ : state) {
        // The shifted curve is rebuilt every iteration over a time range from 0 to 1e300 that
        // holds every point, so its setup is part of the timed work.
        BlazhkoShiftedCurve curve(jd.data(), mag.data(), 50000, 0, 1e300);
        benchmark::DoNotOptimize(
            SearchLightCurveBlazhko(curve, 2460000.5, kP, 20, 80, 0.01f, 0.1f, false, residual.data(), threads));
    }
    state.counters["per_point_and_measure"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 50000 * 401 * 11,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void BM_LightCurveBlazhkoSearch(benchmark::State& state) { LightCurveBlazhkoSearch(state, 1); }
void BM_LightCurveBlazhkoSearchAllCores(benchmark::State& state) { LightCurveBlazhkoSearch(state, 0); }
// One iteration only: the thread count 1 is timed beside 0, which leaves the choice of threads to
// the search.
BENCHMARK(BM_LightCurveBlazhkoSearch)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_LightCurveBlazhkoSearchAllCores)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The O-C Blazhko search over 500 entries as the window runs it: 400 trials of PB, each a phase scan of 1,257
// measures, with a call after every trial.
void OCBlazhkoSearch(benchmark::State& state, int threads) {
    auto m = MakeModel(500);
    std::vector<double> residual(1000);
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchOCBlazhko(
            *m, kE0, kP, 20, 80, residual.data(), [](int) { return true; }, threads));
    state.counters["per_entry_and_measure"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 500 * kOCBlazhkoTrials * 1257,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void BM_OCBlazhkoSearch(benchmark::State& state) { OCBlazhkoSearch(state, 1); }
void BM_OCBlazhkoSearchAllCores(benchmark::State& state) { OCBlazhkoSearch(state, 0); }
BENCHMARK(BM_OCBlazhkoSearch)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_OCBlazhkoSearchAllCores)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The O-C period search as the window runs it over 2,000 entries: the best epoch (2,000 trials), then 401 trial
// periods with a call after every trial.
void OCPeriodSearch(benchmark::State& state, int threads) {
    auto m = MakeModel(2000);
    std::vector<double> residual(1000);
    for (auto _ : state) {
        // The epoch is set back to kE0 each iteration, so every iteration starts from the same
        // epoch whatever FindBestEpoch left in it.
        m->m_dEpoch = kE0;
        FindBestEpoch(*m, kP, threads);
        benchmark::DoNotOptimize(SearchOCPeriods(
            PrepareOCTrials(*m), m->m_dEpoch, 0.99 * kP, 1.01 * kP, 0.3, residual.data(), [](int) { return true; },
            threads));
    }
    state.counters["per_entry_and_trial"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 2000 * (2000 + kOCPeriodTrials + 1),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void BM_OCPeriodSearch(benchmark::State& state) { OCPeriodSearch(state, 1); }
void BM_OCPeriodSearchAllCores(benchmark::State& state) { OCPeriodSearch(state, 0); }
BENCHMARK(BM_OCPeriodSearch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OCPeriodSearchAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadOCColumnFile(benchmark::State& state) {
    std::string text = "minima\nhjd\n";
    std::mt19937 random(9);
    // Header lines, then 50,000 times between 2450000 and 2459999.999, one per line.
    for (int i = 0; i < 50000; ++i) text += std::to_string(2450000.0 + random() % 10000000 / 1000.0) + "\n";
    auto m = testing_support::NewLightCurveModel();
    for (auto _ : state) {
        // A fresh dialogue each iteration, so nothing from an earlier parse carries over.
        ReaderDialogue dialogue;
        benchmark::DoNotOptimize(TakeOCColumnTimes(*m, ParseOCColumnFile(text, dialogue)));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadOCColumnFile)->Unit(benchmark::kMillisecond);

void BM_ReadTomCollection(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 100000; ++i) {
        // Even lines belong to the star looked for and odd lines to another star, so half of the
        // 100,000 lines match.
        const std::string designation = i % 2 ? "V0426" : "V0425";
        text += "  17|Cyg|" + designation + " |min|E|" + std::to_string(2450000.0 + i * 0.4186);
        // Nine filler fields pad each line before its last two fields and its CRLF ending.
        for (int field = 6; field < 15; ++field) text += "|x";
        text += "|Agerer|ccd|\r\n";
    }
    const OCStarName star = SplitOCStarName("Cyg V0425");
    auto m = testing_support::NewLightCurveModel();
    for (auto _ : state) benchmark::DoNotOptimize(StoreOCEntries(*m, 0, ParseTomFile(text, star, TomLayout{}).entries));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadTomCollection)->Unit(benchmark::kMillisecond);

} // namespace
