// The phase layer of the light-curve window: magnitudes of the active range against the phase of the
// current elements, with the repeated part beyond phase 1, colouring by data set or time, the mirror image,
// the elements, the middle-cycle timing and the observation data.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "orvane/workspace/period_view.h"
#include "platform/text.h"

namespace orvane {

namespace {

// The plot box in pixels: x from 0 to 500 covers the folded cycle and x from 500 to 800 the
// repetition. The box height also caps the number of horizontal grid lines.
constexpr int kBoxWidth = 800;
constexpr int kBoxHeight = 500;
constexpr int kMaxGridLines = kBoxHeight;

const char* const kAsasCredit = "ASAS The All Sky Automated Survey";
const char* const kAsasHomePage = "http://www.astrouw.edu.pl/asas/";
const char* const kOwnCredit = "light curve made with orvane";

// Guards every cast of a double to int, because converting a value outside the int range, or a
// non-finite one, is undefined behaviour.
bool IsInt(double value) {
    return std::isfinite(value) && value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// Clamps a colour channel to 0...255 before truncating it.
int ColourPart(double value) { return static_cast<int>(std::clamp(value, 0.0, 255.0)); }

// The 3 by 3 pixels around (x, y), and with a large point size also the ring of the 5 by 5 square around it.
void Mark(platform::Canvas& dc, int x, int y, platform::Color colour, bool large) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) dc.setPixel(x + dx, y + dy, colour);
    if (!large) return;
    for (int d = -2; d <= 2; ++d) {
        dc.setPixel(x + d, y - 2, colour);
        dc.setPixel(x + d, y + 2, colour);
    }
    for (int d = -1; d <= 1; ++d) {
        dc.setPixel(x - 2, y + d, colour);
        dc.setPixel(x + 2, y + d, colour);
    }
}

} // namespace

