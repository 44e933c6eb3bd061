// The report writers over a generated 50,000-point three-channel light curve: the AAVSO Extended light curve
// (150,000 rows) and the BAV report with six star columns, each composed and written to a file.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "orvane/files/aavso_export.h"
#include "orvane/files/bav_report.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tests/support/light_curve_model.h"

using namespace orvane;

namespace {

// Fifty thousand points on three channels give 150,000 AAVSO rows.
constexpr int kPoints = 50000;
constexpr int kStars = 6;

testing_support::LightCurveModelPtr GeneratedCurve() {
    auto v = testing_support::NewLightCurveModel();
    v->m_strStarName = "AR_HER";
    platform::copyText(v->m_szFilter, sizeof v->m_szFilter, "RGB");
    platform::copyText(v->m_szCheckStar, sizeof v->m_szCheckStar, "000-BBC-123");
    platform::copyText(v->m_szChart, sizeof v->m_szChart, "X27123AB");
    platform::copyText(v->m_szCamera, sizeof v->m_szCamera, "ATIK 414EX");
    platform::copyText(v->m_szTelescope, sizeof v->m_szTelescope, "C8");
    // All three channels are switched on, which is why the AAVSO export writes three rows per
    // point.
    v->m_bChannelB = v->m_bChannelV = v->m_bChannelR = 1;
    v->m_bThreeColours = 1;
    v->m_nPoints = kPoints;
    v->m_nStars = kStars;
    v->m_iStar = 1;
    // Every entry of the error array is set, not only the first kPoints.
    for (float& e : v->m_fMagError) e = 0.012f;
    for (int i = 0; i < kPoints; ++i) {
        v->m_dJD[i] = 2460000.3 + i * 0.001;
        // The magnitude repeats every 300 points, from 11.000 to 11.299. For example, i = 650
        // gives 11.05, the B channel 11.65 and the R channel 10.75.
        v->m_fMag[i] = 11.0f + (i % 300) * 0.001f;
        v->m_fMagB[i] = v->m_fMag[i] + 0.6f;
        v->m_fMagR[i] = v->m_fMag[i] - 0.3f;
        for (int s = 0; s < kStars; ++s) {
            // Each comparison star has one constant magnitude (10 + s) and one constant
            // instrumental value (−8 − s) in every channel.
            v->m_fStarMag[s][i] = v->m_fStarMagB[s][i] = v->m_fStarMagR[s][i] = 10.0f + s;
            v->m_fInstMagG[s][i] = v->m_fInstMagB[s][i] = v->m_fInstMagR[s][i] = -8.0f - s;
        }
    }
    return v;
}

void WriteText(benchmark::State& state, const std::string& path, const std::string& text) {
    platform::TextFile file;
    // The steps stop at the first failure, and any failure marks the run as skipped.
    if (!file.open(path, "w+") || !file.write(text) || !file.close())
        state.SkipWithError("the file could not be written");
}

void BM_WriteAavsoLightCurve(benchmark::State& state) {
    const auto v = GeneratedCurve();
    const std::string path = (std::filesystem::temp_directory_path() / "bench_aavso_export.txt").string();
    // The row count is kept from the last iteration and checked after the loop against 3 × 50,000
    // = 150,000.
    int rows = 0;
    for (auto _ : state) {
        const AavsoRows out = AavsoLightCurveRows(*v, "AR HER");
        rows = out.rows;
        WriteText(state, path, AavsoHeader(*v, false) + out.text);
    }
    // The file is removed once, after all iterations have rewritten it.
    std::filesystem::remove(path);
    if (rows != 3 * kPoints) state.SkipWithError("not every row was written");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * rows);
    state.counters["per_row"] = benchmark::Counter(
        static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WriteAavsoLightCurve)->Unit(benchmark::kMillisecond);

void BM_WriteBavReport(benchmark::State& state) {
    const auto v = GeneratedCurve();
    const std::string path = (std::filesystem::temp_directory_path() / "bench_bav_report.txt").string();
    // Each iteration composes the whole report again and overwrites the same file.
    for (auto _ : state) WriteText(state, path, ComposeBavReport(*v));
    std::filesystem::remove(path);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kPoints);
    state.counters["per_point"] = benchmark::Counter(
        static_cast<double>(kPoints), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WriteBavReport)->Unit(benchmark::kMillisecond);

} // namespace
