// One paint of a full light-curve window on the Qt canvas over an image of the view's size: 50,000 points
// in three channels with the running mean, the comparison-star strip and the transparency curve.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "bench/bench_window.h"
#include "bench/three_channel_curve.h"
#include "platform/qt/qt_canvas.h"
#include "snapvoy/core/png_writer.h"
#include "tests/support/png_zlib_reference.h"

using namespace orvane;

namespace {

void BM_LightCurvePaint(benchmark::State& state) {
    EnsureQtApplication();
    BenchWindow window;
    CPeriodView& view = window.view();
    FillThreeChannelCurve(view);
    QImage image(1900, 900, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        platform::QtCanvas canvas(painter);
        view.prepareCanvas(canvas);
        view.OnDraw(canvas);
    }
    state.SetItemsProcessed(state.iterations() * kCurvePoints);
    state.counters["ns_per_point"] = benchmark::Counter(
        static_cast<double>(kCurvePoints), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LightCurvePaint)->Unit(benchmark::kMillisecond);

// A screenshot of that window saved as PNG, with the file size of the zlib encoder of before beside it.
void BM_SaveLightCurvePng(benchmark::State& state) {
    EnsureQtApplication();
    BenchWindow window;
    CPeriodView& view = window.view();
    FillThreeChannelCurve(view);
    const QImage image = PaintedWindow(view);
    const snapvoy::Pixels pixels{image.width(), image.height(), image.bytesPerLine() / 4,
                                 reinterpret_cast<const std::uint32_t*>(image.constBits())};
    std::size_t size = 0;
    for (auto _ : state) size = snapvoy::encodePng(pixels).bytes.size();
    state.counters["file_kB"] = static_cast<double>(size) / 1e3;
    state.counters["zlib_file_kB"] = static_cast<double>(snapvoy_test::encodePngWithZlib(pixels).bytes.size()) / 1e3;
}
BENCHMARK(BM_SaveLightCurvePng)->Unit(benchmark::kMillisecond);

} // namespace