// Sets the plot origin to (250, 100), which PhasePlaceOf, PhaseMarksOf and XToPhase read, so this
// must run before the points are drawn or found. Any value of m_nPhaseCycles other than 2 draws a
// single cycle.
void CPeriodView::DrawPhaseLayer(platform::Canvas& dc, const DrawingKit& kit) {
    using platform::format;
    m_nPlotLeft = 250;
    m_nPlotTop = 100;
    const int x0 = m_nPlotLeft, y0 = m_nPlotTop;
    const int cycles = m_nPhaseCycles == 2 ? 2 : 1;

    // Frame and scales.
    dc.selectFont(kit.title);
    dc.textOut(10, 5, m_strStarName);
    if (m_nAsasCurves > 0) {
        dc.selectFont(kit.small);
        dc.textOut(10, 30, format("Start: %s", JDToDateText(m_dJDmin).c_str()));
        dc.textOut(10, 47, format("RA= %s", m_szSurveyId1));
        dc.textOut(10, 64, format("DE= %s", m_szSurveyId2));
    }
    dc.selectFont(kit.large);
    dc.rectangle(x0, y0, x0 + kBoxWidth, y0 + kBoxHeight);
    // The line at x0 + 500 runs past the box at both ends and marks where the repetition begins.
    dc.moveTo(x0 + 500, y0 + 520);
    dc.lineTo(x0 + 500, y0 - 20);

    // The automatic range snaps to tenths: a faintest magnitude of 12.37 gives 123 and then a
    // bottom of 12.4, and a brightest of 11.82 gives a top of 11.8. The cast truncates toward
    // zero.
    if (m_bFixedMagRange == 0 && IsInt(10.0 * m_fMagMax) && IsInt(10.0 * m_fMagMin)) {
        m_fPlotMagBottom = static_cast<float>(static_cast<int>(10 * m_fMagMax) / 10.0 + 0.1);
        m_fPlotMagTop = static_cast<float>(static_cast<int>(10 * m_fMagMin) / 10.0);
    }
    // A range of no width is widened as in the light-curve view.
    if (m_fPlotMagBottom - m_fPlotMagTop < 0.0005f && m_fPlotMagBottom - m_fPlotMagTop > -0.0005f) {
        m_fPlotMagBottom += 0.001f;
        m_fPlotMagTop -= 0.001f;
    }
    const double bottom = m_fPlotMagBottom, top = m_fPlotMagTop;
    const double range = bottom - top;
    dc.selectPen(kit.greyThin);
    // The grid starts at one line per 0.1 mag and switches to 0.5 when lines would come closer
    // than 15 pixels. For a range of 0.6, p is 500/6 ≈ 83 pixels; for a range of 4, p is 12.5,
    // which changes the step so that p becomes 62.5. Line k = 0 is the top edge and gets only its
    // label.
    if (std::isfinite(range) && range > 0) {
        double step = 0.1;
        double p = kBoxHeight / (range / step);
        if (p < 15) {
            step = 0.5;
            p = kBoxHeight / (range / step);
        }
        for (int k = 0; k <= kBoxHeight / p && k <= kMaxGridLines; ++k) {
            const int y = y0 + static_cast<int>(k * p);
            if (k >= 1) {
                dc.moveTo(x0 - 2, y);
                dc.lineTo(x0 + kBoxWidth, y);
            }
            dc.textOut(x0 - 50, y - 8, format("%5.2f", top + k * step));
        }
    }
    // Vertical lines fall every 50 pixels, and i = 10 is skipped because the line at x0 + 500 is
    // already drawn. With one cycle the labels read 0.0 to 1.5; with two they read 0.50 to 1.25,
    // matching XToPhase.
    for (int i = 0; i <= 15; ++i) {
        if (i != 10) {
            dc.moveTo(x0 + 50 * i, y0);
            dc.lineTo(x0 + 50 * i, y0 + 505);
        }
        dc.textOut(x0 + 50 * i, y0 + 505, cycles == 1 ? format("%3.1f", i / 10.0) : format("%3.2f", i / 20.0 + 0.5));
    }
    dc.setTextColor(platform::rgb(110, 110, 110));
    dc.textOut(x0 + 550, 630, "Wiederholung");
    dc.setTextColor(platform::rgb(0, 0, 0));
    dc.textOut(x0 + 250, 630, "Periode");

    // Texts.
    dc.textOut(x0, 40, format("Epoche=%10.6f  Periode=%10.8f  ", m_dEpoch, m_dPeriod));
    dc.textOut(x0 + 880, 10, format("gelesene Dateien: %i      ", m_nDataSet));
    if (m_nAsasCurve > 1) dc.textOut(x0 + 850, 10, format("ASAS-LiKu: %i  ", m_nAsasCurve));
    if (!m_strGcvsLine.empty()) dc.textOut(x0 + 410, 40, format("GCVS: %s", m_strGcvsLine.c_str()));
    // State 2 shows the point picked by the mouse, and state 1 only prompts for one.
    if (m_nProbeState == 2) {
        dc.textOut(900, 660, format("JD = %.4lf", m_dProbeJD));
        dc.textOut(900, 680, format("Nr = %i", m_nProbeIndex));
        dc.textOut(900, 700, format("mag= %.2f", m_fProbeMag));
    } else if (m_nProbeState == 1) {
        dc.textOut(900, 660, "JD = ");
        dc.textOut(900, 680, "move mouse to point");
    }
    auto left = [&](int y, const std::string& text) {
        if (!text.empty()) dc.textOut(10, y, text);
    };
    left(80, m_szTelescope);
    left(100, m_szFocalLength);
    // The fixed character fields count as empty when their first byte is zero.
    if (m_szCamera[0]) {
        dc.textOut(10, 130, "CCD Kamera");
        dc.textOut(10, 150, m_szCamera);
    }
    if (m_szPixelPitch[0]) dc.textOut(10, 170, format("Pixelabst.: %s", m_szPixelPitch));
    if (m_szChipSize[0]) {
        dc.textOut(10, 190, "Chipgröße");
        dc.textOut(10, 210, m_szChipSize);
    }
    left(300, m_szBinning);
    if (m_szFilter[0]) dc.textOut(10, 320, format("Filter: %s", m_szFilter));
    if (m_szChipTemp[0]) dc.textOut(10, 340, format("ChipTemp: %s", m_szChipTemp));
    if (m_nPointsRead != 0) dc.textOut(10, 400, format("%i Aufnahmen", m_nPointsRead));
    if (m_szExposure[0]) dc.textOut(10, 420, format("%s belichtet", m_szExposure));
    if (m_szObserverName[0]) {
        dc.textOut(10, 500, "Beobachter:");
        dc.textOut(10, 520, m_szObserverName);
    }
    left(540, m_szLocation);
    dc.textOut(10, 770, "Auswertung:");

    if (m_bNoCompStrip == 0) {
        m_strMiniMaxNote1 = "CompStars:";
        // The loop starts at index 1, so entry 0 is never listed. strnlen keeps a name within
        // kStarNameSize bytes even when it has no terminator, and a comparison magnitude of 0
        // prints the name alone.
        const int stars = std::clamp(m_nStars, 0, kMaxStars);
        for (int i = 1; i < stars; ++i) {
            const std::string name(m_szStarNames[i], strnlen(m_szStarNames[i], kStarNameSize));
            m_strMiniMaxNote1 +=
                m_fCompMagV[i] != 0 ? format("%s(%4.2f) ", name.c_str(), m_fCompMagV[i]) : format(" %s ", name.c_str());
        }
        dc.textOut(120, 790, m_strMiniMaxNote1);
    }

    if (m_bSrcSwasp) dc.textOut(120, 750, "data from SWASP data");
    if (m_bSrcNsvs) dc.textOut(120, 750, "data from Northern Sky Variability Survey");
    if (m_bSrcCss) dc.textOut(120, 750, "data from Catalina3 Sky Survey");
    if (m_nAsasCurves > 0) {
        dc.textOut(120, 770, kAsasCredit);
        dc.textOut(120, 790, kAsasHomePage);
        dc.textOut(120, 810, kOwnCredit);
    }
    if (m_bSrcKepler) dc.textOut(120, 750, "data from Kepler NASA Exoplanet Archive");
    if (m_bSrcLinear) dc.textOut(120, 750, "data from LINEAR");
    if (m_nSrcKws == 1 || m_nSrcKws == 2) {
        dc.textOut(120, 750, "data from KWS Kamogata/Kiso/Kyoto Wide-field Survey");
        dc.textOut(120, 765,
                   m_nSrcKws == 1 ? "Phase I: f=50mm F/2, Phase II: f=105mm F/2,  Filter: V"
                                  : "Phase I: f=50mm F/2, Phase II: f=105mm F/2,  Filter: Ic");
    }
    if (m_bSrcTarot) dc.textOut(120, 750, "data from TAROT");
    if (m_nSrcMacho == 1) dc.textOut(120, 770, "data from MACHO Survey");
    if (m_bNoCompStrip == 0) dc.textOut(120, 810, kOwnCredit);

    // The cycles of the observed interval and the epoch of the middle one; none without a usable period. A
    // fold of partial curves before its first file holds no point: its interval is the start of a scan, no
    // observation, and nothing of it is written as a result.
    const bool periodUsable = m_dPeriod > 0 && std::isfinite(m_dPeriod);
    const int loaded = std::clamp(m_nPoints, 0, kMaxPoints);
    // The fold has points only if some loaded time is positive and lies within [m_dJDmin,
    // m_dJDmax].
    const bool observed =
        std::any_of(m_dJD, m_dJD + loaded, [&](double t) { return t > 0 && t >= m_dJDmin && t <= m_dJDmax; });
    // Traced: an interval of 100 days with a period of 0.7 gives floor(142.86) = 142 cycles and
    // middle cycle 71, so the drawn value is the epoch plus 49.7 days. Without shown cycles the
    // drawn value falls back to the epoch.
    const double cycleCount = periodUsable ? std::floor((m_dJDmax - m_dJDmin) / m_dPeriod) : 0;
    const bool cyclesShown = observed && periodUsable && IsInt(cycleCount);
    const int n = cyclesShown ? static_cast<int>(cycleCount) : 0;
    const int middle = static_cast<int>(std::floor(n / 2.0));
    m_dDrawnValue = middle * m_dPeriod + m_dEpoch;
    if (!cyclesShown) m_dDrawnValue = m_dEpoch;
    if (!observed) dc.textOut(120, 660, "Keine Messpunkte im gewählten Teil");
    if (cyclesShown)
        dc.textOut(120, 660,
                   format("Beobachtungszeitraum JD= %10.4f  bis  %10.4f,     %i Perioden", m_dJDmin, m_dJDmax, n));
    // The error is also given as a fraction of the period. m_nHJD 1 prints only the heliocentric
    // time, 0 prints both times, and any other value prints no time line.
    auto extremum = [&](const char* heading, double hel, double geo, float error, float mag, const char* magText) {
        dc.textOut(120, 680, heading);
        const double share = periodUsable ? error / m_dPeriod : 0;
        if (m_nHJD == 1)
            dc.textOut(120, 700, format("HJD = %10.4f,  +/-%5.4f  (+/-%4.3fP)   P = %i ", hel, error, share, middle));
        else if (m_nHJD == 0)
            dc.textOut(
                120, 700,
                format("HJD = %10.4f (JD = %10.4f),  +/-%5.4f  (+/-%4.3fP)   P = %i ", hel, geo, error, share, middle));
        dc.textOut(120, 720, format(magText, mag));
    };
    if (m_nExtremaMax == 1 && observed)
        extremum("Maximum in der Mitte des Zeitraumes:", m_dJDMaximumHel, m_dJDMaximum, m_fErrMax, m_fMaxMag[0],
                 "Maximum:  %10.3f mag");
    if (m_nExtremaMin == 1 && observed)
        extremum("Minimum in der Mitte des Zeitraumes:", m_dJDMinimumHel, m_dJDMinimum, m_fErrMin, m_fMinMag[0],
                 "Minimum:  %10.3f mag");
    dc.textOut(120, 770, m_strMethodNote);

    // Points are drawn only with a positive, finite period and magnitude range, because
    // PhasePlaceOf divides by both.
    if (periodUsable && std::isfinite(range) && range > 0) DrawPhasePoints(dc, cycles);
    dc.setTextColor(platform::rgb(0, 0, 0));
    if (m_bSearchPanel == 1 && m_bColouredFold == 0) DrawSearchPanel(dc, kit, SearchPanel::PhasePeriod);
}

