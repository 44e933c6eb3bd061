// The fitted Fourier series over the light curve, with its first and second derivative.

#include <cmath>

#include "orvane/workspace/period_view.h"
#include "orvane/workspace/plot_clip.h"

namespace orvane {

void CPeriodView::DrawFourierCurve(platform::Canvas& dc, const DrawingKit& kit) {
    // No curve over an empty model: a fit belongs to points.
    if (m_nFourierMode <= 0 || m_nPoints <= 0) return;
    const int x0 = m_nPlotLeft, y0 = m_nPlotTop;
    const double bottom = m_fPlotMagBottom, top = m_fPlotMagTop;
    const double span = m_dJDmax - m_dJDmin;
    if (!(bottom - top > 0) || !std::isfinite(span) || !(FourierFitPeriod() > 0) || !std::isfinite(FourierFitPeriod()))
        return;
    const float shift = static_cast<float>(m_dFourierShift);

    // One curve through the 100 samples, kept inside the plot box; a sample without a pixel is left out.
    const platform::Rect box{x0, y0, x0 + 800, y0 + 500};
    auto curve = [&](auto pixelOf) {
        ClippedPolyline line(dc, box);
        for (int k = 0; k < 100; ++k) {
            const double t = m_dJDmin + k * span / 100;
            const auto y = pixelOf(t);
            if (y) line.add({x0 + 8 * k, *y});
        }
    };
    dc.selectPen(kit.blackThin);
    curve([&](double t) -> std::optional<int> {
        const auto offset =
            PlotPixel(500 - (bottom - FourierValueShifted(t, m_nFourierOrder, shift)) / (bottom - top) * 500);
        if (!offset) return std::nullopt;
        return y0 + *offset;
    });
    if (m_nFourierMode != 2) return;

    auto zeroLine = [&] {
        dc.moveTo(x0 - 10, y0 + 250);
        dc.lineTo(x0 + 890, y0 + 250);
    };
    dc.selectPen(kit.redThin);
    zeroLine();
    dc.textOut(x0 + 804, y0 + 230, "1.Abl(rot,Anstieg)= 0");
    curve([&](double t) -> std::optional<int> {
        const auto offset = PlotPixel(FourierDerivative(t, m_nFourierOrder) / m_fMaxDeriv1 * 250);
        if (!offset) return std::nullopt;
        return y0 + 250 + *offset;
    });
    dc.selectPen(kit.darkBlueThin);
    zeroLine();
    dc.textOut(x0 + 804, y0 + 255, "2.Abl(blau,Krümmung).= 0");
    curve([&](double t) -> std::optional<int> {
        const auto offset = PlotPixel(FourierSecondDerivative(t, m_nFourierOrder) / m_fMaxDeriv2 * 250);
        if (!offset) return std::nullopt;
        return y0 + 250 - *offset;
    });
}

} // namespace orvane
