// The mouse moving with the cursor line over the light-curve window of 50,000 points in three channels with the
// running mean: the handler, then the paint of the bands it asks for on the Qt canvas over the window's picture.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <vector>

#include "bench/bench_window.h"
#include "bench/three_channel_curve.h"
#include "platform/qt/qt_canvas.h"

using namespace orvane;

namespace {

void BM_MouseMoveWithCursorLine(benchmark::State& state) {
    EnsureQtApplication();
    BenchWindow window;
    CPeriodView& view = window.view();
    FillThreeChannelCurve(view);
    QImage image = PaintedWindow(view);
    view.m_bCursorLine = 1;
    view.m_nCursorX = 300;
    int x = 300, step = 7;
    for (auto _ : state) {
        // Back and forth over the plot, a few pixels a move.
        if (x + step > 1040 || x + step < 260) step = -step;
        x += step;
        view.onMouseMove(0, {x, 300});
        std::vector<platform::Rect> parts;
        for (const auto& part : window.host().partRepaints()) parts.push_back(view.toDevice(part.logical));
        window.host().clearRecords();
        QPainter painter(&image);
        for (const platform::Rect& r : parts) painter.fillRect(r.left, r.top, r.width(), r.height(), Qt::white);
        platform::QtCanvas canvas(painter);
        canvas.setRepaintArea(parts);
        view.prepareCanvas(canvas);
        view.OnDraw(canvas);
    }
    state.SetItemsProcessed(state.iterations() * kCurvePoints);
    state.counters["ns_per_point"] = benchmark::Counter(
        static_cast<double>(kCurvePoints), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MouseMoveWithCursorLine)->Unit(benchmark::kMillisecond);

} // namespace