// Returns nothing for a time that is not positive, a non-finite phase, no usable magnitude in a
// shown channel, or a pixel that PlotPixel rejects. Five-point smoothing needs two neighbours on
// each side, so the first two and last two points keep their own time. fabs counts a negative
// (switched-off) time at its measured value.
std::optional<CPeriodView::PhasePlace> CPeriodView::PhasePlaceOf(int i, int n) const {
    if (!(m_dJD[i] > 0)) return std::nullopt;
    // Smoothing over five neighbours takes their times as they were measured, switched off or not.
    double t = m_dJD[i];
    if (m_nSmoothHalf == 5 && i >= 2 && i < n - 2) {
        t = 0;
        for (int j = i - 2; j <= i + 2; ++j) t += std::fabs(m_dJD[j]);
        t /= 5;
    }
    const double cyclesSinceEpoch = (t - m_dEpoch) / m_dPeriod;
    // The phase lies in [0, 1): 3.25 cycles after the epoch gives 0.25, and -0.25 cycles gives
    // 0.75.
    const double f = cyclesSinceEpoch - std::floor(cyclesSinceEpoch);
    if (!std::isfinite(f)) return std::nullopt;

    // The last shown channel in the order R, V, B with a usable magnitude.
    float mag = 0;
    bool found = false;
    const struct {
        int shown;
        float value;
    } channels[] = {{m_bChannelR, m_fMagR[i]}, {m_bChannelV, m_fMag[i]}, {m_bChannelB, m_fMagB[i]}};
    // Later channels overwrite earlier ones, so a usable B value wins over V, and V wins over R.
    for (const auto& channel : channels)
        if (channel.shown && IsUsableMagnitude(channel.value)) {
            mag = channel.value;
            found = true;
        }
    if (!found) return std::nullopt;
    const double bottom = m_fPlotMagBottom, top = m_fPlotMagTop;
    // A magnitude equal to the bottom gives offset 0 and lies on the lower edge. With bottom 12.4,
    // top 11.8 and mag 12.1, the offset is 0.3 × 500 / 0.6 = 250, so y is 100 + 500 − 250 = 350.
    const auto offset = PlotPixel((bottom - mag) * kBoxHeight / (bottom - top));
    if (!offset) return std::nullopt;
    return PhasePlace{f, m_nPlotTop + kBoxHeight - *offset, mag};
}

