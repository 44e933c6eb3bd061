// The evaluation of all stars of a series at its limits: 998 master stars over 199 pictures, in the window's
// matrix layout (1,000 pictures a row), reported per star and picture.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "brelmo/measure/series_scatter.h"

namespace {

constexpr int kStride = 1000;

void BM_EvaluateScatter(benchmark::State& state) {
    const int stars = brelmo::kScatterStars, last = brelmo::kScatterLastPicture;
    std::vector<std::int32_t> flux(static_cast<std::size_t>(stars) * kStride);
    std::mt19937 random(11);
    std::uniform_int_distribution<std::int32_t> counts(5000, 500000);
    for (int r = 0; r < stars; ++r)
        for (int s = 0; s <= last; ++s) flux[static_cast<std::size_t>(r) * kStride + s] = counts(random);
    std::vector<float> rel(flux.size()), mean(stars), sa(stars), dsa(stars);
    std::vector<std::int32_t> valid(stars);
    const brelmo::ScatterResults out{{rel.data(), kStride}, valid.data(), mean.data(), sa.data(), dsa.data()};
    for (auto _ : state) {
        if (!brelmo::EvaluateScatter({flux.data(), kStride}, stars, last, out)) state.SkipWithError("refused");
        benchmark::DoNotOptimize(sa.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * stars * (last + 1));
}
BENCHMARK(BM_EvaluateScatter)->Unit(benchmark::kMillisecond);

} // namespace
