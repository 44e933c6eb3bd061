// Calibration and image processing on the largest 16-bit picture (5000 x 3500): dark and flat correction beside
// a copy of the three planes in the same run, the hot-pixel step, smoothing and the high pass.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "brelmo/picture/dark_flat.h"
#include "brelmo/picture/processing.h"

namespace {

using namespace brelmo;

constexpr int kWidth = 5000;
constexpr int kHeight = 3500;
constexpr std::size_t kCells = static_cast<std::size_t>(kHeight + 1) * kPlaneStride;

struct Free {
    void operator()(void* p) const { std::free(p); }
};
using PlaneBuffer = std::unique_ptr<std::int32_t, Free>;

PlaneBuffer newPlane() { return PlaneBuffer(static_cast<std::int32_t*>(std::calloc(kCells, sizeof(std::int32_t)))); }

// A sky of about 1500 with noise, stars every 97 pixels and a hot pixel every 1009.
struct Picture16 {
    PlaneBuffer planes[3] = {newPlane(), newPlane(), newPlane()};
    PlaneBuffer work = newPlane(), dark = newPlane(), flat = newPlane();
    Picture16() {
        std::uint32_t seed = 4711;
        for (std::size_t i = 0; i < kCells; ++i) {
            seed = seed * 1664525u + 1013904223u;
            std::int32_t v = 1500 + static_cast<std::int32_t>((seed >> 20) % 200);
            if (i % 97 == 0) v += 20000;
            if (i % 1009 == 0) v += 3000;
            planes[0].get()[i] = v;
            planes[1].get()[i] = planes[2].get()[i] = v / 3;
            work.get()[i] = 0; // the window's work plane is in use: its pages are there
            dark.get()[i] = 300 + static_cast<std::int32_t>((seed >> 24) % 16);
            flat.get()[i] = 18000 + static_cast<std::int32_t>((seed >> 22) % 1000);
        }
    }
    PixelPlanes view() { return {planes[0].get(), planes[1].get(), planes[2].get(), kWidth, kHeight}; }
};

Picture16& picture() {
    static Picture16 p;
    return p;
}

void perPixel(benchmark::State& state) {
    state.counters["ns_per_pixel"] = benchmark::Counter(static_cast<double>(state.iterations()) * kWidth * kHeight,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BrelmoDarkAndFlat(benchmark::State& state) {
    Picture16& p = picture();
    for (auto _ : state) {
        ApplyDarkFrame(p.view(), p.dark.get(), 300);
        ApplyFlatFrame(p.view(), p.flat.get(), 18500.0);
        benchmark::ClobberMemory();
    }
    perPixel(state);
}
BENCHMARK(BM_BrelmoDarkAndFlat)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the dark and flat correction is measured against: a copy of the three planes.
void BM_BrelmoCopyThreePlanes(benchmark::State& state) {
    Picture16& p = picture();
    for (auto _ : state) {
        for (auto& plane : p.planes) std::memcpy(p.work.get(), plane.get(), kCells * sizeof(std::int32_t));
        benchmark::ClobberMemory();
    }
    perPixel(state);
}
BENCHMARK(BM_BrelmoCopyThreePlanes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BrelmoHotPixels500(benchmark::State& state) {
    Picture16& p = picture();
    for (auto _ : state) RemoveHotPixels500(p.view(), 1550);
    perPixel(state);
}
BENCHMARK(BM_BrelmoHotPixels500)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BrelmoSmooth(benchmark::State& state) {
    Picture16& p = picture();
    for (auto _ : state) SmoothPlane(p.planes[0].get(), p.work.get(), kWidth, kHeight);
    perPixel(state);
}
BENCHMARK(BM_BrelmoSmooth)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BrelmoHighPass(benchmark::State& state) {
    Picture16& p = picture();
    for (auto _ : state) HighPassPlanes(p.view(), p.work.get(), static_cast<int>(state.range(0)), false);
    perPixel(state);
}
BENCHMARK(BM_BrelmoHighPass)->Arg(20)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
