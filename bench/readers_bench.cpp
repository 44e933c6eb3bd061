// The readers of other programs' light-curve files: the parse of a 50,000-row AAVSO archive file and of a
// 50,000-row JD-magnitude table, each whole read into a window, and the sort of 50,000 shuffled points with every
// array that belongs to them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_window.h"
#include "orvane/app/command_ids.h"
#include "orvane/files/aavso_file.h"
#include "orvane/files/jd_mag_file.h"
#include "orvane/files/point_order.h"
#include "platform/text.h"
#include "tests/support/light_curve_model.h"

using namespace orvane;

namespace {

constexpr int kRows = 50000;

// An archive file as the AAVSO delivers it: every column, quoted comments with commas, mixed bands.
std::string generatedArchiveFile() {
    std::string text =
        "JD,Magnitude,Uncertainty,HQuncertainty,Band,Observer Code,Comment Code(s),Comp Star 1,Comp Star 2,Charts,"
        "Comments,Transfomed,Airmass,Validation Flag,Cmag,Kmag,HJD,Star Name,Observer Affiliation,Measurement "
        "Method,Grouping Method,ADS Reference,Digitizer,Credit\n";
    const char* bands[] = {"V", "B", "Vis.", "TG", "R"};
    for (int row = 0; row < kRows; ++row) {
        const double jd = 2450000.0 + row * 0.137;
        text += platform::format(
            "%.5f,%.3f,0.012,,%s,ABC%02d,K,000-BBC-123,000-BBC-124,X27123AB,\"clouds, moon, \"\"hazy\"\" sky\",1,"
            "1.234,V,11.234,12.345,%.5f,SS CYG,AAVSO,STD,,,,\n",
            jd, 11.0 + (row % 300) * 0.01, bands[row % 5], row % 97, jd + 0.00321);
    }
    return text;
}

// A table of JD, the variable and five comparison stars.
std::string generatedJDMagTable() {
    std::string text = "HJD var c1 c2 c3 c4 c5\n";
    for (int row = 0; row < kRows; ++row)
        text += platform::format("%.5f %.4f %.4f %.4f %.4f %.4f %.4f\n", 2459000.0003 + row * 0.001,
                                 12.0 + (row % 400) * 0.001, 11.1, 11.2, 11.3, 11.4, 11.5);
    return text;
}

void BM_ParseAavsoDownload(benchmark::State& state) {
    const std::string text = generatedArchiveFile();
    for (auto _ : state) {
        ReaderDialogue dialogue;
        const AavsoDownloadParse parse = ParseAavsoDownload(text, {}, dialogue);
        if (parse.points.size() != static_cast<std::size_t>(kRows)) state.SkipWithError("not every row was read");
        benchmark::DoNotOptimize(parse.points.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseAavsoDownload)->Unit(benchmark::kMillisecond);

void BM_ParseJDMag(benchmark::State& state) {
    const std::string text = generatedJDMagTable();
    for (auto _ : state) {
        ReaderDialogue dialogue;
        const JDMagParse parse = ParseJDMag(text, {}, dialogue);
        if (parse.points.size() != static_cast<std::size_t>(kRows)) state.SkipWithError("not every row was read");
        benchmark::DoNotOptimize(parse.points.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseJDMag)->Unit(benchmark::kMillisecond);

// The commands as a user runs them, reading the file from disk; the JD-magnitude read includes the magnitude
// calculation.
void ReadIntoWindow(benchmark::State& state, int command, const std::string& name, const std::string& text,
                    const std::vector<platform::DialogStep>& dialog = {}) {
    BenchWindow window;
    const std::string path = window.folder() + name;
    std::ofstream(path, std::ios::binary) << text;
    for (auto _ : state) {
        window.host().answerFileDialog({path});
        if (!dialog.empty()) window.host().answerDialog(144, dialog);
        window.view().m_nPoints = 0;
        window.view().m_nDataSet = 0;
        window.run(command);
        if (window.view().m_nPoints != kRows) state.SkipWithError("not every row was read");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    // Seconds per point (shown with its unit prefix, such as "1.1u" for 1.1 microseconds).
    state.counters["per_point"] = benchmark::Counter(
        static_cast<double>(kRows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ReadAavsoDownloadIntoWindow(benchmark::State& state) {
    ReadIntoWindow(state, kOpenAavsoDownload, "ss_cyg.csv", generatedArchiveFile());
}
BENCHMARK(BM_ReadAavsoDownloadIntoWindow)->Unit(benchmark::kMillisecond);

void BM_ReadJDMagIntoWindow(benchmark::State& state) {
    // The column dialog names the seven columns.
    ReadIntoWindow(state, kOpenJDMag, "table.txt", generatedJDMagTable(),
                   {platform::DialogStep::setText(1085, "0 1 2 3 4 5 6"), platform::DialogStep::ok()});
}
BENCHMARK(BM_ReadJDMagIntoWindow)->Unit(benchmark::kMillisecond);

// 50,000 shuffled points with their times, channels, data sets, dates and seven star rows of every plane.
void BM_SortShuffledPoints(benchmark::State& state) {
    const testing_support::LightCurveModelPtr model = testing_support::NewLightCurveModel();
    LightCurveModel& v = *model;
    std::vector<int> slot(kRows);
    std::iota(slot.begin(), slot.end(), 0);
    std::mt19937 random(11);
    for (auto _ : state) {
        state.PauseTiming();
        std::shuffle(slot.begin(), slot.end(), random);
        for (int i = 0; i < kRows; ++i) v.m_dJD[slot[i]] = 2459000.0 + i * 0.001;
        state.ResumeTiming();
        SortPointsByJD(v, 0, kRows, kImportStars);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRows);
    state.counters["per_point"] = benchmark::Counter(
        static_cast<double>(kRows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SortShuffledPoints)->Unit(benchmark::kMillisecond);

} // namespace