// Adds at most four marks. With one cycle and f = 0.25, the main mark is at x0 + 125 and the
// repeated one at x0 + 625; the repeated mark appears only while it stays below x0 + 800, that is
// for f < 0.6. With two cycles the main mark needs f > 0.5 (f = 0.75 lands at x0 + 250), and the
// repetition needs f < 0.3.
CPeriodView::PhaseMarks CPeriodView::PhaseMarksOf(double f, int cycles) const {
    const int x0 = m_nPlotLeft;
    PhaseMarks marks;
    auto add = [&](int x, bool small) {
        marks.x[marks.count] = x;
        marks.small[marks.count] = small;
        ++marks.count;
    };
    const int phaseX = static_cast<int>(cycles * f * 500);
    const int x = x0 + phaseX - 500 * cycles + 500;
    if (x > x0) add(x, false);
    const int repeated = x0 + phaseX + 500;
    if (repeated > x0 + 500 && repeated < x0 + kBoxWidth) add(repeated, false);
    // Mirror marks are flagged small, so Mark draws them without the outer ring. The first is kept
    // only between x0 + 200 and x0 + 500.
    if (m_bMirror == 1) {
        const int mirrored = x0 - phaseX + 500;
        if (mirrored > x0 + 200 && mirrored < x0 + 500) add(mirrored, true);
        const int beyond = x0 + static_cast<int>(cycles * (1 - f) * 500) + 500;
        if (beyond > x0 + 500 && beyond < x0 + kBoxWidth) add(beyond, true);
    }
    return marks;
}

