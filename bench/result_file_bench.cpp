// Reading a result file of the photometry program: the parse alone, and the whole read into a light-curve
// window with its magnitude calculation.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_window.h"
#include "orvane/files/result_file.h"
#include "platform/text.h"
#include "tests/support/result_arrays.h"

using namespace orvane;

namespace {

// These must match the rows and star columns written by generatedResultFile.
constexpr int kRows = 50000;
constexpr int kStars = 6;

// A result file as the photometry program writes it: header, star lines, one row per picture.
std::string generatedResultFile() {
    // The header is the first line with no leading line break. Every later line begins with CR LF.
    std::string text = "RESULT6.TXT    AnzahlselSterne= 6   30.00  -10  CV  ka  ATIK_UT  10inchNewton [AnzahlselSterne "
                       "(3=1Var+2VerglSterne)  BelZeit  Temp  Filter Chart Kamera Teleskop]";
    for (int star = 0; star < kStars; ++star) {
        const std::string name = star == 0 ? std::string("RRLYR") : platform::format("C%i", star);
        text += platform::format("\r\nStar %i  %i %i %s  %5.3f  %5.3f %5.3f", star, 100 + 50 * star, 900 - 40 * star,
                                 name.c_str(), 11.0 + 0.1 * star, 33.333, 33.333);
        // Only the first two star lines carry the extra fields, the coordinates and the check star
        // with its chart.
        if (star == 0) text += "        RA_DE=   19 25.46    42.78";
        if (star == 1) text += "        AAVSO-checkstar=   C2   Chart= X12345";
    }
    for (int row = 0; row < kRows; ++row) {
        // Pictures are 10 seconds apart. The last row, 49,999, falls at 499,990 seconds, so it
        // gets day field 20 and time 18:53:10.
        int seconds = 10 * row; // five days of pictures
        text += platform::format("\r\n'2024-07-%02iT%02i:%02i:%02i' ", 15 + seconds / 86400, seconds / 3600 % 24,
                                 seconds / 60 % 60, seconds % 60);
        // Counts differ per star by 977 and repeat every 1,000 rows. For example, star 2 at row
        // 1,234 gets 150000 + 1954 + 234 = 152,188.
        for (int star = 0; star < kStars; ++star) text += platform::format("%9i ", 150000 + 977 * star + row % 1000);
        text += platform::format(" E0  /data/2024-07-15/RRLyr_%05i.fit", row);
    }
    return text;
}

void BM_ParseResultText(benchmark::State& state) {
    const std::string text = generatedResultFile();
    // The arrays are sized for all rows and stars, and the target over them is made once. Each
    // parse writes into the same storage.
    testing_support::ResultArrays arrays(kRows, kStars);
    const ResultTarget target = arrays.target();
    for (auto _ : state) {
        ResultParse parse = ParseResultText(text, {}, target);
        if (parse.rowsStored != kRows) state.SkipWithError("not every row was read");
        benchmark::DoNotOptimize(parse.rowsStored);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseResultText)->Unit(benchmark::kMillisecond);

// The whole command: read the file from disk into a window, calculate the magnitudes.
void BM_ReadResultFileIntoWindow(benchmark::State& state) {
    BenchWindow window;
    const std::string path = window.folder() + "Result_RRLYR_2024-07-15.txt";
    std::ofstream(path, std::ios::binary) << generatedResultFile();
    // The byte rate uses the size of the file on disk.
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
    CPeriodView& view = window.view();
    for (auto _ : state) {
        // Counters are reset and the path is set again before each read, so every iteration loads
        // the file into an empty window.
        view.m_nRowsRead = 0;
        view.m_nPoints = 0;
        view.m_nDataSet = 0;
        platform::copyText(view.m_szFilePath, sizeof view.m_szFilePath, path);
        view.ReadResultFile();
        if (view.m_nPoints != kRows) state.SkipWithError("not every row was read");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
}
BENCHMARK(BM_ReadResultFileIntoWindow)->Unit(benchmark::kMillisecond);

} // namespace
