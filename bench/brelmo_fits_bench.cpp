// Reading the largest 16-bit FITS picture (5000 x 3500) into the picture planes, and rendering it, beside
// cfitsio's reading of the same file in the same run.

#include <fitsio.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "brelmo/picture/fits_reader.h"
#include "brelmo/picture/render.h"
#include "platform/large_block.h"
#include "tests/support/fits_writer.h"

using namespace brelmo;

namespace {

constexpr int kWidth = 5000;
constexpr int kHeight = 3500;
constexpr int kRows = kHeight + 1;

// The picture is written once per run.
const std::string& picturePath() {
    static const std::string path = [] {
        testing_support::FitsPicture p;
        p.width = kWidth;
        p.height = kHeight;
        p.pixels.resize(static_cast<std::size_t>(kWidth) * kHeight);
        std::uint32_t seed = 12345;
        for (double& v : p.pixels) {
            seed = seed * 1664525u + 1013904223u;
            v = 1500 + (seed >> 20) % 400;
        }
        p.cards = {testing_support::fitsValueCard("DATE-OBS", "'2024-03-01T21:05:13'")};
        const std::string file = (std::filesystem::temp_directory_path() / "brelmo_bench_5000x3500.fit").string();
        std::ofstream(file, std::ios::binary) << testing_support::fitsBytes(p);
        return file;
    }();
    return path;
}

std::int64_t pictureBytes() { return static_cast<std::int64_t>(std::filesystem::file_size(picturePath())); }

// The three planes of the picture window and its overlay in one zero-filled block, allocated like the window's.
struct Planes {
    static constexpr std::size_t kCells = static_cast<std::size_t>(kRows) * kWidth;
    static constexpr std::size_t kBytes = kCells * (3 * sizeof(std::int32_t) + 1);
    Planes() : block(static_cast<std::uint8_t*>(platform::AllocateLargeBlock(kBytes))) {
        for (int i = 0; i < 3; ++i) planes[i].ptr = reinterpret_cast<std::int32_t*>(block) + i * kCells;
        overlay.ptr = block + 3 * kCells * sizeof(std::int32_t);
    }
    ~Planes() { platform::FreeLargeBlock(block, kBytes); }
    Planes(const Planes&) = delete;
    Planes& operator=(const Planes&) = delete;
    template <typename T>
    struct View {
        T* ptr = nullptr;
        T* get() const { return ptr; }
    };
    std::uint8_t* block;
    View<std::int32_t> planes[3];
    View<std::uint8_t> overlay;
    std::vector<std::uint8_t> rowBuffer = std::vector<std::uint8_t>(kFitsRowBufferBytes);
    // The display buffer as the window's: zero pages until rows are rendered into it.
    platform::ZeroBlock display{static_cast<std::size_t>(kRows) * kWidth * 3};

    bool read() {
        std::FILE* file = std::fopen(picturePath().c_str(), "rb");
        FitsHeader header;
        bool ok = file && ReadFitsHeader(file, header) == FitsHeaderStatus::Ok;
        FitsDecoding decoding;
        decoding.naxis1 = kWidth;
        decoding.naxis2 = kHeight;
        decoding.bzero = header.number("BZERO").value_or(0);
        ok = ok && std::fseek(file, header.dataStart, SEEK_SET) == 0 &&
             DecodeFitsData(file, decoding, {planes[0].get(), planes[1].get(), planes[2].get(), kWidth, kRows},
                            rowBuffer.data());
        if (file) std::fclose(file);
        return ok && FitsMeanValue(planes[0].get(), kWidth, kWidth, kHeight) > 0;
    }
    void render(int rows) {
        RenderColourRows({planes[0].get(), planes[1].get(), planes[2].get(), overlay.get(), kWidth}, kWidth, rows, 0.2f,
                         -70, false, display.data());
    }
};

void report(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * pictureBytes());
    state.counters["ns_per_pixel"] = benchmark::Counter(static_cast<double>(state.iterations()) * kWidth * kHeight,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Header, decoding into the three planes and the mean of the centre.
void BM_BrelmoReadFits(benchmark::State& state) {
    Planes planes;
    planes.read(); // the file is written and the planes' pages are touched before the timing
    for (auto _ : state)
        if (!planes.read()) state.SkipWithError("the picture was not read");
    report(state);
}
BENCHMARK(BM_BrelmoReadFits)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first picture of a window: the planes' pages are touched for the first time while it is read.
void BM_BrelmoReadFitsFresh(benchmark::State& state) {
    picturePath();
    for (auto _ : state) {
        Planes planes;
        if (!planes.read()) state.SkipWithError("the picture was not read");
    }
    report(state);
}
BENCHMARK(BM_BrelmoReadFitsFresh)->Unit(benchmark::kMillisecond)->UseRealTime();

// What opening the picture costs: the picture window renders the rows in view, here those of a window 1024
// pixels high at zoom 4 on a 96-dpi screen (about 650 picture rows).
constexpr int kVisibleRows = 660;

void BM_BrelmoReadAndRenderFits(benchmark::State& state) {
    Planes planes;
    planes.read();
    planes.render(kRows);
    for (auto _ : state) {
        if (!planes.read()) state.SkipWithError("the picture was not read");
        planes.render(kVisibleRows);
        benchmark::DoNotOptimize(planes.display.data());
    }
    report(state);
}
BENCHMARK(BM_BrelmoReadAndRenderFits)->Unit(benchmark::kMillisecond)->UseRealTime();

// Rendering every row, as saving and printing do.
void BM_BrelmoRenderWholePicture(benchmark::State& state) {
    Planes planes;
    planes.read();
    planes.render(kRows);
    for (auto _ : state) {
        planes.render(kRows);
        benchmark::DoNotOptimize(planes.display.data());
    }
    report(state);
}
BENCHMARK(BM_BrelmoRenderWholePicture)->Unit(benchmark::kMillisecond)->UseRealTime();

// cfitsio reading the same picture's 16-bit values into a ready buffer.
void BM_CfitsioReadImg(benchmark::State& state) {
    std::vector<unsigned short> values(static_cast<std::size_t>(kWidth) * kHeight);
    picturePath();
    for (auto _ : state) {
        fitsfile* fits = nullptr;
        int status = 0;
        int anyNull = 0;
        fits_open_file(&fits, picturePath().c_str(), READONLY, &status);
        fits_read_img(fits, TUSHORT, 1, static_cast<LONGLONG>(values.size()), nullptr, values.data(), &anyNull,
                      &status);
        fits_close_file(fits, &status);
        if (status != 0) state.SkipWithError("cfitsio could not read the picture");
        benchmark::DoNotOptimize(values.data());
    }
    report(state);
}
BENCHMARK(BM_CfitsioReadImg)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
