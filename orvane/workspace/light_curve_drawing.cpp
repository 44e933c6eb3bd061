// Painting of the light-curve window: the drawing kit, the order of the layers, the plot frame with its
// magnitude and time axes, the cursor line, and the three texts of a JD (year, date, clock time).

#include <algorithm>
#include <cmath>
#include <string>

#include "orvane/model/catalogue_elements.h"
#include "orvane/workspace/period_view.h"
#include "platform/text.h"

namespace orvane {

namespace {

constexpr int kPlotWidth = 800;
constexpr int kPlotHeight = 500;
// More grid lines than pixel rows of the box would only paint it grey.
constexpr int kMaxGridLines = kPlotHeight;
// No magnitude label this close to the bottom edge of the box.
constexpr int kBottomLabelGap = 10;

// Height of a magnitude label (the large font).
constexpr double kLabelHeight = 20;

double fraction(double value) { return value - std::floor(value); }

} // namespace

const DrawingKit& LightCurveKit() {
    static const DrawingKit kit;
    return kit;
}

void CPeriodView::onDraw(platform::Canvas& canvas) { OnDraw(canvas); }

void CPeriodView::OnDraw(platform::Canvas& dc) {
    const DrawingKit& kit = LightCurveKit();
    KeepStarTextsWithTheirStar(*this); // no text of the star before is drawn with this one
    // Whatever the layers select, the device gets its own objects back at the end.
    CanvasStateKeeper keeper(dc);
    dc.selectPen(kit.blackThin);
    dc.selectFont(kit.title);

    if (m_bLightCurveView == 1) DrawLightCurveLayer(dc, kit);
    if (m_bPhaseView == 1) DrawPhaseLayer(dc, kit);
    if (m_nBlazhkoMode == 10) DrawBlazhkoMagnitudePanel(dc, kit);
    if (m_bBRView == 1) DrawBRLayer(dc, kit);
    if (m_bCursorLine == 1) {
        dc.moveTo(m_nCursorX, 10);
        dc.lineTo(m_nCursorX, 1000);
    }
}

// ---- the light-curve layer ----

void CPeriodView::DrawLightCurveLayer(platform::Canvas& dc, const DrawingKit& kit) {
    DrawLightCurveFrame(dc, kit);
    DrawMagnitudeScale(dc, kit);
    DrawTimeAxis(dc, kit);
    DrawLightCurveTexts(dc, kit);
    DrawCompStarSummary(dc, kit);
    DrawExtremumBlock(dc, kit, true);
    DrawExtremumBlock(dc, kit, false);
    DrawTimeAxisCaption(dc, kit);
    DrawMeanColourIndices(dc, kit);
    DrawLightCurvePoints(dc, kit);
    DrawFourierCurve(dc, kit);
}

void CPeriodView::DrawLightCurveFrame(platform::Canvas& dc, const DrawingKit& kit) {
    m_nPlotLeft = 250;
    m_nPlotTop = 10;
    const int x0 = m_nPlotLeft, y0 = m_nPlotTop;
    dc.selectFont(kit.large);
    dc.rectangle(x0, y0, x0 + kPlotWidth, y0 + kPlotHeight);
    if (m_bNoCompStrip == 0) dc.rectangle(x0, y0 + 810, x0 + kPlotWidth, y0 + 910);
}

void CPeriodView::ComputeLightCurveMagRange() {
    if (m_bFixedMagRange == 0) {
        double bottom = m_fPlotMagBottom, top = m_fPlotMagTop;
        // Bounds to whole hundredths, outward; a bound that is not finite takes no part.
        auto down = [](float value) { return std::floor(static_cast<double>(value * 100.0f)) / 100; };
        auto up = [](float value) { return std::ceil(static_cast<double>(value * 100.0f)) / 100; };
        auto take = [&](int shown, float low, float high) {
            if (shown && std::isfinite(low) && std::isfinite(high)) {
                bottom = up(high);
                top = down(low);
            }
        };
        take(m_bChannelV, m_fMagMin, m_fMagMax);
        take(m_bChannelB, m_fMagMinB, m_fMagMaxB);
        take(m_bChannelR, m_fMagMinR, m_fMagMaxR);
        if (m_bChannelV && m_bChannelB && m_bChannelR) {
            for (float high : {m_fMagMax, m_fMagMaxB})
                if (std::isfinite(high) && up(high) > bottom) bottom = up(high);
            for (float low : {m_fMagMin, m_fMagMinB})
                if (std::isfinite(low) && down(low) < top) top = down(low);
        }
        if (bottom - top > 0.5) {
            bottom = std::ceil(bottom * 10) / 10;
            top = std::floor(top * 10) / 10;
        }
        m_fPlotMagBottom = static_cast<float>(bottom);
        m_fPlotMagTop = static_cast<float>(top);
    }
    if (m_fPlotMagBottom - m_fPlotMagTop < 0.0005f) {
        m_fPlotMagBottom += 0.001f;
        m_fPlotMagTop -= 0.001f;
    }
}

void CPeriodView::DrawMagnitudeScale(platform::Canvas& dc, const DrawingKit& kit) {
    ComputeLightCurveMagRange();
    const int x0 = m_nPlotLeft, y0 = m_nPlotTop;
    const double range = static_cast<double>(m_fPlotMagBottom) - m_fPlotMagTop;

    dc.selectPen(kit.greyThin);
    // An empty, upside-down or infinite range has no grid.
    if (std::isfinite(range) && range > 0) {
        double p = 50 / range, s = 0.1;
        if (p < 30) {
            p *= 2;
            s = 0.2;
        }
        if (p < 30) {
            p *= 2;
            s *= 2;
        }
        for (int i = 0; i < 2 && p > 150; ++i) {
            p /= 10;
            s /= 10;
        }
        // Labels carry the decimals the step needs, and stand at least a font height apart.
        const int decimals = MagnitudeLabelDecimals(s);
        // A step too small for any second label on the plot (a huge typed range) labels only the top line.
        const int every =
            p < kLabelHeight ? static_cast<int>(std::min<double>(std::ceil(kLabelHeight / p), kMaxGridLines + 1)) : 1;
        for (int k = 0; k <= kMaxGridLines && k <= kPlotHeight / p; ++k) {
            const int y = y0 + static_cast<int>(k * p);
            if (k >= 1) {
                dc.moveTo(x0 - 2, y);
                dc.lineTo(x0 + kPlotWidth, y);
            }
            // A label at the bottom edge would lie under the end of the first date label of the time axis.
            if (k * p > kPlotHeight - kBottomLabelGap || k % every != 0) continue;
            dc.textOut(x0 - 50 - 10 * (decimals - 2), y0 - 8 + static_cast<int>(k * p),
                       platform::format("%5.*f", decimals, m_fPlotMagTop + k * s));
        }
    }
    // The zero line of the comparison-star strip.
    dc.moveTo(x0 - 2, y0 + 860);
    dc.lineTo(x0 + kPlotWidth, y0 + 860);
}

void CPeriodView::DrawTimeAxis(platform::Canvas& dc, const DrawingKit& kit) {
    const int x0 = m_nPlotLeft, y0 = m_nPlotTop;
    const double start = m_dJDmin, span = m_dJDmax - m_dJDmin;
    // An empty model has no time range: its bounds are scan starts or those of the emptied curve.
    if (m_nPoints <= 0 || !std::isfinite(start) || !std::isfinite(span)) return;

    // Intervals: 20 over the span from half a day on, else clock steps of 20 or 10 minutes aligned to the
    // clock. A span below two 10-minute steps is split in two halves that start at its beginning, so that
    // every label names the time of its tick.
    enum class Steps { Twenty, TwentyMinutes, TenMinutes, Halves } steps = Steps::Twenty;
    double n = 20, stepDays = span / 20, a = 0;
    if (span < 0.5) {
        steps = span < 0.125 ? Steps::TenMinutes : Steps::TwentyMinutes;
        const double perDay = steps == Steps::TenMinutes ? 144 : 72;
        n = span * perDay;
        stepDays = 1 / perDay;
        a = 1 - fraction(fraction(start) * perDay);
        if (n < 2) {
            steps = Steps::Halves;
            n = 2;
            stepDays = span / 2;
            a = 0;
        }
    }
    const double w = kPlotWidth / n;
    const bool strip = m_bNoCompStrip == 0;

    dc.selectFont(kit.slanted);
    dc.selectPen(kit.greyThin);
    for (int i = 0; i <= n; ++i) {
        const int x =
            steps == Steps::Twenty ? static_cast<int>(i * 40.0) : static_cast<int>(i * w) + static_cast<int>(a * w);
        if (x > kPlotWidth) break;
        dc.moveTo(x0 + x, y0);
        dc.lineTo(x0 + x, y0 + 505);
        if (strip) {
            dc.moveTo(x0 + x, y0 + 810);
            dc.lineTo(x0 + x, y0 + 910);
        }
        const double t = start + (i + a) * stepDays;
        if (steps == Steps::Twenty) {
            const char* form = span < 10 ? "%s   %5.3f" : "%s   %5.2f";
            dc.textOut(x0 + static_cast<int>(i * 40.0 - 105) - 14, y0 + 610,
                       platform::format(form, JDToDateText(t).c_str(), t - 2400000));
            continue;
        }
        // Clock of the tick (the JD day starts at noon), to the nearest minute: a tick on a clock boundary
        // would otherwise show the minute before when the sum of the steps falls a hair short of it.
        const int dayMinutes = static_cast<int>(std::lround((t - std::floor(t)) * 1440)) % 1440;
        const int hours = (dayMinutes / 60 + 12) % 24;
        const int minutes = dayMinutes % 60;
        const std::string label = m_bClockLabels == 1
                                      ? platform::format("%5.4f  %2i:%02i", t - 2400000, hours, minutes)
                                      : platform::format("                      %2i:%02i", hours, minutes);
        dc.textOut(x0 + static_cast<int>(i * w + a * w - 100), y0 + 600, label);
    }

    // Minute ticks at the bottom of the box for the short spans.
    if (steps != Steps::Twenty) {
        const float minutes = static_cast<float>(span * 1440);
        const double u = kPlotWidth / static_cast<double>(minutes);
        const double b = 1 - fraction(fraction(start) * 1440);
        for (int j = 1; j < minutes - 1; ++j) {
            const int x = x0 + static_cast<int>(j * u + b * u);
            dc.moveTo(x, y0 + 490);
            dc.lineTo(x, y0 + 499);
        }
    }
}

// ---- plot mapping ----

std::optional<int> CPeriodView::TimeToX(double t) const {
    if (!(m_dPeriod > 0) || !std::isfinite(m_dPeriod)) return std::nullopt;
    const std::optional<int> offset = PlotPixel(kPlotWidth * (t - m_dEpoch) / m_dPeriod);
    if (!offset) return std::nullopt;
    return m_nPlotLeft + *offset;
}

std::optional<int> CPeriodView::MagToY(double mag) const {
    const double range = static_cast<double>(m_fPlotMagBottom) - m_fPlotMagTop;
    if (!(range > 0) || !std::isfinite(range)) return std::nullopt;
    const std::optional<int> offset = PlotPixel((m_fPlotMagBottom - mag) * kPlotHeight / range);
    if (!offset) return std::nullopt;
    return m_nPlotTop + kPlotHeight - *offset;
}

// The inverses, for the mouse: the time under a plot x and the magnitude under a plot y.

std::optional<double> CPeriodView::XToTime(int x) const {
    if (!(m_dPeriod > 0) || !std::isfinite(m_dPeriod)) return std::nullopt;
    return m_dEpoch + static_cast<double>(x - m_nPlotLeft) * m_dPeriod / kPlotWidth;
}

std::optional<double> CPeriodView::YToMag(int y) const {
    const double range = static_cast<double>(m_fPlotMagBottom) - m_fPlotMagTop;
    if (!(range > 0) || !std::isfinite(range)) return std::nullopt;
    return m_fPlotMagBottom - static_cast<double>(m_nPlotTop + kPlotHeight - y) * range / kPlotHeight;
}

// ---- time texts ----

float CPeriodView::JDToYear(double jd) {
    if (jd < 10000) return 0;
    const double base = jd < 2400000 ? 33282.0 : 2433282.0;
    return static_cast<float>((jd - base) / 365.25) + 1950;
}

std::string CPeriodView::JDToDateText(double jd) {
    // Far beyond any observation the calendar has no meaning and the integers would overflow.
    if (!std::isfinite(jd) || std::fabs(jd) > 1e9) jd = 0;
    const double z = std::floor(jd + 0.5);
    const double alpha = std::floor((z - 1867216.25) / 36524.25);
    const double aa = std::floor(z + alpha - std::floor(alpha / 4) + 1);
    const double b = aa + 1524;
    const double c = std::floor((b - 122.1) / 365.25);
    const double d = std::floor(365.25 * c);
    const double e = std::floor((b - d) / 30.6001);
    const int day = static_cast<int>(b - d - std::floor(30.6001 * e));
    const int month = static_cast<int>(e <= 13 ? e - 1 : e - 13);
    const int year = static_cast<int>(c - 4715) - (month > 2 ? 1 : 0);
    return platform::format("%4i/%02i/%2i", year, month, day);
}

std::string CPeriodView::JDToClockText(double jd, const std::string& zone) {
    if (!std::isfinite(jd) || std::fabs(jd) > 1e9) jd = 0;
    // Seconds of the JD day (which starts at noon UT) rounded to the nearest, in double: a time a hair
    // below a whole second must not show the second before.
    constexpr long kDay = 86400;
    long seconds = std::lround((jd - std::floor(jd)) * kDay);
    int hours = 12;
    if (zone.find("MEZ") != std::string::npos) hours += 1;
    if (zone.find("MESZ") != std::string::npos) hours += 2;
    seconds = (seconds + hours * 3600L) % kDay;
    return platform::format("%02i:%02i:%02i ", static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                            static_cast<int>(seconds % 60));
}

int MagnitudeLabelDecimals(double step) {
    if (!(step > 0) || !std::isfinite(step)) return 2;
    return std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 2, 6);
}

} // namespace orvane
