// Survey light curves: a 50,000-row SuperWASP file and an ASAS-3 file in blocks (which sorts), parsed and read
// into a window; a star looked up by coordinates in a 60,000-line GCVS export.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_window.h"
#include "orvane/files/catalogue_lookup.h"
#include "orvane/files/survey_files.h"
#include "platform/text.h"

using namespace orvane;

namespace {

constexpr int kRows = 50000;
constexpr int kGcvsLines = 60000;

std::string generatedSwaspFile() {
    // A header and 50,000 rows, 0.0005 days apart, on cameras 101 to 108.
    std::string text = "HJD,camera,mag,err\r\n";
    for (int row = 0; row < kRows; ++row)
        text += platform::format("%.6f,%d,%.4f,%.4f\r\n", 2454000.5 + 0.0005 * row, 101 + row % 8,
                                 12.0 + 0.3 * ((row * 37) % 100) / 100.0, 0.01 + 0.001 * (row % 7));
    return text;
}

// Five data sets of 10,000 rows; each runs backwards in time, so the curve must be sorted.
std::string generatedAsas3File() {
    std::string text = "# The All Sky Automated Survey Data\r\n";
    // 50,000 / 5 = 10,000 rows per block.
    const int perBlock = kRows / 5;
    for (int block = 0; block < 5; ++block) {
        text += platform::format("#dataset= %d\r\n#ra=   123.45750  08:13:49.8\r\n#dec=    1.72333  +01:43:24\r\n",
                                 block + 1);
        text += "#  HJD      MAG_2  MAG_0  MAG_1  MAG_3  MAG_4  MER_2  MER_0  MER_1  MER_3  MER_4 GRADE FRAME\r\n";
        // Row 9999 of block 0 comes first at 1868.0 + 4999.5 = 6867.5. Block 1 starts 0.1 days
        // later, so times also interleave across blocks.
        for (int row = perBlock - 1; row >= 0; --row)
            text +=
                platform::format("%11.5f %7.3f %6.3f %6.3f %6.3f %6.3f  0.030  0.031  0.032  0.033  0.034 %c %6d\r\n",
                                 1868.0 + block * 0.1 + row * 0.5, 10.9 + 0.1 * (row % 10), 10.91, 10.92, 10.93, 10.94,
                                 "ABCD"[row % 4], block * perBlock + row);
    }
    return text;
}

std::string generatedGcvs() {
    std::string text = "GCVS export\n";
    for (int i = 0; i < kGcvsLines; ++i) {
        const int seconds = static_cast<int>((i * 7919LL) % 86400);
        const int arc = static_cast<int>((i * 104729LL) % (2 * 90 * 3600)) - 90 * 3600;
        // The sign is written separately, so the degrees, minutes and seconds use the absolute
        // value.
        const int a = std::abs(arc);
        std::string line = platform::format(
            "%07d V%-5dCYG   %02d%02d%02d.0%c%02d%02d%02d  EA/DM    5.87       6.20       6.13  V 2442852.9301      "
            "7.6407        ",
            100000 + i, i % 99999, seconds / 3600, seconds / 60 % 60, seconds % 60, arc < 0 ? '-' : '+', a / 3600,
            a / 60 % 60, a % 60);
        text += line + "\n";
    }
    // The star looked for stands last.
    text += "0199999 V1143 CYG   193442.0+383437  EA/DM    5.87       6.20       6.13  V 2442852.9301      7.6407\n";
    return text;
}

void BM_ParseSwaspText(benchmark::State& state) {
    const std::string text = generatedSwaspFile();
    for (auto _ : state) {
        // The filter accepts every line, so all 50,000 rows must come back.
        SwaspRead read = ParseSwaspText(text, kRows, [](std::string_view) { return true; });
        if (read.points.size() != kRows) state.SkipWithError("not every row was read");
        benchmark::DoNotOptimize(read.points.data());
    }
    // Bytes per second over the whole generated text.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseSwaspText)->Unit(benchmark::kMillisecond);

// Parse and leave out repeated frames.
void BM_ParseAsas3Blocks(benchmark::State& state) {
    const std::string text = generatedAsas3File();
    for (auto _ : state) {
        AsasRead read = ParseAsasText(text, kRows);
        if (read.points.size() != kRows) state.SkipWithError("not every row was read");
        benchmark::DoNotOptimize(read.points.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseAsas3Blocks)->Unit(benchmark::kMillisecond);

// The ASAS command: the file from disk into a window, where its points are put in time order.
void BM_ReadAsas3FileIntoWindow(benchmark::State& state) {
    BenchWindow window;
    const std::string path = window.folder() + "CYG_V1143.txt";
    // Written once before the loop. The temporary stream is closed at the end of the statement,
    // before the size is read.
    std::ofstream(path, std::ios::binary) << generatedAsas3File();
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
    CPeriodView& view = window.view();
    for (auto _ : state) {
        // ReadAsasFile gets its file through a file dialog, so the answer is queued again for
        // every read.
        window.host().answerFileDialog({path});
        view.ReadAsasFile();
        // The first time not exceeding the last shows the backwards blocks were sorted.
        if (view.m_nPoints != kRows || view.m_dJD[0] > view.m_dJD[kRows - 1])
            state.SkipWithError("not every row was read in order");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
}
BENCHMARK(BM_ReadAsas3FileIntoWindow)->Unit(benchmark::kMillisecond);

// The whole command: the file from disk into a window.
void BM_ReadSwaspFileIntoWindow(benchmark::State& state) {
    BenchWindow window;
    const std::string path = window.folder() + "CYG_V1143.csv";
    std::ofstream(path, std::ios::binary) << generatedSwaspFile();
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
    CPeriodView& view = window.view();
    for (auto _ : state) {
        // Takes the name and path directly, with no dialog.
        view.ReadSwaspFile("CYG_V1143.csv", path);
        if (view.m_nPoints != kRows) state.SkipWithError("not every row was read");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
}
BENCHMARK(BM_ReadSwaspFileIntoWindow)->Unit(benchmark::kMillisecond);

void BM_GcvsByCoordinates(benchmark::State& state) {
    const std::string catalogue = generatedGcvs();
    // The coordinates of the last catalogue line, 193442.0 and +383437.
    const SkyPosition target{*ParseSexagesimal("19:34:42"), *ParseSexagesimal("+38:34:37")};
    for (auto _ : state) {
        GcvsCoordinateMatch match = FindGcvsByCoordinates(catalogue, target, 0.006);
        if (match.count < 1 || match.designation != "V1143") state.SkipWithError("the star was not found");
        benchmark::DoNotOptimize(match.count);
    }
    // Items per second counts only the generated catalogue lines.
    state.SetItemsProcessed(state.iterations() * kGcvsLines);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(catalogue.size()));
}
BENCHMARK(BM_GcvsByCoordinates)->Unit(benchmark::kMillisecond);

} // namespace
