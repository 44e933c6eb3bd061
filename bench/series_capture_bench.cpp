// The series capture over 200 pictures of 1000 x 1000 16-bit pixels (10 stars, R 8, U 16, align distance 8,
// automatic, display off, no star lists), beside the reading of the same pictures as the capture reads them,
// in the same run. Both report time and allocations per picture; the capture's own work is the difference.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "brelmo/app/command_ids.h"
#include "brelmo/workspace/brelmo_view.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/script_host.h"
#include "platform/text.h"
#include "tests/support/fits_writer.h"

using namespace brelmo;

namespace {

// Counts every call of the replaced operator new. The benchmarks read it before and after the part
// they measure, and the difference is their allocation count.
std::atomic<long long> g_allocations{0};

} // namespace

// Every allocation of the benchmark program is counted.
void* operator new(std::size_t size) {
    // The call is counted before malloc, so an allocation that then fails is still counted.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here. Asking for one byte keeps a
    // zero-size new from throwing.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Every block comes from malloc in the operator new above, so both deletes hand it back with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kSide = 1000;
// Also the divisor of both per-picture counters and the row count the capture must write.
constexpr int kPictures = 200;
constexpr int kStars = 10;

// The night of pictures, written once per run.
struct Night {
    // The folder name carries the process id, so two runs at the same time write to different
    // folders.
    Night() {
        folder =
            (std::filesystem::temp_directory_path() / ("brelmo-series-bench-" + std::to_string(getpid()))).string() +
            "/";
        std::filesystem::create_directories(folder);
        // The settings file the window finds in its program folder. Its R and U lines match the 8
        // and 16 named at the top.
        std::string settings = "SETTINGS6 for Astroart4 plug-in USEPOS\r\nR= 8 \r\nU= 16 \r\nS= 24 \r\nRpos= 4 \r\n"
                               "DIST_NSOW= 8   1 1 1 1 \r\n";
        std::vector<std::pair<int, int>> stars;
        for (int i = 0; i < kStars; ++i) {
            // Star i sits at (100 + 80 i, 150 + 70 i). Star 9 is at (820, 780), so every 13 x 13
            // stamp below stays inside the 1000-pixel sides.
            stars.emplace_back(100 + 80 * i, 150 + 70 * i);
            settings +=
                platform::format("Star %2i  %4i %4i  S%02i  10.0 10.0 10.0\r\n", i, stars[i].first, stars[i].second, i);
        }
        platform::writeWholeFile(folder + "settings_bench.txt", settings);
        // One seed runs through all pictures, so each picture's noise differs from the others but
        // is the same in every run.
        std::uint32_t seed = 2024;
        for (int k = 0; k < kPictures; ++k) {
            testing_support::FitsPicture p;
            p.width = p.height = kSide;
            p.pixels.resize(static_cast<std::size_t>(kSide) * kSide);
            for (double& v : p.pixels) {
                seed = seed * 1664525u + 1013904223u;
                // The top 8 bits modulo 32 give a background from 1000 to 1031.
                v = 1000 + (seed >> 24) % 32;
            }
            for (const auto& [sx, sy] : stars) {
                // Star 0 with sy = 150 has its centre in row 850, and its stamp covers rows 844 to
                // 856.
                const int row0 = kSide - sy; // the file's first row is the picture's bottom row
                // A Gaussian of peak 20000. At dx = 6, dy = 0 it adds 20000 * exp(-8), about 7.
                for (int dy = -6; dy <= 6; ++dy)
                    for (int dx = -6; dx <= 6; ++dx)
                        p.pixels[static_cast<std::size_t>(row0 + dy) * kSide + sx + dx] +=
                            20000 * std::exp(-(dx * dx + dy * dy) / 4.5);
            }
            // Pictures are one minute apart from 20:00. Picture 199 is at minute 1399, which is
            // 23:19, so all 200 share the date in the result file name read after each capture.
            const int minutes = 20 * 60 + k;
            p.cards = {testing_support::fitsValueCard(
                "DATE-OBS", platform::format("'2024-03-05T%02d:%02d:00'", minutes / 60 % 24, minutes % 60))};
            const std::string path = folder + platform::format("bench_%03d.fit", k + 1);
            platform::writeWholeFile(path, testing_support::fitsBytes(p));
            paths.push_back(path);
            // The sum of the file sizes gives the reading benchmark its bytes per second.
            bytes += static_cast<std::int64_t>(std::filesystem::file_size(path));
        }
    }
    ~Night() {
        // The error_code form of remove_all keeps a failed cleanup from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string folder;
    std::vector<std::string> paths;
    std::int64_t bytes = 0;
};

Night& night() {
    // Written on first use and removed at program exit, so both benchmarks read the same files.
    static Night n;
    return n;
}

// One picture window on a script host that answers what the benchmark does not script with its default.
class Window : public platform::Application {
public:
    Window() : platform::Application(host_) {
        // Dialogs the benchmark does not script get their defaults, and failure messages are
        // dropped.
        host_.allowUnscripted(true);
        host_.setFailureHandler([](const std::string&) {});
        // Both folders point at the night's folder, where the pictures and the settings file lie.
        host_.setProgramFolder(night().folder);
        host_.setCurrentFolder(night().folder);
        // Runs only after the host is set up, since making the document uses it.
        initInstance();
    }
    ~Window() override { closeAll(); }
    bool initInstance() override {
        addDocTemplate(
            {129, "\nP\nP\n\n\nP Document\nP Document", nullptr, nullptr, [this]() -> std::unique_ptr<platform::View> {
                 return std::unique_ptr<platform::View>(new (std::nothrow) CBrelmoView(host_));
             }});
        // True only when the main frame is made and a new document is opened.
        return createMainFrame(std::make_unique<platform::MainFrame>(), 128) && newDocument();
    }
    // The cast holds because the only document template registered above makes CBrelmoView.
    CBrelmoView& view() { return *static_cast<CBrelmoView*>(activeView()); }
    platform::ScriptHost host_;
};

void BM_SeriesReading(benchmark::State& state) {
    Window window;
    CBrelmoView& v = window.view();
    long long allocations = 0;
    for (auto _ : state) {
        // Only the reading loop is counted. The window's setup is not.
        const long long before = g_allocations.load();
        for (const std::string& path : night().paths) {
            // ReadFitsFile takes its file from m_szFileName, so each path is copied there first.
            platform::copyText(v.m_szFileName, sizeof v.m_szFileName, path);
            benchmark::DoNotOptimize(v.ReadFitsFile(0, 0, 0, 0));
        }
        allocations += g_allocations.load() - before;
    }
    state.SetBytesProcessed(state.iterations() * night().bytes);
    // kIsRate with kInvert turns pictures per second into seconds per picture.
    state.counters["ns_per_picture"] = benchmark::Counter(static_cast<double>(state.iterations() * kPictures),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_picture"] = static_cast<double>(allocations) / (state.iterations() * kPictures);
}
BENCHMARK(BM_SeriesReading)->Unit(benchmark::kMillisecond);

void BM_SeriesCapture(benchmark::State& state) {
    Window window;
    CBrelmoView& v = window.view();
    long long allocations = 0;
    int rows = 0;
    for (auto _ : state) {
        // Reloading the first picture, setting the flags and queuing dialog answers happen
        // untimed. They are repeated so each capture starts from the same state.
        state.PauseTiming();
        platform::copyText(v.m_szFileName, sizeof v.m_szFileName, night().paths[0]);
        v.ReadFitsFile(0, 0, 1, 0);
        v.m_bPictureLoaded = 1;
        v.m_bCurveProgramStarted = 1;
        // Queued inside the loop, so every capture meets the same answers.
        window.host_.answerDialog(151, {platform::DialogStep::ok()});
        window.host_.answerDialog(153, {platform::DialogStep::click(1140), platform::DialogStep::click(1139),
                                        platform::DialogStep::click(1120)});
        state.ResumeTiming();
        // Only the capture command is timed and counted.
        const long long before = g_allocations.load();
        window.routeCommand(kCaptureLightCurve);
        allocations += g_allocations.load() - before;
        state.PauseTiming();
        // Rows are lines beginning with a quote. rows is reset each time, so the check after the
        // loop sees only the last capture.
        const auto text = platform::readWholeFile(night().folder + "Result_S00_2024-03-05.txt");
        rows = 0;
        if (text)
            for (std::string_view line : platform::splitLines(*text)) rows += !line.empty() && line.front() == '\'';
        state.ResumeTiming();
    }
    if (rows != kPictures) state.SkipWithError("the capture did not write a row per picture");
    state.counters["ns_per_picture"] = benchmark::Counter(static_cast<double>(state.iterations() * kPictures),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_picture"] = static_cast<double>(allocations) / (state.iterations() * kPictures);
}
BENCHMARK(BM_SeriesCapture)->Unit(benchmark::kMillisecond);

} // namespace
