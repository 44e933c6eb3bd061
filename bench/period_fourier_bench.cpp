// The period search over 50,000 points and 4,001 trials, and the least-squares Fourier fit of order 10 over
// 50,000 points.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "orvane/analysis/fourier.h"
#include "orvane/analysis/fourier_scans.h"
#include "orvane/analysis/period_search.h"

using namespace orvane;

namespace {

// Every benchmark in this file uses the same number of samples, and each curve built by MakeCurve
// holds exactly this many points.
constexpr int kPoints = 50000;

// Holds two parallel arrays: index i in jd and index i in mag describe the same sample. Times are
// kept as double and magnitudes as float.
struct Curve {
    std::vector<double> jd;
    std::vector<float> mag;
};

// The generator is seeded with a fixed value, so within one build every call returns the same
// curve. That lets each benchmark time identical input.
Curve MakeCurve() {
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::normal_distribution<double> noise(0.0, 0.01);
    Curve curve;
    for (int i = 0; i < kPoints; ++i) {
        // The integer division i / 500 gives the night, and i % 500 places the point within a
        // 0.4-day window of that night. For example, i = 1250 gives night 2 and 0.4 * 250 / 500 =
        // 0.2, so t = 2460002.7. Times strictly increase with i.
        const double t = 2460000.5 + (i / 500) + 0.4 * (i % 500) / 500.0; // 100 nights of 500 points
        curve.jd.push_back(t);
        // The magnitude is a sine of amplitude 0.2 around 12.0 with period 0.4137 days, plus
        // Gaussian noise of standard deviation 0.01. The sum is narrowed to float.
        curve.mag.push_back(static_cast<float>(12.0 + 0.2 * std::sin(2 * M_PI * t / 0.4137) + noise(random)));
    }
    return curve;
}

// The search on one core, and on every core (SearchPeriods' own choice).
void PeriodSearch(benchmark::State& state, int threads) {
    // The curve and the measure are built before the timed loop, so only the search itself is
    // counted.
    const Curve curve = MakeCurve();
    std::vector<double> residual(period_search::kResidualSlots);
    const period_search::PhaseBinMeasure measure(curve.jd.data(), curve.mag.data(), 0, kPoints, 0, 1e300, 2460000.5);
    for (auto _ : state) {
        // The search receives the buffer as a writable pointer. Refilling it with 1000.0 before
        // each run makes every iteration start from the same contents.
        residual.assign(residual.size(), 1000.0);
        auto result = period_search::SearchPeriods(measure, 0.25, 1.0, residual.data(), threads);
        // Keeps the result alive so the compiler cannot drop the search as unused.
        benchmark::DoNotOptimize(result);
    }
    // The number of point evaluations in one search is the points times kTrials + 1. With 50,000
    // points and 4,001 trials, that is 200,050,000.
    const double pointTrials = static_cast<double>(kPoints) * (period_search::kTrials + 1);
    // Seconds per point and trial, shown with its unit prefix (n for nanoseconds).
    state.counters["per_point_and_trial"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * pointTrials,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// BENCHMARK registers functions that take only the state, so these wrappers fix the thread count:
// 1 for one core, and 0 to leave the choice to SearchPeriods.
void BM_PeriodSearch(benchmark::State& state) { PeriodSearch(state, 1); }
void BM_PeriodSearchAllCores(benchmark::State& state) { PeriodSearch(state, 0); }
// Wall-clock time is used because the multi-core run does its work on other threads. The main
// thread's CPU time would leave that work out.
BENCHMARK(BM_PeriodSearch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PeriodSearchAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

// The phases and the magnitude copy are rebuilt inside the timed loop. The reported time therefore
// covers the phase computation and the basis construction as well as the fit.
void BM_FourierLeastSquares(benchmark::State& state) {
    const Curve curve = MakeCurve();
    // Taken from Arg(10) at registration, so the fit runs at order 10.
    const int order = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<double> theta, y;
        theta.reserve(kPoints);
        y.reserve(kPoints);
        for (int i = 0; i < kPoints; ++i) {
            // The phase of each point is measured from the first time, with twice the generated
            // period, 2 × 0.4137 = 0.8274.
            theta.push_back(fourier::Theta(curve.jd[i], curve.jd.front(), 2 * 0.4137, fourier::kPiSingle));
            y.push_back(curve.mag[i]);
        }
        // The coefficient arrays hold kMaxOrder + 1 entries, so order must not exceed kMaxOrder.
        // They are zeroed again on every iteration.
        double a[fourier::kMaxOrder + 1] = {}, b[fourier::kMaxOrder + 1] = {};
        fourier::Basis basis(theta, order);
        fourier::FitLeastSquares(basis, y, a, b);
        benchmark::DoNotOptimize(a);
    }
    // Counts points per second, 50,000 for each fit.
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_FourierLeastSquares)->Arg(10)->ArgName("order")->Unit(benchmark::kMillisecond);

} // namespace

// The commands of a window: the least-squares fit of order 10 over 50,000 points as F runs it, one sweep of
// the search fit, and the shift and level scans of 1000 trials; the scans alone on one core and on every core.
#include "bench/bench_window.h"

namespace {

// Copies the curve into the view's own arrays, so those arrays must hold at least kPoints entries.
// Because times increase with the index, the first and last times are the minimum and maximum. The
// index range covers every point.
void LoadWindow(CPeriodView& view) {
    const Curve curve = MakeCurve();
    view.m_nPoints = kPoints;
    for (int i = 0; i < kPoints; ++i) {
        view.m_dJD[i] = curve.jd[i];
        view.m_fMag[i] = curve.mag[i];
    }
    view.m_iJDmin = 0;
    view.m_iJDmax = kPoints - 1;
    view.m_dJDmin = curve.jd.front();
    view.m_dJDmax = curve.jd.back();
    // The period is the one used to generate the sine, so the fit is made at the true period.
    view.m_dFourierPeriod = 0.4137;
    view.m_nFourierOrder = 10;
}

void BM_FourierCommandLeastSquares(benchmark::State& state) {
    BenchWindow window;
    LoadWindow(window.view());
    // Each iteration reruns the command on the view as it stands after the previous run.
    for (auto _ : state) window.view().OnFourierApproximation();
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_FourierCommandLeastSquares)->Unit(benchmark::kMillisecond);

void BM_FourierSearchSweep(benchmark::State& state) {
    const Curve curve = MakeCurve();
    std::vector<double> theta, y;
    for (int i = 0; i < kPoints; ++i) {
        theta.push_back(fourier::Theta(curve.jd[i], curve.jd.front(), 0.4137, fourier::kPiSingle));
        y.push_back(curve.mag[i]);
    }
    // Unlike the least-squares benchmark, this basis uses the single period 0.4137. It is built
    // once, outside the timed loop.
    const fourier::Basis basis(theta, 10);
    std::vector<double> x(basis.columns(), 0.0);
    // The start vector holds only the constant term, 12.0, the level the curve was generated
    // around. Every harmonic coefficient starts at zero.
    x[0] = 12.0;
    // The residual is the data minus the start model, so it agrees with x. A magnitude of 12.15
    // gives a residual of 0.15.
    std::vector<double> residual(y);
    for (double& r : residual) r -= 12.0;
    for (auto _ : state) benchmark::DoNotOptimize(fourier::CoordinateSweep(basis, residual, x, 0.001));
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_FourierSearchSweep)->Unit(benchmark::kMillisecond);

// The shift scan (1,000 trials) and the level scan (1,000 trials) as the window's commands run them, on every core.
void BM_FourierShiftScanCommand(benchmark::State& state) {
    BenchWindow window;
    LoadWindow(window.view());
    // A fit is made once beforehand so the scan starts from least-squares coefficients.
    window.view().FitFourierLeastSquares(10);
    for (auto _ : state) window.view().FindFourierShift();
    // Each scan tries 1,000 values over all 50,000 points, so one iteration counts 50,000,000
    // items.
    state.SetItemsProcessed(state.iterations() * kPoints * 1000);
}
BENCHMARK(BM_FourierShiftScanCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FourierLevelScanCommand(benchmark::State& state) {
    BenchWindow window;
    LoadWindow(window.view());
    window.view().FitFourierLeastSquares(10);
    // The fitted level is saved once and written back before each run. Every scan then starts from
    // the least-squares level rather than from whatever the previous run left there.
    const double level = window.view().m_dFourierA[0];
    for (auto _ : state) {
        window.view().m_dFourierA[0] = level;
        window.view().OnFourierMagFit();
    }
    state.SetItemsProcessed(state.iterations() * kPoints * 1000);
}
BENCHMARK(BM_FourierLevelScanCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

// The scans alone over the least-squares series of order 10, on one core and on every core (their own choice).
struct ScanInput {
    // The basis is the first member, because the aggregate initialisation in MakeScanInput fills
    // members in declaration order.
    fourier::Basis basis;
    // y holds the magnitudes as double. rest is left empty and is filled by SumSquaresTurned.
    std::vector<double> y, rest;
    double a[fourier::kMaxOrder + 1] = {}, b[fourier::kMaxOrder + 1] = {};
};

ScanInput MakeScanInput() {
    const Curve curve = MakeCurve();
    std::vector<double> theta;
    for (int i = 0; i < kPoints; ++i)
        theta.push_back(fourier::Theta(curve.jd[i], curve.jd.front(), 0.4137, fourier::kPiSingle));
    ScanInput input{fourier::Basis(theta, 10), std::vector<double>(curve.mag.begin(), curve.mag.end()), {}};
    fourier::FitLeastSquares(input.basis, input.y, input.a, input.b);
    // The level is zeroed while SumSquaresTurned fills rest, so rest is computed without the
    // constant term. It is restored afterwards, and ScanLevels receives it as its starting value.
    const double level = input.a[0];
    input.a[0] = 0;
    fourier::SumSquaresTurned(input.basis, input.y, input.a, input.b, 0, input.rest);
    input.a[0] = level;
    return input;
}

// One iteration covers 50,000 points times 1,000 trials. Inverting the rate turns this into
// seconds per point and trial.
void PerPointAndTrial(benchmark::State& state) {
    state.counters["per_point_and_trial"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kPoints * 1000,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void FourierShiftScan(benchmark::State& state, int threads) {
    const ScanInput input = MakeScanInput();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            fourier::ScanShifts(input.basis, input.y, input.a, input.b, 0.4137, 0.0004137f, threads));
    PerPointAndTrial(state);
}
void BM_FourierShiftScan(benchmark::State& state) { FourierShiftScan(state, 1); }
void BM_FourierShiftScanAllCores(benchmark::State& state) { FourierShiftScan(state, 0); }
BENCHMARK(BM_FourierShiftScan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FourierShiftScanAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

void FourierLevelScan(benchmark::State& state, int threads) {
    const ScanInput input = MakeScanInput();
    for (auto _ : state)
        benchmark::DoNotOptimize(fourier::ScanLevels(input.rest, static_cast<float>(input.a[0]), threads));
    PerPointAndTrial(state);
}
void BM_FourierLevelScan(benchmark::State& state) { FourierLevelScan(state, 1); }
void BM_FourierLevelScanAllCores(benchmark::State& state) { FourierLevelScan(state, 0); }
BENCHMARK(BM_FourierLevelScan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FourierLevelScanAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
