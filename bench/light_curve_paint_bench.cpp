// One paint of a full light-curve window on the Qt canvas over an image of the view's size: 50,000 points
// in three channels with the running mean, the comparison-star strip and the transparency curve.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "bench/bench_window.h"
#include "platform/qt/qt_canvas.h"
#include "snapvoy/core/png_writer.h"
#include "tests/support/png_zlib_reference.h"

using namespace orvane;

namespace {

constexpr int kPoints = 50000;

// Text needs a Qt application; the offscreen platform serves without a display.
void ensureQtApplication() {
    static int argc = 1;
    static char name[] = "benchmarks";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
}

void fill(CPeriodView& view) {
    view.m_nPoints = kPoints;
    view.m_nStars = 4;
    view.m_bThreeColours = 1;
    view.m_bChannelV = view.m_bChannelB = view.m_bChannelR = 1;
    view.m_bSmoothExtrema = 1;
    view.m_nSmoothHalf = 24;
    view.m_dStarFluxSum[1] = 1.0e5;
    view.m_fStarAvg[1] = 11.2f;
    for (int i = 0; i < kPoints; ++i) {
        const double phase = 0.0137 * i;
        view.m_dJD[i] = 2460000.0 + 0.0002 * i;
        view.m_fMag[i] = 12.0f + 0.4f * static_cast<float>(std::sin(phase));
        view.m_fMagB[i] = view.m_fMag[i] + 0.6f;
        view.m_fMagR[i] = view.m_fMag[i] - 0.4f;
        view.m_fStarMag[1][i] = 11.2f + 0.01f * static_cast<float>(std::cos(7 * phase));
        view.m_dStarFlux[1][i] = 0.9e5 + 0.05e5 * std::sin(0.001 * i);
    }
    view.OnViewLightCurve();
}

void BM_LightCurvePaint(benchmark::State& state) {
    ensureQtApplication();
    BenchWindow window;
    CPeriodView& view = window.view();
    fill(view);
    QImage image(1900, 900, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        platform::QtCanvas canvas(painter);
        view.prepareCanvas(canvas);
        view.OnDraw(canvas);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
    state.counters["ns_per_point"] = benchmark::Counter(
        static_cast<double>(kPoints), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LightCurvePaint)->Unit(benchmark::kMillisecond);

// A screenshot of that window saved as PNG, with the file size of the zlib encoder of before beside it.
void BM_SaveLightCurvePng(benchmark::State& state) {
    ensureQtApplication();
    BenchWindow window;
    CPeriodView& view = window.view();
    fill(view);
    QImage image(1900, 900, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        platform::QtCanvas canvas(painter);
        view.prepareCanvas(canvas);
        view.OnDraw(canvas);
    }
    const snapvoy::Pixels pixels{image.width(), image.height(), image.bytesPerLine() / 4,
                                 reinterpret_cast<const std::uint32_t*>(image.constBits())};
    std::size_t size = 0;
    for (auto _ : state) size = snapvoy::encodePng(pixels).bytes.size();
    state.counters["file_kB"] = static_cast<double>(size) / 1e3;
    state.counters["zlib_file_kB"] = static_cast<double>(snapvoy_test::encodePngWithZlib(pixels).bytes.size()) / 1e3;
}
BENCHMARK(BM_SaveLightCurvePng)->Unit(benchmark::kMillisecond);

} // namespace