// The main marks lie at x0 + 500 k f - 500 k + 500 for the stretch k.
double CPeriodView::XToPhase(int x) const {
    const int k = PhaseCyclesShown();
    // This inverts the main-mark formula: with k = 1, x = x0 + 125 gives 0.25; with k = 2, x = x0
    // gives 0.5.
    return static_cast<double>(x - m_nPlotLeft - 500 + 500 * k) / (500.0 * k);
}

// Finds the same middle cycle as DrawPhaseLayer, but without checking that the interval holds
// observations.
std::optional<double> CPeriodView::MiddleCycle() const {
    if (!(m_dPeriod > 0) || !std::isfinite(m_dPeriod)) return std::nullopt;
    const double cycles = std::floor((m_dJDmax - m_dJDmin) / m_dPeriod);
    if (!std::isfinite(cycles)) return std::nullopt;
    return std::floor(cycles / 2);
}

void CPeriodView::DrawPhasePoints(platform::Canvas& dc, int cycles) {
    const int n = std::clamp(m_nPoints, 0, kMaxPoints);
    const IndexRange range = ActiveRange();
    if (range.empty()) return;
    const int sets = m_nDataSet;
    // Each data set's name is written once, in the colour of its last point.
    std::vector<platform::Color> setColour(kMaxDataFiles, 0);
    std::vector<bool> setDrawn(kMaxDataFiles, false);
    const bool large = m_nPointSize > 1;

    // Only points in the active range whose positive time the range takes are drawn.
    for (int i = range.first; i <= range.last; ++i) {
        if (!(m_dJD[i] > 0) || !range.takes(m_dJD[i])) continue;
        platform::Color colour = platform::rgb(0, 0, 0);
        // With several sets, red rises and blue falls with the set index, while green rises with
        // the point's position. For 4 sets, set 1 at the middle point gives (63, 100, 191). With
        // one set, all three channels follow the position instead.
        if (m_bColouredFold == 1) {
            if (sets > 1) {
                const int d = std::clamp(m_nPointDataSet[i], 0, kMaxDataFiles - 1);
                colour = platform::rgb(ColourPart(d * 255.0 / sets), ColourPart(i * 200.0 / n),
                                       ColourPart((1.0 - static_cast<double>(d) / sets) * 255));
                setColour[d] = colour;
                setDrawn[d] = true;
            } else {
                colour = platform::rgb(ColourPart(i * 255.0 / n), ColourPart(i * 200.0 / n),
                                       ColourPart((1.0 - static_cast<double>(i) / n) * 255));
            }
        }
        // The marks the mouse finds again (PhasePlaceOf, PhaseMarksOf).
        const std::optional<PhasePlace> place = PhasePlaceOf(i, n);
        if (!place) continue;
        const PhaseMarks marks = PhaseMarksOf(place->phase, cycles);
        // Only the main and repeated marks get the large ring.
        for (int m = 0; m < marks.count; ++m) Mark(dc, marks.x[m], place->y, colour, large && !marks.small[m]);
    }
    const int x0 = m_nPlotLeft;
    // Every file read on a line of its own (the small font fits the line step), in its points' colour when
    // the fold is coloured by file; the name without its folders, which would leave no room for it. While the
    // period search is shown, only the lines above its title: the panel would cover or cut the others.
    const platform::Font font = dc.selectFont(LightCurveKit().small);
    const bool panel = m_bSearchPanel == 1 && m_bColouredFold == 0;
    const int lineHeight = dc.textExtent("X").cy;
    for (int d = 0; d < std::clamp(m_nDataSet, 0, kMaxDataFiles); ++d) {
        if (panel && 50 + 18 * d + lineHeight > 80) break; // the panel's title stands at y 80
        const std::string& path = m_strDataFile[d];
        // Both separators are searched, so "C:\data\star.txt" shows as "star.txt"; a name is cut
        // to 40 characters.
        const std::size_t slash = path.find_last_of("/\\");
        dc.setTextColor(setDrawn[d] ? setColour[d] : platform::rgb(0, 0, 0));
        dc.textOut(x0 + 850, 50 + 18 * d, (slash == std::string::npos ? path : path.substr(slash + 1)).substr(0, 40));
    }
    dc.selectFont(font);
}

} // namespace orvane
