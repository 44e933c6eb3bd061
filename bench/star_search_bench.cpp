// The star search (detection, close pairs, sorting, refinement, measuring and marks; no rendering) over a
// 5000 x 3500 picture with 2,000 stars and over a 1000 x 700 picture of the same density, reported per
// scanned pixel: the large picture must cost no more per pixel than the small one. And the measuring of
// 1,000 stars with R = 8, U = 16.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "brelmo/measure/star_marks.h"
#include "brelmo/measure/star_search.h"
#include "tests/brelmo/measure/star_search_reference.h"
#include "tests/support/star_picture.h"

namespace {

using testing_support::StarPicture;

// Stars on a jittered grid (columns x rows of cells), every cell one star of 20,000 to 60,000 counts.
std::unique_ptr<StarPicture> field(int width, int height, int columns, int rows) {
    auto pic = std::make_unique<StarPicture>(width, height + 1);
    pic->sky(1000, 0.01, 0.005).noise(10, 42);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    const double cellW = (width - 120.0) / columns, cellH = (height - 120.0) / rows;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            pic->star(60 + cellW * (c + 0.2 + 0.6 * unit(random)), 60 + cellH * (r + 0.2 + 0.6 * unit(random)),
                      20000 + 40000 * unit(random), 1.5);
    pic->render();
    return pic;
}

void BM_StarSearch(benchmark::State& state) {
    const bool large = state.range(0) == 1;
    static std::unique_ptr<StarPicture> pictures[2];
    auto& pic = pictures[large ? 1 : 0];
    if (!pic) pic = large ? field(5000, 3500, 50, 40) : field(1000, 700, 10, 8);
    const int stars = large ? 2000 : 80;
    brelmo::SearchSettings s;
    s.deltaHell = 150;
    s.minStarDistance = 10;
    s.apertureRadius = 6;
    s.environmentRadius = 14;
    s.wantedStars = stars;
    s.area = brelmo::Area{0, pic->width(), pic->height(), 0};
    s.naxis1 = pic->naxis1();
    s.naxis2 = pic->naxis2();
    std::vector<std::uint8_t> overlayCells(static_cast<std::size_t>(pic->height()) * brelmo::kPlaneStride, 0);
    const brelmo::Overlay overlay{overlayCells.data(), pic->width(), pic->height()};
    const brelmo::ScanRect rect = brelmo::searchScanRect(pic->picture(), s.area, 10, 6);
    const double scanned = static_cast<double>(rect.x1 - rect.x0) * (rect.y1 - rect.y0);
    for (auto _ : state) {
        const brelmo::SearchOutcome out = brelmo::searchStars(pic->picture(), s, nullptr, 0, &overlay);
        for (int i = 0; i < out.count; ++i)
            brelmo::markStarCross(overlay, out.stars[static_cast<std::size_t>(i)].x,
                                  out.stars[static_cast<std::size_t>(i)].y, brelmo::kMark253);
        if (out.levels != 1 || out.count != stars) state.SkipWithError("the stars were not found in one pass");
        benchmark::DoNotOptimize(out.count);
    }
    state.counters["ns_per_pixel"] =
        benchmark::Counter(scanned * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["pixels"] = scanned;
}
BENCHMARK(BM_StarSearch)->Arg(0)->Arg(1)->ArgName("large")->Unit(benchmark::kMillisecond);

// The search as the command runs it on the large picture: the threshold starts high and is lowered level by
// level until the 2,000 wanted stars are found, each level with its close pairs, refinement and measuring,
// then the marks. Beside it the search of before, which scans the whole picture on every level.
template <brelmo::SearchOutcome (*search)(const brelmo::Picture&, const brelmo::SearchSettings&, const std::uint8_t*,
                                          int, const brelmo::Overlay*)>
void StarSearchCommand(benchmark::State& state) {
    static std::unique_ptr<StarPicture> pic;
    if (!pic) pic = field(5000, 3500, 50, 40);
    brelmo::SearchSettings s;
    s.minStarDistance = 10;
    s.apertureRadius = 6;
    s.environmentRadius = 14;
    s.wantedStars = 2000;
    s.area = brelmo::Area{0, pic->width(), pic->height(), 0};
    s.naxis1 = pic->naxis1();
    s.naxis2 = pic->naxis2();
    std::vector<std::uint8_t> overlayCells(static_cast<std::size_t>(pic->height()) * brelmo::kPlaneStride, 0);
    const brelmo::Overlay overlay{overlayCells.data(), pic->width(), pic->height()};
    // The lowest start threshold (in steps of 5 %) from which the search needs seven levels, found once.
    static int start = 0;
    for (s.deltaHell = 150; start == 0 && s.deltaHell < 100000; s.deltaHell = s.deltaHell * 21 / 20)
        if (brelmo::searchStars(pic->picture(), s, nullptr, 0, nullptr).levels >= 7) start = s.deltaHell;
    s.deltaHell = start;
    int levels = 0;
    for (auto _ : state) {
        const brelmo::SearchOutcome out = search(pic->picture(), s, nullptr, 0, &overlay);
        for (int i = 0; i < out.count; ++i)
            brelmo::markStarCross(overlay, out.stars[static_cast<std::size_t>(i)].x,
                                  out.stars[static_cast<std::size_t>(i)].y, brelmo::kMark253);
        if (out.count != 2000) state.SkipWithError("the stars were not found");
        levels = out.levels;
    }
    state.counters["levels"] = levels;
}
void BM_StarSearchCommand(benchmark::State& state) { StarSearchCommand<brelmo::searchStars>(state); }
void BM_StarSearchCommandBefore(benchmark::State& state) {
    StarSearchCommand<brelmo::reference::searchStarsReference>(state);
}
BENCHMARK(BM_StarSearchCommand)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StarSearchCommandBefore)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MeasureStars(benchmark::State& state) {
    static std::unique_ptr<StarPicture> pic;
    if (!pic) pic = field(2000, 1500, 40, 25);
    brelmo::SearchSettings s;
    s.deltaHell = 150;
    s.minStarDistance = 10;
    s.apertureRadius = 8;
    s.wantedStars = 1000;
    s.area = brelmo::Area{0, pic->width(), pic->height(), 0};
    brelmo::DetectSettings d{s.deltaHell, s.minStarDistance, s.apertureRadius, s.area};
    const brelmo::Detections found = brelmo::detectStars(pic->picture(), d, nullptr);
    if (found.count < 1000) {
        state.SkipWithError("too few stars");
        return;
    }
    brelmo::ApertureSettings a;
    a.R = 8;
    a.U = 16;
    a.colour = true;
    a.red = false; // as the search measures: the green net
    a.clipRing = true;
    a.naxis1 = pic->naxis1();
    a.naxis2 = pic->naxis2();
    std::vector<std::int32_t> xs(1000), ys(1000), flux(1000);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            xs[static_cast<std::size_t>(i)] = found.stars[static_cast<std::size_t>(i)].x;
            ys[static_cast<std::size_t>(i)] = found.stars[static_cast<std::size_t>(i)].y;
        }
        const int refused = brelmo::measureStarFluxes(pic->picture(), a, true, xs.data(), ys.data(), flux.data(), 1000,
                                                      nullptr, nullptr);
        const std::vector<int> order = brelmo::orderByKeyDescending(flux.data(), 1000);
        benchmark::DoNotOptimize(order.data());
        if (refused != 0) state.SkipWithError("stars refused");
    }
    state.counters["us_per_star"] =
        benchmark::Counter(1000 * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MeasureStars)->Unit(benchmark::kMillisecond);

} // namespace
