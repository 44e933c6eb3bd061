// The stacking core over a 5000 x 3500 picture: the alignment search (81 x 81 window, 60 x 60 candidates), the
// adding of the shifted picture into the sum and the mean into the planes, each per picture and per pixel of the
// picture. And the catalogue identification: 20,000 export lines parsed and matched against 9,999 positioned
// stars.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "brelmo/measure/catalogue_match.h"
#include "brelmo/measure/plane.h"
#include "brelmo/picture/catalogue_file.h"
#include "brelmo/picture/stacking.h"
#include "platform/text.h"

namespace {

// Benchmarks the stacking steps on two shared synthetic 5000 x 3500 planes: the shift search of a
// picture against a master, adding a shifted picture into a running sum, and turning that sum into
// mean planes. A separate benchmark parses 20,000 generated catalogue lines and matches their
// positions against 9,999 random stars. Each reports time per pixel or per line beside the time
// per call.
constexpr int kW = 5000, kH = 3500;

// Only seeds 0 and 1 are valid, one slot each; a plane is filled on first use and then shared by
// every benchmark, so later callers get the same values without the cost of making them.
std::vector<std::int32_t>& plane(int seed) {
    static std::vector<std::int32_t> planes[2];
    std::vector<std::int32_t>& p = planes[seed];
    if (p.empty()) {
        // Rows are kPlaneStride cells apart, not kW, so the buffer holds kH rows of the planes'
        // own layout.
        p.resize(static_cast<std::size_t>(kH) * brelmo::kPlaneStride);
        std::mt19937 random(static_cast<unsigned>(seed));
        for (std::int32_t& v : p) v = 1000 + static_cast<std::int32_t>(random() % 200);
    }
    return p;
}

// Argument: the search kind (1 brightest, 2 smallest difference).
void BM_StackSearch(benchmark::State& state) {
    const auto& master = plane(0);
    const auto& picture = plane(1);
    int ox = 0, oy = 0;
    // Places the alignment window around the picture centre (2500, 1750) and returns its origin in
    // ox and oy.
    brelmo::PlaceAlignWindow(kW / 2, kH / 2, kW, kH, ox, oy);
    const auto kind = static_cast<brelmo::ShiftSearch>(state.range(0));
    for (auto _ : state) {
        const brelmo::ShiftResult r =
            brelmo::SearchShift({master.data(), kW, kH}, {picture.data(), kW, kH}, ox, oy, 0, 0, kind);
        benchmark::DoNotOptimize(r);
    }
    // With the invariant-rate and invert flags the counter is run time divided by kW * kH per
    // iteration, that is the time per picture pixel.
    state.counters["ns_per_picture_pixel"] = benchmark::Counter(
        static_cast<double>(kW) * kH, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StackSearch)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_StackAdd(benchmark::State& state) {
    const auto& picture = plane(1);
    // The sum is a copy, so adding into it leaves the shared plane(0) unchanged for the other
    // benchmarks.
    std::vector<std::int32_t> sum(plane(0));
    int count = 1;
    for (auto _ : state) {
        brelmo::AddShifted(sum.data(), {picture.data(), kW, kH}, 7, -5, count);
        // The picture count cycles through 1 to 1000, so it never grows without bound however many
        // iterations run.
        if (++count > 1000) count = 1;
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_pixel"] = benchmark::Counter(
        static_cast<double>(kW) * kH, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StackAdd)->Unit(benchmark::kMillisecond);

// After every added picture the planes show the mean so far.
void BM_StackMean(benchmark::State& state) {
    const auto& sum = plane(0);
    std::vector<std::int32_t> pix(sum.size()), red(sum.size()), green(sum.size());
    int count = 1;
    for (auto _ : state) {
        brelmo::MeanIntoPlanes(sum.data(), kW, kH, count, pix.data(), red.data(), green.data());
        if (++count > 1000) count = 1;
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_pixel"] = benchmark::Counter(
        static_cast<double>(kW) * kH, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StackMean)->Unit(benchmark::kMillisecond);

void BM_CatalogueIdentification(benchmark::State& state) {
    constexpr int kStars = 9999, kLines = 20000;
    std::mt19937 random(3);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<double> ra(kStars), dec(kStars);
    for (int i = 0; i < kStars; ++i) {
        ra[static_cast<std::size_t>(i)] = 1.0 + 0.02 * unit(random);
        dec[static_cast<std::size_t>(i)] = 0.5 + 0.02 * unit(random);
    }
    std::vector<std::string> lines;
    for (int i = 0; i < kLines; ++i) {
        // Converts a random right ascension in radians to hours; for 1.0 rad this gives 3.8197 h,
        // printed as 03h49m10.99s.
        const double h = (1.0 + 0.02 * unit(random)) * 12 / 3.14159265358979;
        // The declination in degrees; 0.5 rad is 28.648 degrees, printed as +28, 38 and 52.4 for
        // degrees, minutes and seconds.
        const double d = (0.5 + 0.02 * unit(random)) * 180 / 3.14159265358979;
        lines.push_back(platform::format("Star %05d  %02dh%02dm%05.2fs  +%02d\xC2\xB0%02d'%04.1f''  m: %.2f", i,
                                         static_cast<int>(h), static_cast<int>(h * 60) % 60, std::fmod(h * 3600, 60),
                                         static_cast<int>(d), static_cast<int>(d * 60) % 60, std::fmod(d * 3600, 60),
                                         10 + unit(random) * 5));
    }
    for (auto _ : state) {
        // The matcher is built inside the loop, so its setup is timed too; the radius is 10
        // arcseconds in radians, since pi radians hold 648,000 arcseconds.
        brelmo::CatalogueMatcher matcher(ra.data(), dec.data(), kStars, 10 * 3.14159265358979 / 648000);
        std::size_t matches = 0;
        for (const std::string& line : lines) {
            const brelmo::CatalogueLine read = brelmo::ReadCatalogueLine(line);
            // Only lines read as stars are matched; any other line kind is parsed but adds no
            // matches.
            if (read.kind == brelmo::CatalogueLineKind::Star)
                matches += matcher.matches({read.ra.m_dAngle, read.dec.m_dAngle}).size();
        }
        benchmark::DoNotOptimize(matches);
    }
    state.counters["ns_per_line"] =
        benchmark::Counter(kLines, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CatalogueIdentification)->Unit(benchmark::kMillisecond);

} // namespace
