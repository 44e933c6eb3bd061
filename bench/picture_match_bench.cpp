// The matching of a series picture: PicMatch with the master-star matching on 2,000 x 2,000 and 200 x 200 stars of
// a 5000 x 3500 picture; the triangle, quadrangle and six-star figure matches on 2,000 found stars; the wide
// search at S = 200 on a noisy 16-bit picture. Each reports time per star pair, star or searched pixel beside it.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "brelmo/workspace/brelmo_view.h"
#include "platform/app.h"
#include "platform/script_host.h"
#include "tests/support/star_picture.h"

using namespace brelmo;

namespace {

// One picture window on a script host that answers every question with its default.
class MatchBenchWindow : public platform::Application {
public:
    // The folder name carries the process id so concurrent runs keep separate folders. The host is
    // configured before initInstance, so the document created there sees these settings.
    MatchBenchWindow() : platform::Application(host_) {
        folder_ =
            (std::filesystem::temp_directory_path() / ("brelmo-match-bench-" + std::to_string(getpid()))).string() +
            "/";
        std::filesystem::create_directories(folder_);
        host_.allowUnscripted(true);
        host_.setFailureHandler([](const std::string&) {});
        host_.setProgramFolder(folder_);
        host_.setCurrentFolder(folder_);
        initInstance();
    }
    // All windows are closed before the folder is removed. The error_code overload keeps a failed
    // removal from throwing out of the destructor.
    ~MatchBenchWindow() override {
        closeAll();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    // Registers one document template whose factory builds a CBrelmoView on host_. Success
    // requires both the main frame and a new document to be created.
    bool initInstance() override {
        addDocTemplate(
            {129, "\nP\nP\n\n\nP Document\nP Document", nullptr, nullptr, [this]() -> std::unique_ptr<platform::View> {
                 return std::unique_ptr<platform::View>(new (std::nothrow) CBrelmoView(host_));
             }});
        return createMainFrame(std::make_unique<platform::MainFrame>(), 128) && newDocument();
    }
    // The static_cast relies on the active view coming from the only registered template.
    CBrelmoView& view() { return *static_cast<CBrelmoView*>(activeView()); }
    // Public so the benchmarks can clear the host's records between iterations.
    platform::ScriptHost host_;

private:
    std::string folder_;
};

// `count` stars at least 6 pixels apart in a width x height field, seeded.
std::vector<std::pair<int, int>> field(int count, int width, int height, std::uint32_t seed) {
    // A fixed seed makes the same field appear for the same arguments.
    std::mt19937 random(seed);
    // Positions keep a 60-pixel margin on every side.
    std::uniform_int_distribution<int> ux(60, width - 60), uy(60, height - 60);
    std::vector<std::pair<int, int>> stars;
    // The field is divided into 6 × 6 cells, with at most one star per cell. For example, x = 125
    // and y = 70 fall in row 11 and column 20, at index 11 × 834 + 20 = 9194.
    std::vector<std::uint8_t> taken(static_cast<std::size_t>(width / 6 + 1) * (height / 6 + 1), 0);
    // count must not exceed the number of free cells inside the margins, or this loop never ends.
    while (static_cast<int>(stars.size()) < count) {
        const int x = ux(random), y = uy(random);
        std::uint8_t& cell = taken[static_cast<std::size_t>(y / 6) * (width / 6 + 1) + x / 6];
        if (cell) continue;
        cell = 1;
        stars.emplace_back(x, y);
    }
    return stars;
}

void setPictureSize(CBrelmoView& v, int width, int height) {
    v.m_nWidth = v.m_nNaxis1 = width;
    // The height is stored as height + 1 here and in m_sizePicture, but as height in m_nNaxis2.
    v.m_nHeight = height + 1;
    v.m_nNaxis2 = height;
    v.m_sizePicture = {width, height + 1};
    v.m_rcArea[0] = 0;
    v.m_rcArea[1] = width;
    v.m_rcArea[2] = height;
    v.m_rcArea[3] = 0;
    v.m_nBitsPerPixel = 16;
    v.m_nApertureRadius = 5;
}

void BM_PicMatch(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    MatchBenchWindow window;
    CBrelmoView& v = window.view();
    setPictureSize(v, 5000, 3500);
    const auto stars = field(n, 5000, 3500, 5);
    for (int i = 0; i < n; ++i) {
        v.m_anMasterX[i] = stars[i].first;
        v.m_anMasterY[i] = stars[i].second;
        // The picture: shifted, in another order.
        const int j = (i * 7 + 3) % n;
        v.m_anStarX[j] = stars[i].first + 37;
        v.m_anStarY[j] = stars[i].second - 21;
        // Each star gets a distinct flux, 1000 + i.
        v.m_anStarFlux[j] = 1000 + i;
    }
    v.m_nMasterStars = v.m_nStars = n;
    v.m_nPicture = 1;
    for (auto _ : state) benchmark::DoNotOptimize(v.PicMatch());
    // Every master star can pair with every picture star, so 2,000 stars give 4,000,000 pairs per
    // run.
    state.counters["per_pair"] = benchmark::Counter(
        static_cast<double>(n) * n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Reports the shift that was found, to compare with the 37-pixel offset placed above.
    state.counters["shift_x"] = v.m_ptShift.x;
}
BENCHMARK(BM_PicMatch)->Arg(2000)->Arg(200)->ArgName("stars")->Unit(benchmark::kMillisecond);

// 2,000 found stars of a 5000 x 3500 picture; the selected stars are a figure among them, at other positions.
void setFigureField(CBrelmoView& v, int selected) {
    setPictureSize(v, 5000, 3500);
    // Uses a different seed from BM_PicMatch, so the field differs.
    const auto stars = field(2000, 5000, 3500, 9);
    for (int i = 0; i < 2000; ++i) {
        v.m_anStarX[i] = stars[i].first;
        v.m_anStarY[i] = stars[i].second;
        v.m_anStarFlux[i] = 1000;
    }
    v.m_nStars = 2000;
    v.m_nPicture = 1;
    v.m_nR = 5;
    // The figure: found stars 10 .. 10 + selected - 1, selected where they were 40 pixels to the left.
    v.m_nSelStars = selected;
    for (int k = 0; k < selected; ++k) {
        v.m_anSelX[k] = v.m_aSelStars[k].x = v.m_anStarX[10 + k] - 40;
        v.m_anSelY[k] = v.m_aSelStars[k].y = v.m_anStarY[10 + k];
    }
}

// Templated on the figure size and the member to call, so one body serves both the triangle and
// the quadrangle match.
template <int Selected, int (CBrelmoView::*Match)()>
void BM_FigureMatch(benchmark::State& state) {
    MatchBenchWindow window;
    CBrelmoView& v = window.view();
    setFigureField(v, Selected);
    for (auto _ : state) {
        benchmark::DoNotOptimize((v.*Match)());
        // The host's records are cleared after each run so they do not build up across iterations.
        window.host_.clearRecords();
    }
    state.counters["per_star"] =
        benchmark::Counter(2000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_TEMPLATE(BM_FigureMatch, 3, &CBrelmoView::MATCH_selTriangle)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FigureMatch, 4, &CBrelmoView::MATCH_selQuad)->Unit(benchmark::kMillisecond);

// MATCH_selTriangle2 takes an argument, so it does not fit the template's int() member signature.
// This wrapper supplies the 6.
int triangle6(CBrelmoView& v) { return v.MATCH_selTriangle2(6); }

void BM_MatchTriangle2Six(benchmark::State& state) {
    MatchBenchWindow window;
    CBrelmoView& v = window.view();
    setFigureField(v, 6);
    for (auto _ : state) {
        benchmark::DoNotOptimize(triangle6(v));
        window.host_.clearRecords();
    }
    state.counters["per_star"] =
        benchmark::Counter(2000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MatchTriangle2Six)->Unit(benchmark::kMillisecond);

void BM_WideSearch(benchmark::State& state) {
    MatchBenchWindow window;
    CBrelmoView& v = window.view();
    const int width = 1200, height = 900, S = 200;
    testing_support::StarPicture pic(width, height + 1);
    pic.sky(1000).noise(static_cast<double>(state.range(0)), 3);
    const int x0 = 520, y0 = 430;
    pic.star(x0 + 30, y0 - 12, 60000).star(x0 + 70, y0 + 18, 50000).star(x0 - 20, y0 + 40, 45000);
    pic.render();
    // Copies height + 1 rows, matching the picture's height + 1, from a plane laid out with stride
    // kPlaneStride.
    for (int y = 0; y <= height; ++y) std::memcpy(v.m_anPix[y], pic.plane0() + y * kPlaneStride, sizeof(int) * width);
    setPictureSize(v, width, height);
    v.m_nR = 5;
    v.m_nU = 9;
    for (int& side : v.m_anSides) side = 1;
    // The saved positions are offsets from (x0, y0) and do not coincide with the rendered stars.
    // The first is saved at (x0, y0), while its star was drawn at (x0 + 30, y0 − 12).
    const int offsets[3][2] = {{0, 0}, {40, 30}, {-50, 52}};
    for (int k = 0; k < 3; ++k) {
        v.m_aSelStarsSaved[k].x = x0 + offsets[k][0];
        v.m_aSelStarsSaved[k].y = y0 + offsets[k][1];
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(v.wideSearch(3, S));
        window.host_.clearRecords();
    }
    // The search covers a square of 2S + 1 pixels per side. At S = 200 that is 401 × 401 = 160,801
    // pixels.
    state.counters["per_pixel"] = benchmark::Counter(
        (2.0 * S + 1) * (2.0 * S + 1), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["star0_x"] = v.m_aSelStars[0].x;
}
BENCHMARK(BM_WideSearch)->Arg(10)->Arg(30)->ArgName("noise")->Unit(benchmark::kMillisecond);

} // namespace
