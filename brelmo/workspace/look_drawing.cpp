// What the inspection dialogs draw in their drawing areas (pixels from the area's upper left corner), and
// which point of the profile plot a click hits.

#include <algorithm>
#include <cmath>

#include "brelmo/workspace/look_dialogs.h"
#include "platform/text.h"

namespace brelmo {

using namespace platform;

namespace {

// The one font of every drawing here; each paint restores the font it replaced.
const Font kSmallFont{"Arial", 14};
constexpr Color kBlack = rgb(0, 0, 0);

// A colour level of a product: 0 for nothing, negative or NaN, at most `top`.
int level(double value, int top) {
    // The negated test also sends NaN to 0. For example, 12.9 gives 12, and 300.7 with top 254
    // gives 254.
    if (!(value > 0)) return 0;
    return value >= top ? top : static_cast<int>(value);
}

// A drawing coordinate kept where the canvas can map it.
int coordinate(double value) { return static_cast<int>(std::clamp(value, -100000.0, 100000.0)); }

void line(Canvas& canvas, int x1, int y1, int x2, int y2) {
    canvas.moveTo(x1, y1);
    canvas.lineTo(x2, y2);
}

} // namespace

// ---- Lupe ----

void Lupe::onPaint(int id, Canvas& canvas) {
    // Each number takes a cell 38 pixels wide and 17 high, so 20 columns end at 760, before the
    // preview at 770. Cells of found stars get an opaque yellow background.
    if (id != kLupeArea) return;
    const int shown = channel();
    const Font before = canvas.selectFont(kSmallFont);
    canvas.setTextColor(kBlack);
    // Numbers of found stars stand on yellow, as their dots in the preview.
    canvas.setBkColor(rgb(255, 255, 0));
    for (int r = 0; r < 20; ++r) {
        for (int c = 0; c < 20; ++c) {
            const bool marked = m_acMarks[r][c] == '*';
            canvas.setBkMode(marked ? BackgroundMode::Opaque : BackgroundMode::Transparent);
            canvas.textOut(38 * c, 17 * r, format("%3i", m_anPatch[shown][r * 20 + c]));
        }
    }
    // Later text draws without a background again.
    canvas.setBkMode(BackgroundMode::Transparent);
    // The colour preview. A grey picture (or the brightness of a FITS picture) shows grey, a colour picture its
    // three colours; a chosen colour channel only that colour.
    const double scale = m_fScale;
    // Channel 0 on a colour picture that is not FITS mixes planes 1 to 3. Otherwise channel 0 is
    // grey from plane 0, and channels 1 to 3 light only their own colour.
    const bool grey = shown == 0 && (m_bFit || !m_bColour);
    for (int r = 0; r < 20; ++r) {
        for (int c = 0; c < 20; ++c) {
            const int i = r * 20 + c;
            // For example, with scale 0.25, sample 600 becomes level 150.
            const auto of = [&](int plane) { return level(m_anPatch[plane][i] * scale, 254); };
            int red = 0, green = 0, blue = 0;
            if (grey)
                red = green = blue = of(0);
            else if (shown == 0)
                red = of(1), green = of(2), blue = of(3);
            else
                (shown == 1 ? red : shown == 2 ? green : blue) = of(shown);
            // The preview cells are 8 x 8 pixels, so the preview covers x 770 to 930 and y 10 to
            // 170. Found stars get a 2 x 2 yellow dot in their cell.
            const int x = 770 + 8 * c, y = 10 + 8 * r;
            canvas.fillRect({x, y, x + 8, y + 8}, rgb(red, green, blue));
            if (m_acMarks[r][c] == '*') canvas.fillRect({x + 3, y + 3, x + 5, y + 5}, rgb(255, 255, 0));
        }
    }
    // A wedge of 20 grey steps, 10 levels apart, sits under the preview and is labelled from 0 to
    // the patch maximum.
    for (int i = 0; i < 20; ++i) canvas.fillRect({770 + 8 * i, 186, 778 + 8 * i, 194}, rgb(10 * i, 10 * i, 10 * i));
    canvas.textOut(770, 198, format("0, ............ ,%4.0f", m_dMax));
    // The spread is the population standard deviation of the shown channel over its 400 samples.
    canvas.textOut(770, 218, format("MW=%4.1f +/- %4.1f", m_adMean[shown], std::sqrt(m_adSquares[shown] / 400)));
    canvas.textOut(770, 238, format("Min=%5.0f   Max=%5.0f", m_dMin, m_dMax));
    if (m_bFit) canvas.textOut(770, 258, "FIT-Bild");
    // Warns from 65280 upward, judged on the brightness plane's maximum.
    if (m_dMax >= 65280) canvas.textOut(770, 278, "Pixel in S\xC3\xA4ttigung!!!");
    canvas.selectFont(before);
}

// ---- Profil ----

float ProfilYScale(float largest) { return 300.0f / (largest > 0 ? largest : 1.0f); }

namespace {

// Rejects zero, negative, infinite and NaN x scales, which would stack points or break the
// division in ProfilIndexAt.
bool usableXScale(float scale) { return scale > 0 && std::isfinite(scale); }

// Point i is drawn while (i - 1) x scale < 500, and only for the values given.
bool pointDrawn(const ProfilGraph& g, int i) {
    // For example, with x scale 2, points up to index 250 are drawn, because (250 - 1) x 2 = 498 <
    // 500. Infinite or NaN values are never drawn.
    return i >= 0 && i < std::min(g.m_nValues, 2000) && (i - 1.0) * g.m_fXScale < 500 && std::isfinite(g.m_afValues[i]);
}

// For example, index 5 with x scale 2 and value 50 with y scale 2 lands at (20, 220).
Point pointOf(const ProfilGraph& g, int i) {
    return {coordinate(i * static_cast<double>(g.m_fXScale) + 10),
            coordinate(320 - static_cast<double>(g.m_afValues[i]) * g.m_fYScale)};
}

} // namespace

// The top is the value at y 20, 300 pixels above the axis: a y scale of 2 shows "150".
std::string ProfilScaleText(float yScale) {
    const double top = 300.0 / static_cast<double>(yScale);
    // Six digits hide the float scale's rounding (3942 rather than 3941.999986); large values stay whole.
    return format(std::abs(top) >= 1e6 ? "%.0f" : "%.6g", top);
}

// Nine grey grid lines run every 30 pixels from y 290 up to 50. The red line at y 20 marks the top
// value, and the black axes meet at (10, 320).
void DrawProfilGraph(Canvas& canvas, const ProfilGraph& g) {
    const Font before = canvas.selectFont(kSmallFont);
    canvas.setBkMode(BackgroundMode::Transparent);
    canvas.setTextColor(kBlack);
    const Pen previous = canvas.selectPen({Pen::Style::Solid, 1, rgb(192, 192, 192)});
    for (int k = 1; k <= 9; ++k) line(canvas, 11, 320 - 30 * k, 511, 320 - 30 * k);
    canvas.selectPen({Pen::Style::Solid, 1, rgb(255, 0, 0)});
    line(canvas, 11, 20, 511, 20);
    canvas.selectPen({Pen::Style::Solid, 1, kBlack});
    line(canvas, 10, 320, 511, 320);
    line(canvas, 10, 320, 10, 9);
    canvas.textOut(14, 2, ProfilScaleText(g.m_fYScale));
    canvas.textOut(20, 330, g.m_strXLabel);
    if (usableXScale(g.m_fXScale)) {
        const int count = std::clamp(g.m_nValues, 0, 2000);
        // A value of exactly 0 is still drawn as a point, but no line joins it to its neighbours,
        // so it opens a gap in a connected graph.
        for (int i = 0; i < count && (i - 1.0) * g.m_fXScale < 500; ++i) {
            if (!pointDrawn(g, i)) continue;
            const Point p = pointOf(g, i);
            if (g.m_bConnect == 1 && i > 0 && g.m_afValues[i] != 0 && g.m_afValues[i - 1] != 0 &&
                pointDrawn(g, i - 1)) {
                const Point from = pointOf(g, i - 1);
                line(canvas, from.x, from.y, p.x, p.y);
            }
            canvas.fillRect({p.x - 2, p.y - 2, p.x + 2, p.y + 2}, kBlack);
        }
    }
    // The number of the last clicked point, as Profil::onAreaClick sets it.
    if (g.m_nClicked >= 0) canvas.textOut(50, 30, format("SternNr=%i", g.m_nClicked));
    canvas.selectPen(previous);
    canvas.selectFont(before);
}

// The x position is inverted to the nearest index, and only that index is tested. For example, x
// scale 2 and a click at x 31 give 21 / 2 = 10.5, rounded to 11. Point 11 lies at x 32, so the
// click hits when it is also within 5 pixels in y.
int ProfilIndexAt(const ProfilGraph& g, Point at) {
    if (!usableXScale(g.m_fXScale)) return -1;
    const double nearest = std::round((at.x - 10) / static_cast<double>(g.m_fXScale));
    if (!(nearest >= 0 && nearest < std::min(g.m_nValues, 2000))) return -1;
    const int index = static_cast<int>(nearest);
    if (!pointDrawn(g, index)) return -1;
    const Point p = pointOf(g, index);
    return std::abs(at.x - p.x) <= 5 && std::abs(at.y - p.y) <= 5 ? index : -1;
}

// The drawing is shared with other graphs through DrawProfilGraph.
void Profil::onPaint(int id, Canvas& canvas) {
    if (id == kProfilArea) DrawProfilGraph(canvas, *this);
}

// ---- Statistic ----

void Statistic::onPaint(int id, Canvas& canvas) {
    // First and count are clamped again so that bins first to first + count - 1 stay within 0 to
    // 998, whatever the fields hold.
    if (id != kStatisticArea) return;
    const int first = std::clamp(m_nFirstBin, 0, 998),
              count = std::clamp(m_nBinsShown, 1, std::min(kAxisPixels, 999 - first));
    const Pen previous = canvas.selectPen({Pen::Style::Solid, 1, kBlack});
    // An empty histogram has no fullest bin to measure the bars by: none are drawn. Each bin is a bar of the
    // pixels its share of the axis covers.
    if (m_nMaxCount > 0) {
        // A bar's length is zoom x 300 x its count / the fullest count, capped at 300. Each bin
        // fills the pixels from i x 512 / count up to (i + 1) x 512 / count; with 50 bins that is
        // 10 or 11 pixels each.
        for (int i = 0; i < count; ++i) {
            const int length = level(static_cast<double>(m_fZoom) * 300.0 * m_anHistogram[first + i] /
                                         static_cast<double>(m_nMaxCount),
                                     300);
            for (int x = i * kAxisPixels / count; length > 0 && x < (i + 1) * kAxisPixels / count; ++x)
                line(canvas, x, 310, x, 310 - length);
        }
    }
    const Font before = canvas.selectFont(kSmallFont);
    canvas.setBkMode(BackgroundMode::Transparent);
    canvas.setTextColor(kBlack);
    // Ticks at pixels 0, 255 and 511 are labelled with the bin under them times m_nBinValues. For
    // bins 300 to 349 of 64 values, they read 19200, 20736 and 22336. Labels are centred on the
    // tick but kept within the 512 pixels.
    for (const int x : {0, 255, 511}) {
        line(canvas, x, 311, x, 317);
        const std::string label = format("%i", (first + x * count / kAxisPixels) * m_nBinValues);
        canvas.textOut(
            std::clamp(x - canvas.textExtent(label).cx / 2, 0, std::max(0, kAxisPixels - canvas.textExtent(label).cx)),
            318, label);
    }
    canvas.selectFont(before);
    canvas.selectPen(previous);
}

// ---- Stern ----

void Stern::onPaint(int id, Canvas& canvas) {
    // Each of the 41 x 41 pixels is a 2 x 2 cell from y 30, 82 pixels square; columns 41 to 49 of
    // m_anPatch are not drawn.
    if (id != kSternArea) return;
    const auto cell = [&](int r, int c, Color colour) {
        canvas.fillRect({2 * c, 30 + 2 * r, 2 * c + 2, 32 + 2 * r}, colour);
    };
    if (m_nDisplayMode == 1 || m_nDisplayMode == 2) {
        for (int r = 0; r < 41; ++r)
            for (int c = 0; c < 41; ++c) {
                const int g = level(static_cast<double>(m_anPatch[r][c]) * m_fScale, 255);
                cell(r, c, rgb(g, g, g));
            }
    }
    if (m_nDisplayMode == 1) {
        // Cells whose whole-pixel distance from the centre (20, 20) is from the radius to the
        // radius plus 2 turn red. For example, radius 5 colours distances 5, 6 and 7.
        if (m_nRadius >= 0 && m_nRadius != 21) {
            for (int r = 0; r < 41; ++r)
                for (int c = 0; c < 41; ++c) {
                    const int ring =
                        static_cast<int>(std::sqrt(static_cast<float>((r - 20) * (r - 20) + (c - 20) * (c - 20))));
                    if (ring >= m_nRadius && ring < m_nRadius + 3) cell(r, c, rgb(255, 0, 0));
                }
        }
        // The star's edges, where they lie in the patch.
        const int right = m_anExtent[0], left = m_anExtent[1], up = m_anExtent[2], down = m_anExtent[3];
        // Edges are drawn only when all four extents are positive, and any edge line outside the
        // patch is skipped.
        if (right > 0 && left > 0 && up > 0 && down > 0) {
            const auto column = [&](int c, Color colour) {
                if (c >= 0 && c < 41)
                    for (int r = 0; r < 41; ++r) cell(r, c, colour);
            };
            const auto row = [&](int r, Color colour) {
                if (r >= 0 && r < 41)
                    for (int c = 0; c < 41; ++c) cell(r, c, colour);
            };
            column(20 - left, rgb(255, 0, 0));
            column(20 + right, rgb(0, 255, 0));
            row(20 - up, rgb(0, 0, 255));
            row(20 + down, rgb(155, 155, 155));
        }
    }
    if (m_nDisplayMode == 3) {
        // The profiles of the middle row and column, 0.26 pixels a count from the bottom of an 83 x 200 box.
        constexpr int kTop = 30, kBottom = 230;
        // For example, a value of 500 is 130 pixels high, at y 100; heights are capped at the
        // box's 200 pixels.
        const auto height = [&](double value) { return kBottom - level(value * 0.26, kBottom - kTop); };
        const Pen previous = canvas.selectPen({Pen::Style::Solid, 1, kBlack});
        // A null brush keeps the rectangle an outline over whatever the area shows.
        const Brush brush = canvas.selectBrush({Brush::Style::Null, 0});
        canvas.rectangle(0, kTop, 83, kBottom + 1);
        line(canvas, 40, kTop, 40, kBottom);
        // The ring's radius is marked at 40 ± 2 x radius, because each patch pixel is 2 drawing
        // pixels wide.
        if (m_nRadius >= 0 && m_nRadius <= 20)
            for (const int x : {40 - 2 * m_nRadius, 40 + 2 * m_nRadius}) line(canvas, x, kBottom, x, kBottom - 8);
        canvas.selectPen({Pen::Style::Solid, 1, rgb(255, 255, 0)});
        // The yellow line is the background level from m_nRingSum.
        line(canvas, 1, height(m_nRingSum), 82, height(m_nRingSum));
        std::vector<Point> across, down;
        for (int k = 0; k < 41; ++k) {
            across.push_back({2 * k + 1, height(m_anPatch[20][k])});
            down.push_back({2 * k + 1, height(m_anPatch[k][20])});
        }
        canvas.selectPen({Pen::Style::Solid, 1, rgb(255, 0, 0)});
        canvas.polyline(across);
        canvas.selectPen({Pen::Style::Solid, 1, rgb(0, 0, 255)});
        canvas.polyline(down);
        // The brush and pen are restored in the reverse order of selection.
        canvas.selectBrush(brush);
        canvas.selectPen(previous);
    }
}

} // namespace brelmo
