// What a user waits for from nothing when a large picture's stars are searched: a fresh picture window is
// made as the program makes it (its memory from the program's own allocation), the 5000 x 3500 16-bit FITS
// picture with 2,000 stars is opened through the File menu, the star search command runs from a start
// threshold that needs several levels, and the window is drawn once with its marks. Reported per pixel of the
// picture. Putting the window away afterwards is not timed: no one waits for it.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "brelmo/app/brelmo_app.h"
#include "brelmo/app/command_ids.h"
#include "brelmo/measure/star_search.h"
#include "brelmo/workspace/brelmo_view.h"
#include "platform/files.h"
#include "platform/recording_canvas.h"
#include "platform/script_host.h"
#include "tests/support/fits_writer.h"
#include "tests/support/star_picture.h"

using namespace brelmo;

namespace {

constexpr int kWidth = 5000;
constexpr int kHeight = 3500;
constexpr int kStars = 2000;

// The picture file and the program folder, written once per run. The stars lie on a jittered grid of 50 x 40
// cells inside the search area that the window sets for a 16-bit picture, 20,000 to 60,000 counts each.
struct Field {
    Field() {
        folder =
            (std::filesystem::temp_directory_path() / ("brelmo-program-bench-" + std::to_string(getpid()))).string() +
            "/";
        std::filesystem::create_directories(folder);
        platform::writeWholeFile(folder + "brelmo_path.ini",
                                 "brelmo_path.ini  defaultPath, settingsBibFolder, darkFolder, flatFolder\r\n" +
                                     folder + "\r\n" + folder + "\r\n" + folder + "\r\n" + folder);
        // No smoothing and no standard search at opening: the command is what is timed.
        platform::writeWholeFile(folder + "brelmo.ini", "Einstellungen Brelmo\r\n50 2 5.000000 1 0   0 0 0 0   0 0 0 "
                                                        "0 0 0 0   0 1 0 0   20 0 0 0   5 2   0 _ 0 0\r\n");
        testing_support::StarPicture pic(kWidth, kHeight + 1);
        pic.sky(1000, 0.01, 0.005).noise(10, 42);
        std::mt19937 random(7);
        std::uniform_real_distribution<double> unit(0, 1);
        const double x0 = 150, y0 = 100, cellW = (kWidth - 300.0) / 50, cellH = (kHeight - 200.0) / 40;
        for (int r = 0; r < 40; ++r)
            for (int c = 0; c < 50; ++c)
                pic.star(x0 + cellW * (c + 0.2 + 0.6 * unit(random)), y0 + cellH * (r + 0.2 + 0.6 * unit(random)),
                         20000 + 40000 * unit(random), 1.5);
        pic.render();
        testing_support::FitsPicture p;
        p.width = kWidth;
        p.height = kHeight;
        p.pixels.resize(static_cast<std::size_t>(kWidth) * kHeight);
        for (int r = 0; r < kHeight; ++r)
            for (int x = 0; x < kWidth; ++x) p.pixels[static_cast<std::size_t>(r) * kWidth + x] = pic.at(x, r + 1);
        p.cards = {testing_support::fitsValueCard("DATE-OBS", "'2024-03-01T21:05:13'")};
        picture = folder + "field_5000x3500.fit";
        platform::writeWholeFile(picture, testing_support::fitsBytes(p));
    }
    ~Field() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string folder;
    std::string picture;
};

Field& field() {
    static Field f;
    return f;
}

// A started brelmo on a script host that answers what the benchmark does not script with its default.
struct Program {
    Program() : app(host) {
        host.allowUnscripted(true);
        host.setFailureHandler([](const std::string&) {});
        host.setProgramFolder(field().folder);
        host.setCurrentFolder(field().folder);
        started = app.initInstance();
    }
    ~Program() { app.closeAll(); }
    CBrelmoView& view() { return *static_cast<CBrelmoView*>(app.activeView()); }
    bool open() {
        host.answerFileDialog({field().picture});
        app.routeCommand(kFileOpenFit);
        return started && view().m_bPictureLoaded == 1;
    }
    // The search settings of the benchmark, as the settings dialog would leave them.
    void settle(int deltaHell) {
        CBrelmoView& v = view();
        v.m_nDeltaHell = deltaHell;
        v.m_nWantedStars = kStars;
        v.m_fMinStarDistance = 10;
        v.m_nApertureRadius = 6;
        v.m_nEnvironmentRadius = 14;
    }
    platform::ScriptHost host;
    CBrelmoApp app;
    bool started = false;
};

// The lowest start threshold (in steps of 5 %) from which the command needs seven levels, found once.
int startThreshold() {
    static const int start = [] {
        Program program;
        if (!program.open()) return 0;
        CBrelmoView& v = program.view();
        for (int deltaHell = 150; deltaHell < 100000; deltaHell = deltaHell * 21 / 20) {
            program.settle(deltaHell);
            SearchSettings s;
            s.deltaHell = v.m_nDeltaHell;
            s.minStarDistance = v.m_fMinStarDistance;
            s.apertureRadius = v.m_nApertureRadius;
            s.environmentRadius = v.m_nEnvironmentRadius;
            s.wantedStars = v.m_nWantedStars;
            s.area = Area{v.m_rcArea[0], v.m_rcArea[1], v.m_rcArea[2], v.m_rcArea[3]};
            s.naxis1 = v.m_nNaxis1;
            s.naxis2 = v.m_nNaxis2;
            if (searchStars(v.PictureRef(), s, nullptr, 0, nullptr).levels >= 7) return deltaHell;
        }
        return 0;
    }();
    return start;
}

void BM_StarSearchWholeProgram(benchmark::State& state) {
    field();
    const int start = startThreshold();
    if (start == 0) {
        state.SkipWithError("no start threshold needs seven levels");
        return;
    }
    int stars = 0;
    int levels = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        auto program = std::make_unique<Program>();
        if (!program->open()) {
            state.SkipWithError("the picture was not opened");
            break;
        }
        program->settle(start);
        program->app.routeCommand(kStarsSearch);
        CBrelmoView& v = program->view();
        v.setClientSize({1600, 1000});
        platform::RecordingCanvas canvas;
        v.prepareCanvas(canvas);
        v.onDraw(canvas);
        benchmark::DoNotOptimize(v.m_dibDisplay.Bits());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        stars = v.m_nStars;
        levels = 0;
        for (const platform::ScriptHost::Beep& beep : program->host.beeps()) levels += beep.frequency == 800;
    }
    if (stars != kStars) state.SkipWithError("the stars were not found");
    state.counters["levels"] = levels;
    state.counters["ns_per_pixel"] =
        benchmark::Counter(static_cast<double>(kWidth) * kHeight,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StarSearchWholeProgram)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
