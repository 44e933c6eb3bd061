// Saving a 3840 x 2160 screen capture as PNG (and with the zlib encoder of before), JPEG and GIF: flat panels,
// text, a gradient and a noisy sky.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "snapvoy/core/gif_writer.h"
#include "snapvoy/core/jpeg_writer.h"
#include "snapvoy/core/png_writer.h"
#include "tests/support/png_zlib_reference.h"

namespace {

constexpr int kWidth = 3840;
constexpr int kHeight = 2160;

std::uint32_t rgb(int r, int g, int b) {
    return 0xff000000u | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b);
}

// A screen in four quarters: a window with a title bar and lines of text, flat panels on the desktop, a
// gradient, and a picture of the night sky with noise and stars.
const std::vector<std::uint32_t>& screen() {
    static const std::vector<std::uint32_t> pixels = [] {
        std::vector<std::uint32_t> p(static_cast<std::size_t>(kWidth) * kHeight, rgb(58, 110, 165));
        auto at = [&](int x, int y) -> std::uint32_t& { return p[static_cast<std::size_t>(y) * kWidth + x]; };
        std::mt19937 random(11);
        constexpr int kHalfW = kWidth / 2, kHalfH = kHeight / 2;
        // Text in a font of 64 glyphs, each a 6 x 12 cell of dark strokes with grey edges.
        for (int y = 0; y < kHalfH; ++y)
            for (int x = 0; x < kHalfW; ++x) at(x, y) = y < 30 ? rgb(0, 60, 140) : rgb(240, 240, 240);
        std::vector<std::uint32_t> font(64 * 72, rgb(240, 240, 240));
        for (std::uint32_t& cell : font) {
            const unsigned bits = static_cast<unsigned>(random());
            if (bits % 3 == 0) cell = bits % 2 ? rgb(20, 20, 20) : rgb(140, 140, 140);
        }
        for (int line = 0; line < 50; ++line)
            for (int glyph = 0; glyph < 235; ++glyph) {
                const int which = static_cast<int>(random() % 72);
                if (which >= 64) continue; // a space
                const int gx = 10 + glyph * 8, gy = 40 + line * 20;
                for (int y = 0; y < 12; ++y)
                    for (int x = 0; x < 6; ++x)
                        at(gx + x, gy + y) = font[static_cast<std::size_t>(which * 72 + y * 6 + x)];
            }
        // Flat panels with frames on the desktop.
        for (int panel = 0; panel < 6; ++panel) {
            const int left = kHalfW + 40 + panel * 300, top = 60 + panel * 150;
            for (int y = top; y < top + 400; ++y)
                for (int x = left; x < left + 500 && x < kWidth; ++x) {
                    const bool frame = y < top + 2 || y >= top + 398 || x < left + 2 || x >= left + 498;
                    at(x, y) = frame ? rgb(30, 30, 30) : rgb(200 - panel * 20, 200, 180 + panel * 10);
                }
        }
        // A gradient.
        for (int y = kHalfH; y < kHeight; ++y)
            for (int x = 0; x < kHalfW; ++x) at(x, y) = rgb(x * 255 / kHalfW, (y - kHalfH) * 255 / kHalfH, 128);
        // The sky: grey noise about a dark background, with stars.
        std::normal_distribution<double> noise(30.0, 6.0);
        for (int y = kHalfH; y < kHeight; ++y)
            for (int x = kHalfW; x < kWidth; ++x) {
                const int v = std::clamp(static_cast<int>(noise(random)), 0, 251);
                at(x, y) = rgb(v, v, v + 4);
            }
        for (int star = 0; star < 300; ++star) {
            const int cx = kHalfW + 4 + static_cast<int>(random() % (kHalfW - 8));
            const int cy = kHalfH + 4 + static_cast<int>(random() % (kHalfH - 8));
            for (int y = -3; y <= 3; ++y)
                for (int x = -3; x <= 3; ++x) {
                    const int v = std::max(0, 255 - 40 * (x * x + y * y));
                    if (v > 40) at(cx + x, cy + y) = rgb(v, v, v);
                }
        }
        return p;
    }();
    return pixels;
}

template <snapvoy::Encoded (*encode)(const snapvoy::Pixels&)>
void saveScreen(benchmark::State& state) {
    const snapvoy::Pixels pixels{kWidth, kHeight, kWidth, screen().data()};
    std::size_t size = 0;
    for (auto _ : state) {
        const snapvoy::Encoded file = encode(pixels);
        if (!file.ok()) state.SkipWithError(file.error.c_str());
        size = file.bytes.size();
        benchmark::DoNotOptimize(file.bytes.data());
    }
    // Bytes of picture (three per pixel) per second, and the size of the file.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight * 3);
    state.counters["file_MB"] = static_cast<double>(size) / 1e6;
    state.counters["ns_per_pixel"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kWidth * kHeight,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

snapvoy::Encoded jpeg90(const snapvoy::Pixels& pixels) { return snapvoy::encodeJpeg(pixels, 90); }
snapvoy::Encoded gif(const snapvoy::Pixels& pixels) { return snapvoy::encodeGif(pixels); }

void BM_SaveScreenPng(benchmark::State& state) { saveScreen<snapvoy::encodePng>(state); }
// The encoder before libdeflate (zlib at its default level), for the time and the file size beside it.
void BM_SaveScreenPngZlib(benchmark::State& state) { saveScreen<snapvoy_test::encodePngWithZlib>(state); }
void BM_SaveScreenJpeg(benchmark::State& state) { saveScreen<jpeg90>(state); }
void BM_SaveScreenGif(benchmark::State& state) { saveScreen<gif>(state); }
BENCHMARK(BM_SaveScreenPng)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveScreenPngZlib)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveScreenJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveScreenGif)->Unit(benchmark::kMillisecond);

} // namespace
