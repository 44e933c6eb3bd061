// The graphics of the light-curve layer: points of one or three channels, colour indices, the running mean,
// the comparison-star strip with the transparency curve, the file legend, the star-position map and the
// markers of a timed extremum.

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "orvane/workspace/period_view.h"
#include "orvane/workspace/plot_clip.h"
#include "platform/text.h"

namespace orvane {

namespace {

constexpr std::size_t kLegendCharacters = 40;

// The first characters of a text, without cutting a UTF-8 character in two.
std::string leadingCharacters(const std::string& text, std::size_t count) {
    if (text.size() <= count) return text;
    std::size_t end = count;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// The columns (logical x, right excluded) of the part of the window being repainted; none for the whole.
std::vector<std::pair<int, int>> RepaintColumns(const platform::Canvas& dc) {
    std::vector<std::pair<int, int>> columns;
    for (const platform::Rect& part : dc.repaintArea()) {
        const platform::Rect logical = dc.toLogical(part).normalized();
        columns.emplace_back(logical.left, logical.right);
    }
    return columns;
}

bool MeetsColumns(const std::vector<std::pair<int, int>>& columns, int left, int right) {
    for (const auto& [from, to] : columns)
        if (left < to && from < right) return true;
    return false;
}

} // namespace

void CPeriodView::DrawStarPositionMap(platform::Canvas& dc, const DrawingKit& kit) {
    if (m_bNoCompStrip != 0 || m_nComputeMode == 1 || m_nComputeMode == 2 || m_nStarFlagA[0] == 0) return;
    const long long x0 = m_nStarFlagA[0], y0 = m_nStarFlagB[0];
    // The picture is taken to reach twice the variable's position. The map grows up and right from (1300, 700);
    // it stays left of column 1400, where the view's pictures (BMP, the MiniMax PNG) end, moving left towards
    // the right-hand column where it is wider than the room at 1300, and is scaled down further where it would
    // reach that column or the texts above it.
    constexpr long long kLeft = 1300, kBottom = 700, kMostLeft = 1070, kMostRight = 1398, kMostHeight = 128;
    constexpr long long kMostWidth = kMostRight - kMostLeft - 2;
    long long u = x0 > 1000 ? 8 : 5;
    u = std::max(
        {u, (2 * std::llabs(x0) + kMostWidth - 1) / kMostWidth, (2 * std::llabs(y0) + kMostHeight - 1) / kMostHeight});
    const long long left = std::min(kLeft, kMostRight - 2 - 2 * std::llabs(x0) / u);
    const auto mapX = [&](long long x) { return static_cast<int>(left + x / u); };
    const auto mapY = [&](long long y) { return static_cast<int>(kBottom - y / u); };
    const platform::Rect box{static_cast<int>(left), mapY(2 * y0) + 2, mapX(2 * x0) + 2, static_cast<int>(kBottom)};
    dc.selectPen(kit.greyThin);
    dc.rectangle(box.left, box.bottom, box.right, box.top);
    dc.selectPen(kit.lightRedThick);
    dc.rectangle(mapX(x0), mapY(y0), mapX(x0) + 2, mapY(y0) + 2);
    dc.selectFont(kit.small);
    // A label at its star's place, moved in where it would cross the frame; a star outside the map gets none.
    const auto label = [&](long long x, long long y, const std::string& text) {
        const platform::Point p{mapX(x), mapY(y)};
        if (p.x < box.left || p.x > box.right || p.y < box.top || p.y > box.bottom) return;
        const platform::Size size = dc.textExtent(text);
        const int tx = std::max(std::min(p.x, box.right - 1 - size.cx), box.left + 1);
        const int ty = std::max(std::min(p.y, box.bottom - 1 - size.cy), box.top + 1);
        dc.textOut(tx, ty, text);
    };
    // Only the comparison stars that were read have a position.
    for (int star = 1; star <= 5 && star < m_nStars; ++star)
        label(m_nStarFlagA[star], m_nStarFlagB[star], platform::format("%i", star));
    label(x0, y0, "V");
    const std::string caption = "Pos. Vergleichssterne";
    dc.textOut(std::min(box.left, static_cast<int>(kMostRight) - dc.textExtent(caption).cx), 700, caption);
    dc.selectFont(kit.large);
}

void CPeriodView::DrawExtremumMarker(platform::Canvas& dc, const DrawingKit& kit, bool maximum) {
    const double span = m_dJDmax - m_dJDmin;
    if (!(span > 0) || !std::isfinite(span)) return;
    const double time =
        maximum ? (m_nHJD == 1 ? m_dJDMaximumHel : m_dJDMaximum) : (m_nHJD == 1 ? m_dJDMinimumHel : m_dJDMinimum);
    const std::optional<int> offset = PlotPixel((time - m_dJDmin) * 800 / span);
    if (!offset) return;
    const int x = m_nPlotLeft + *offset;
    // An extremum beside the shown interval leaves no line outside the plot box.
    const platform::Rect box{m_nPlotLeft, m_nPlotTop, m_nPlotLeft + 800, m_nPlotTop + 500};
    dc.selectPen(kit.blackThin);
    ClippedLine(dc, box, {x, m_nPlotTop + 10}, {x, m_nPlotTop + 500});

    const float* mags = maximum ? m_fMaxMag : m_fMinMag;
    const int channel = ShownTimedChannel(mags);
    const double range = static_cast<double>(m_fPlotMagBottom) - m_fPlotMagTop;
    if (channel < 0 || !(range > 0) || !std::isfinite(range)) return;
    const std::optional<int> y = PlotPixel((mags[channel] - m_fPlotMagTop) * 500 / range);
    if (!y) return;
    ClippedLine(dc, box, {x - 80, m_nPlotTop + *y}, {x + 80, m_nPlotTop + *y});
}

void CPeriodView::DrawMeanColourIndices(platform::Canvas& dc, const DrawingKit&) {
    if (m_bThreeColours != 1 || (!m_bShowBV && !m_bShowVR)) return;
    const int n = ClampedCount(m_nPoints, kMaxPoints);
    double sumBV = 0, sumVR = 0;
    for (int i = 0; i < n; ++i) {
        sumBV += m_fMagB[i] - m_fMag[i];
        sumVR += m_fMag[i] - m_fMagR[i];
    }
    m_fMeanBV = n > 0 ? static_cast<float>(sumBV / n) : 0.0f;
    m_fMeanVR = n > 0 ? static_cast<float>(sumVR / n) : 0.0f;
    if (m_bShowBV) {
        dc.setTextColor(platform::rgb(0, 0, 250));
        dc.textOut(1060, m_nPlotTop + 166, platform::format("<<  %3.2f B-V", m_fMeanBV));
    }
    if (m_bShowVR) {
        dc.setTextColor(platform::rgb(255, 0, 0));
        dc.textOut(1060, m_nPlotTop + 332, platform::format("<<  %3.2f V-R", m_fMeanVR));
    }
}

// A mean is hidden when the lines to the means before and after it cannot show in the columns repainted. Its
// time lies between the times of the h-th valid points before and after its point (when the valid times are
// sorted), and a line between two means lies within the columns of their ends; a run of hidden means is then
// replaced by one line that cannot show either.
std::vector<char> CPeriodView::HiddenMeans(const std::vector<std::pair<int, int>>& columns) const {
    const int n = ClampedCount(m_nPoints, kMaxPoints);
    const int h = m_nSmoothHalf;
    std::vector<char> hidden(n, 0);
    if (columns.empty() || h <= 0) return hidden;
    std::vector<int> validX; // x of the valid points in their order
    double last = -std::numeric_limits<double>::infinity();
    for (int i = 0; i < n; ++i) {
        if (!(m_dJD[i] > 0)) continue;
        const std::optional<int> x = TimeToX(m_dJD[i]);
        if (m_dJD[i] < last || !x) return hidden;
        last = m_dJD[i];
        validX.push_back(*x);
    }
    const int count = static_cast<int>(validX.size());
    constexpr int kMargin = 3; // the curve's pen and the rounding of its ends
    struct Span {
        int point = -1, left = 0, right = 0;
    } before, current;
    auto lineHidden = [&](const Span& a, const Span& b) {
        return !MeetsColumns(columns, std::min(a.left, b.left) - kMargin, std::max(a.right, b.right) + kMargin + 1);
    };
    int rank = 0; // valid points before i
    for (int i = 0; i < n; ++i) {
        const bool valid = m_dJD[i] > 0;
        if (i >= h && i < n - h && m_dJD[i] >= m_dJDmin && m_dJD[i] <= m_dJDmax) {
            if (!valid) return std::vector<char>(n, 0); // a switched-off point shown: no bounds
            const Span next{i, validX[std::max(0, rank - h)], validX[std::min(count - 1, rank + h)]};
            if (current.point >= 0)
                hidden[current.point] = (before.point < 0 || lineHidden(before, current)) && lineHidden(current, next);
            before = current;
            current = next;
        }
        if (valid) ++rank;
    }
    if (current.point >= 0) hidden[current.point] = before.point < 0 || lineHidden(before, current);
    return hidden;
}

bool CPeriodView::LightCurveMarkDrawn(int i, int channel) const {
    if (i < 0 || i >= ClampedCount(m_nPoints, kMaxPoints)) return false;
    const double t = m_dJD[i];
    if (!(t >= m_dJDmin && t <= m_dJDmax)) return false;
    if (m_bThreeColours == 0) return channel == 0;
    switch (channel) {
        case 0: return m_bChannelV && IsUsableMagnitude(m_fMag[i]);
        case 1: return m_bChannelB && IsUsableMagnitude(m_fMagB[i]);
        case 2: return m_bChannelR && IsUsableMagnitude(m_fMagR[i]);
        default: return false;
    }
}

void CPeriodView::DrawLightCurvePoints(platform::Canvas& dc, const DrawingKit& kit) {
    const int n = ClampedCount(m_nPoints, kMaxPoints);
    const int y0 = m_nPlotTop;
    const double top = m_fPlotMagTop, bottom = m_fPlotMagBottom, r = bottom - top;
    const int s = m_nPointSize;
    const int h = m_nSmoothHalf;
    const bool smoothing = m_bSmoothExtrema == 1 && h > 0;
    const bool strip = m_bNoCompStrip == 0;
    const int star = m_iStar >= 0 && m_iStar < kMaxStars ? m_iStar : -1;
    const bool twoFiles = m_bColouredFold == 1 && m_nDataSet == 2;
    const double reference = m_dStarFluxSum[1];
    const bool transparency = reference > 0 && std::isfinite(reference);
    // Nothing can be placed without a usable magnitude range.
    if (!(r > 0) || !std::isfinite(r)) return;

    // y of a value on a scale of 500 pixels per range r below a zero line.
    auto scaled = [&](int zero, double value) -> std::optional<int> {
        const std::optional<int> offset = PlotPixel(value * 500 / r);
        if (!offset) return std::nullopt;
        return zero - *offset;
    };
    auto square = [&](const platform::Pen& pen, int x, std::optional<int> y, int halfHeight) {
        if (!y) return;
        dc.selectPen(pen);
        dc.rectangle(x - s, *y - halfHeight, x + s, *y + halfHeight);
    };
    // When only a part of the window is repainted, a point whose marks cannot show there is only followed by the
    // running mean, whose lines may cross it, and keeps the brush it selects for the points after it. The last
    // point is drawn in full, as the layers after it draw with the pen it leaves.
    const int reach = std::abs(s) + 4; // the widest mark with the widest pen
    int lastShown = -1;
    for (int i = n - 1; i >= 0 && lastShown < 0; --i)
        if (m_dJD[i] >= m_dJDmin && m_dJD[i] <= m_dJDmax) lastShown = i;
    const std::vector<std::pair<int, int>> columns = RepaintColumns(dc);
    const std::vector<char> meanHidden = smoothing ? HiddenMeans(columns) : std::vector<char>();

    std::bitset<kMaxDataFiles> legendWritten;
    ClippedPolyline meanCurve(dc, {m_nPlotLeft, y0, m_nPlotLeft + 800, y0 + 500});
    dc.setTextColor(platform::rgb(0, 0, 0));
    for (int i = 0; i < n; ++i) {
        const double t = m_dJD[i];
        if (!(t >= m_dJDmin && t <= m_dJDmax)) continue;

        // The legend of the files present in the interval, once per file: the file's name, as the folders
        // of a path here would leave no room for it.
        const int set = m_nPointDataSet[i];
        if (set >= 0 && set < kMaxDataFiles && !legendWritten[set]) {
            legendWritten[set] = true;
            const std::string& path = m_strDataFile[set];
            const std::size_t slash = path.find_last_of("/\\");
            const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
            // One line per file in the small font, whose height is the line step; in the coloured display of
            // two files each name takes its points' colour.
            const platform::Font font = dc.selectFont(kit.small);
            const platform::Color colour = !twoFiles  ? platform::rgb(0, 0, 0)
                                           : set == 0 ? kit.lightBlueThick.color
                                                      : kit.lightRedThick.color;
            dc.setTextColor(colour);
            dc.textOut(1450, 10 + 15 * set, leadingCharacters(name, kLegendCharacters));
            dc.setTextColor(platform::rgb(0, 0, 0));
            dc.selectFont(font);
        }

        const std::optional<int> xOf = TimeToX(t);
        if (!xOf) continue;
        const int x = *xOf;
        const bool near = i == lastShown || columns.empty() || MeetsColumns(columns, x - reach, x + reach + 1);

        const float v = m_fMag[i], b = m_fMagB[i], red = m_fMagR[i];
        double c = star >= 0 ? m_fStarMag[star][i] - m_fStarAvg[star] : 0.0;

        // Running mean over h valid points on each side, the point itself twice; it stops where both
        // directions run out of points. The comparison star's mean only for a point drawn.
        bool mean = false;
        double meanTime = 0, meanV = 0;
        if (smoothing && i >= h && i < n - h && (near || !meanHidden[i])) {
            int upper = i, lower = i, k = 0;
            double sumT = 0, sumV = 0, sumC = 0;
            const bool withC = near && star >= 0;
            auto add = [&](int j) {
                sumT += m_dJD[j];
                sumV += m_fMag[j];
                if (withC) sumC += m_fStarMag[star][j] - m_fStarAvg[star];
                ++k;
            };
            while (k < h && (upper < n || lower > 0)) {
                if (upper < n) {
                    if (m_dJD[upper] > 0) add(upper);
                    ++upper;
                }
                if (lower > 0) {
                    if (m_dJD[lower] > 0) add(lower);
                    --lower;
                }
            }
            if (k > 0) {
                mean = true;
                meanTime = sumT / k;
                meanV = sumV / k;
                c = sumC / k;
            }
        }

        if (!near) {
            if (m_bSrcSwasp == 1 && m_nCamera[i] == 148) dc.selectBrush(kit.blueBrush);
            if (m_bSrcSwasp == 1 && m_nCamera[i] == 144) dc.selectBrush(kit.redBrush);
            if (mean) {
                const std::optional<int> xm = TimeToX(meanTime), ym = MagToY(meanV);
                if (xm && ym) {
                    dc.selectPen(kit.greenMedium);
                    meanCurve.add({*xm, *ym});
                }
            }
            continue;
        }

        const std::optional<int> yV = MagToY(v);

        // The marks the mouse finds again (LightCurveMarkDrawn).
        if (m_bThreeColours == 0) {
            square(kit.darkGreenThick, x, yV, s);
            if (twoFiles) square(i < n / 2 ? kit.lightBlueThick : kit.lightRedThick, x, yV, s);
        } else {
            if (LightCurveMarkDrawn(i, 0)) square(kit.darkGreenThick, x, yV, s);
            if (LightCurveMarkDrawn(i, 1)) square(kit.lightBlueThick, x, MagToY(b), s);
            if (LightCurveMarkDrawn(i, 2)) square(kit.lightRedThick, x, MagToY(red), s);
            if (m_bShowBV) square(kit.lightBlueThick, x, scaled(y0 + 500, 0.6666 * r - (b - v - m_fMeanBV)), 1);
            if (m_bShowVR) square(kit.lightRedThick, x, scaled(y0 + 500, 0.3333 * r - (v - red - m_fMeanVR)), 1);
        }

        if (m_bSrcSwasp == 1) {
            const platform::Pen* pen = nullptr;
            switch (m_nCamera[i]) {
                case 148:
                    pen = &kit.lightBlueThick;
                    dc.selectBrush(kit.blueBrush);
                    break;
                case 144:
                    pen = &kit.lightRedThick;
                    dc.selectBrush(kit.redBrush);
                    break;
                case 143: pen = &kit.redThin; break;
                case 142: pen = &kit.darkBlueThin; break;
                case 141: pen = &kit.blackThin; break;
                default: break;
            }
            if (pen) square(*pen, x, yV, 1);
        }

        if (mean) {
            const std::optional<int> xm = TimeToX(meanTime), ym = MagToY(meanV);
            if (xm && ym) {
                dc.selectPen(kit.greenMedium);
                // The curve starts at the first mean drawn, wherever the interval begins.
                meanCurve.add({*xm, *ym});
            }
        }

        if (strip) square(kit.darkGreenThick, x, scaled(y0 + 860, c), s);

        // Transparency: the flux of comparison star 1 against its reference, 100 pixels for 100 %.
        const double flux = m_dStarFlux[1][i];
        if (transparency && t > 1000 && flux < reference) {
            const std::optional<int> g = PlotPixel(100 * flux / reference);
            if (g) {
                const int yt = y0 + 910 - *g;
                dc.setPixel(x, yt, platform::rgb(150, 0, 0));
                dc.setPixel(x - 1, yt, platform::rgb(150, 0, 0));
                dc.setPixel(x, yt + 1, platform::rgb(50, 0, 0));
                dc.setPixel(x, yt - 1, platform::rgb(50, 0, 0));
                dc.setPixel(x + 1, yt, platform::rgb(50, 0, 0));
            }
        }
    }
}

} // namespace orvane
