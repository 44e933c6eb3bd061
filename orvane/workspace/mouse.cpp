// The mouse in the light-curve window. The left button times extrema and their errors, chooses cut-outs, O-C
// windows and search ranges, shifts the epoch and measures time distances; the right button switches off the
// points and O-C entries under it, shows the period under it on a search panel and stops a running fit; the
// movement moves the cursor line and the point probe. Clicks become values through the inverses of the drawing's
// mappings, and only what the drawing shows can be hit.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "orvane/analysis/oc_diagram.h"
#include "orvane/files/light_curve_import.h"
#include "orvane/workspace/period_view.h"
#include "platform/text.h"

namespace orvane {

namespace {

using platform::Point;
using platform::Rect;

// Reach of a click: a hundredth of the plotted time span (800 pixels) and of the magnitude range (500 pixels);
// 3 pixels around an O-C entry.
constexpr int kReachX = 8;
constexpr int kReachY = 5;
constexpr int kOCReach = 3;
// A release nearer than this to its press in the O-C view is a click, not a drag.
constexpr int kOCDragDistance = 3;
// The plot box of the light-curve view, from its upper left corner.
constexpr int kPlotBoxWidth = 800;
constexpr int kPlotBoxHeight = 500;
// Phase reach of the right button and of the probe.
constexpr double kSwitchOffPhase = 0.03;
constexpr double kProbePhase = 0.01;
// Half the width of the band repainted around the cursor line, and the box of the probe's texts.
constexpr int kCursorBand = 80;
constexpr Rect kProbeBox{900, 660, 1100, 720};

// Holds the view's repaints while a handler runs: its steps ask for one repaint at its end.
class RepaintHold {
public:
    explicit RepaintHold(platform::View& view) : view_(view) { view_.holdRepaints(true); }
    ~RepaintHold() { view_.holdRepaints(false); }
    RepaintHold(const RepaintHold&) = delete;
    RepaintHold& operator=(const RepaintHold&) = delete;

private:
    platform::View& view_;
};

bool UsablePeriod(double period) { return period > 0 && std::isfinite(period); }

std::string FixedText(const char* text, std::size_t size) { return std::string(text, strnlen(text, size)); }

// The valid count after a right click: in a cut-out its switched-on points, its edges included as the cut-out
// counted them; otherwise those of the whole curve.
int ShownPointCount(const CPeriodView& v) {
    if (v.m_nZoomLevel > 0) return CountPointsInRange(v);
    const int n = ClampedCount(v.m_nPoints, kMaxPoints);
    return static_cast<int>(std::count_if(v.m_dJD, v.m_dJD + n, [](double t) { return t > 1000; }));
}

// A press left of this x opens the light-curve settings, in every view.
constexpr int kSettingsStripRight = 90;

} // namespace

// ---- left button ----

void CPeriodView::onLButtonDblClk(unsigned flags, Point point) { onLButtonDown(flags, point); }

void CPeriodView::onLButtonDown(unsigned, Point point) {
    const Point p = toLogical(point);
    RepaintHold hold(*this);
    m_bPressTimes = false;
    if (m_bBRView == 1 && p.x < 950) PressOCWindow(p);
    if (m_bBRView == 1 && m_nBlazhkoMode == 0) PressOCSearchRange(p);
    if (m_bLightCurveView == 1 && m_bCutOutMode == 0 && p.x > 190) PressLightCurve(p);
    if (p.x < kSettingsStripRight) OnSettingsLichtkurve();
    if (m_bPhaseView == 1) PressPhase(p);
    if (m_bLightCurveView == 1) PressTimeDistance(p);
    invalidate();
}

// Two clicks after key A choose the window; otherwise a press starts a drag that the release ends.
void CPeriodView::PressOCWindow(Point p) {
    const std::optional<double> jd = OCXToTime(*this, p.x);
    if (!jd) return;
    if (m_nOCClickState < 1) {
        m_ocDragStart = {p.x, m_dOCJDFrom, m_nOCUsed};
        m_dOCJDFrom = *jd;
        m_nOCUsed = 0;
        m_nOCClickState = 5;
    }
    if (m_nOCClickState == 2) {
        m_dSelJDTo = *jd;
        m_nOCClickState = -1;
        const int count = ClampedCount(m_nOCCount, kMaxOCEntries);
        for (int i = 0; i < count; ++i)
            for (int row = 1; row <= 5; ++row) m_nOCPlot[row][i] = 0;
        SelectOCWindow(*this);
        host().beep(550, 100);
    }
    if (m_nOCClickState == 1) {
        m_dSelJDFrom = *jd;
        m_nOCClickState = 2;
        host().beep(350, 100);
    }
}

void CPeriodView::PressOCSearchRange(Point p) {
    const std::optional<PanelPick> pick = SearchPanelAt(p);
    if (!pick || pick->panel != SearchPanel::BRPeriod || !pick->value) return;
    if (m_nOCRangeState == 1) {
        m_dPeriodTo = *pick->value;
        m_dPeriodFrom = m_dOCRangeFrom;
        if (m_dPeriodFrom > m_dPeriodTo) std::swap(m_dPeriodFrom, m_dPeriodTo);
        m_nOCRangeState = -1;
        host().beep(550, 100);
    } else {
        m_dOCRangeFrom = *pick->value;
        m_nOCRangeState = 1;
        host().beep(350, 100);
    }
}

void CPeriodView::ExtremumMagsAt(int y, bool maximum) {
    const std::optional<double> mag = YToMag(y);
    if (!mag) return;
    float* mags = maximum ? m_fMaxMag : m_fMinMag;
    const int shown[3] = {m_bChannelV, m_bChannelB, m_bChannelR};
    for (int channel = 0; channel < 3; ++channel)
        if (shown[channel]) mags[channel] = static_cast<float>(*mag);
}

// The time under a click that times an extremum: only inside the plot box and within the span of the shown
// points. A click beside or below the plot (often one that gives the view the keyboard) or before or after the
// points, where a cut-out's box may reach, times nothing.
std::optional<double> CPeriodView::ExtremumTimeAt(Point p) const {
    if (p.x < m_nPlotLeft || p.x > m_nPlotLeft + kPlotBoxWidth || p.y < m_nPlotTop || p.y > m_nPlotTop + kPlotBoxHeight)
        return std::nullopt;
    const std::optional<double> jd = XToTime(p.x);
    const std::optional<TimeSpan> span = ShownPointSpan();
    if (!jd || !span || *jd < span->first || *jd > span->last) return std::nullopt;
    return jd;
}

std::optional<CPeriodView::TimeSpan> CPeriodView::ShownPointSpan() const {
    double first = 0, last = 0;
    const int n = ClampedCount(m_nPoints, kMaxPoints);
    for (int i = 0; i < n; ++i) {
        const double t = m_dJD[i];
        if (!(t > 1000) || t < m_dJDmin || t > m_dJDmax) continue;
        if (first == 0 || t < first) first = t;
        if (t > last) last = t;
    }
    if (first == 0) return std::nullopt;
    return TimeSpan{first, last};
}

// The middle cycle counted from the shifted epoch lies one cycle before the data when they cover fewer than two
// periods (one night of an eclipsing binary): a time outside the shown points moves by whole periods to the one
// nearest their middle. A phase that the points do not reach gives none.
std::optional<double> CPeriodView::FoldExtremumTime() const {
    const std::optional<TimeSpan> span = ShownPointSpan();
    if (!span) return std::nullopt;
    double time = MiddleCycle().value_or(0) * m_dPeriod + m_dEpoch;
    if (time < span->first || time > span->last)
        time += std::round(((span->first + span->last) / 2 - time) / m_dPeriod) * m_dPeriod;
    if (!std::isfinite(time) || time < span->first || time > span->last) return std::nullopt;
    return time;
}

// Data of an undetermined time base (m_nHJD -1) keep their times in the geocentric member, which the drawing
// shows for them.
void CPeriodView::TimeExtremumAt(Point p, bool maximum) {
    const std::optional<double> jd = ExtremumTimeAt(p);
    if (!jd) return;
    double& time =
        maximum ? (m_nHJD == 1 ? m_dJDMaximumHel : m_dJDMaximum) : (m_nHJD == 1 ? m_dJDMinimumHel : m_dJDMinimum);
    time = *jd;
    ExtremumMagsAt(p.y, maximum);
    if (m_bNoCompStrip == 0 && m_nHJD == 0) {
        if (maximum)
            ComputeJDmaximumhel();
        else
            ComputeJDminimumhel();
    }
}

// A press times the maximum and its release the minimum; a press that completes an error range or a time
// distance, and its release, time nothing.
void CPeriodView::PressLightCurve(Point p) {
    if (m_nErrorRangeState <= 0 && m_nMeasureState <= 0) {
        m_bPressTimes = true;
        if (m_nExtremaMax == 1) TimeExtremumAt(p, true);
    }
    StepErrorRange(p, false, XToTime(p.x), 1);
}

// The first click of an error range keeps its place `at` (a time, or a phase of the fold), the second sets the
// error of the armed extrema to half the distance between the two (in days: daysPerUnit per unit of `at`). Edges
// clicked in different views (a time and a phase) have no distance, nor has an edge without a value: the errors
// stay.
void CPeriodView::StepErrorRange(Point p, bool phase, std::optional<double> at, double daysPerUnit) {
    if (m_nErrorRangeState == 2) {
        if (at && m_errorRangeFrom.at && m_errorRangeFrom.phase == phase) {
            const float half = static_cast<float>(std::fabs(*at - *m_errorRangeFrom.at) * daysPerUnit / 2);
            if (m_nExtremaMin > 0) m_fErrMin = half;
            if (m_nExtremaMax == 1) m_fErrMax = half;
        }
        m_nErrorRangeState = 0;
        host().beep(1300, 500);
    } else if (m_nErrorRangeState == 1) {
        m_nErrorRangeX = p.x;
        m_errorRangeFrom = {phase, at};
        m_nErrorRangeState = 2;
        host().beep(900, 500);
    }
}

// Without a usable period or without a point shown the fold offers nothing to click on, and its clicks change
// nothing but the period picked on the search panel.
void CPeriodView::PressPhase(Point p) {
    if (UsablePeriod(m_dPeriod) && ShownPointSpan() && p.x > 259 && p.x < 1050 && m_nErrorRangeState == 0) {
        // The phase under the click moves to phase 1; its time in the middle of the data is the extremum's.
        m_dEpoch += (XToPhase(p.x) - 1) * m_dPeriod;
        const std::optional<double> foldTime = FoldExtremumTime();
        const double time = foldTime.value_or(0);
        // The time is heliocentric when the curve's times are; otherwise it is corrected.
        const auto timeExtremum = [&](bool maximum) {
            if (!foldTime) return;
            ExtremumMagsAt(p.y, maximum);
            if (m_nHJD == 1) {
                (maximum ? m_dJDMaximumHel : m_dJDMinimumHel) = time;
                m_strTimingStar = m_strStarName;
            } else if (maximum) {
                m_dJDMaximum = time;
                ComputeJDmaximumhel();
            } else {
                m_dJDMinimum = time;
                ComputeJDminimumhel();
            }
            host().beep(maximum ? 600 : 400, 200);
        };
        if (m_nExtremaMax == 1) timeExtremum(true);
        if (m_nExtremaMin == 1 && m_nExtremaMax == 0) timeExtremum(false);
        if (m_nExtremaMin == 1 && m_nExtremaMax == 1)
            host().messageBox("Maximum und Minimum sind ausgewählt.\nBeides geht hier nicht gleichzeitig.\n"
                              "In Settimgs (Shift+s) ändern",
                              "Hinweis");
    }
    if (const std::optional<PanelPick> pick = SearchPanelAt(p);
        pick && pick->panel == SearchPanel::PhasePeriod && pick->value && UsablePeriod(*pick->value)) {
        m_dPeriod = *pick->value;
        m_dFourierPeriod = m_dPeriod;
    }
    if (!UsablePeriod(m_dPeriod) || !ShownPointSpan()) return;
    if (p.x < 905 && m_nErrorRangeState == 0 && m_nExtremaMax == 1) {
        if (const std::optional<double> mag = YToMag(p.y)) m_fMaxMag[0] = static_cast<float>(*mag);
    }
    StepErrorRange(p, true, XToPhase(p.x), m_dPeriod);
}

void CPeriodView::PressTimeDistance(Point p) {
    if (m_nMeasureState != 1 && m_nMeasureState != 2) return;
    const std::optional<double> jd = XToTime(p.x);
    const std::optional<double> mag = YToMag(p.y);
    if (!jd) return;
    const float magnitude = static_cast<float>(mag.value_or(0));
    if (m_nMeasureState == 2) {
        m_dClickValues[2] = *jd;
        m_dClickValues[0] = std::fabs(m_dClickValues[1] - m_dClickValues[2]);
        m_fClickMags[2] = magnitude;
        m_fClickMags[0] = m_fClickMags[1] - m_fClickMags[2];
        host().beep(900, 300);
        const double difference = m_dClickValues[0];
        m_dFourierPeriod = static_cast<float>(difference);
        m_dPeriodCopy = difference;
        m_strMethodNote = platform::format("period P0 = %.3fd    field of view = %.3fd", m_dFourierPeriod, m_dPeriod);
        host().messageBox(
            platform::format("JD -Differenz=   %.3f     :2=%.3f     :3=%.3f\r\nMAG-Differenz=   %.3f\r\n\n"
                             "Hinweis: der Wert wird für FourierFit (P0)verwendet\r\n"
                             "JDdiff wird auch als Periode in MACHOvarStars.txt geschrieben\n\n"
                             "MAG-Differenz ist noch falsch",
                             difference, difference / 2, difference / 3, m_fClickMags[0]),
            "JD Differenz");
        m_nMeasureState = 0;
        return;
    }
    m_dClickValues[1] = *jd;
    m_fClickMags[1] = magnitude;
    host().beep(600, 300);
    m_nMeasureState = 2;
}

void CPeriodView::onLButtonUp(unsigned, Point point) {
    const Point p = toLogical(point);
    RepaintHold hold(*this);
    // Any release ends a drag in the O-C view; beyond the box the window reaches the end of the time axis. A
    // release at the press is a click, which would leave a window of no width: the window stays as it was.
    if (m_bBRView == 1 && m_nOCClickState == 5 && std::abs(p.x - m_ocDragStart.x) < kOCDragDistance) {
        m_dOCJDFrom = m_ocDragStart.windowFrom;
        m_nOCUsed = m_ocDragStart.used;
        m_nOCClickState = 0;
        invalidate();
    }
    if (m_bBRView == 1 && m_nOCClickState == 5) {
        const std::optional<double> jd = OCXToTime(*this, p.x);
        m_dOCJDTo = p.x < 930 && jd ? *jd : m_dJDmax;
        if (m_dOCJDTo < m_dOCJDFrom) {
            m_dOCJDFrom = m_dJDmin;
            m_dOCJDTo = m_dJDmax;
        }
        const int count = ClampedCount(m_nOCCount, kMaxOCEntries);
        for (int i = 0; i < count; ++i)
            if (m_dOCJD[i] > m_dOCJDFrom && m_dOCJD[i] < m_dOCJDTo) ++m_nOCUsed;
        m_nOCClickState = 0;
        invalidate();
    }
    const bool pressTimed = std::exchange(m_bPressTimes, false);
    if (m_bLightCurveView == 1 && m_bCutOutMode == 0 && pressTimed) {
        if (m_nExtremaMin > 0) TimeExtremumAt(p, false);
        invalidate();
    }
    // A click on the settings strip opened the settings: it is no edge of a cut-out.
    if (m_bLightCurveView == 1 && m_bCutOutMode == 1 && p.x >= kSettingsStripRight) ReleaseCutOut(p);
    if (m_bPhaseView == 1 && m_bSearchPanel == 1 && m_nSearchRangeState > 0) ReleaseSearchRange(p);
}

void CPeriodView::ReleaseCutOut(Point p) {
    const std::optional<double> jd = XToTime(p.x);
    if (!jd) return;
    if (m_dSelJDFrom < 1) {
        m_dSelJDFrom = *jd;
        m_bCursorLine = 1;
        m_nCursorX = p.x;
        host().beep(400, 100);
        invalidate();
        return;
    }
    m_dSelJDTo = *jd;
    m_bCursorLine = 0;
    host().beep(500, 100);
    ZoomToSelection();
}

// The axis keeps the range searched over until the second release (SearchPanelAxis).
void CPeriodView::ReleaseSearchRange(Point p) {
    const std::optional<PanelPick> pick = SearchPanelAt(p);
    if (!pick || pick->panel != SearchPanel::PhasePeriod || !pick->value) return;
    if (m_nSearchRangeState == 2) {
        m_dPeriodToSaved = m_dPeriodTo;
        m_dPeriodTo = *pick->value;
        if (m_dPeriodFrom > m_dPeriodTo) std::swap(m_dPeriodFrom, m_dPeriodTo);
        m_nSearchRangeState = 0;
        invalidate();
        host().beep(600, 100);
    } else if (m_nSearchRangeState == 1) {
        m_dPeriodFromSaved = m_dPeriodFrom;
        m_dPeriodFrom = *pick->value;
        m_nSearchRangeState = 2;
        host().beep(300, 100);
    }
}

// ---- right button ----

// While a command pumps, the button only shows the period under it and stops a running fit: the points and
// entries stay as the running computation found them.
void CPeriodView::onRButtonDown(unsigned, Point point) {
    const Point p = toLogical(point);
    RepaintHold hold(*this);
    const bool pumping = host().pumping();
    if (!pumping && m_bBRView == 1 && p.x < 905) RightClickOC(p);
    ShowPeriodUnderCursor(p);
    if (!pumping && m_bPhaseView == 1 && p.x < 1000) RightClickPhase(p);
    if (!pumping && m_bLightCurveView == 1) RightClickLightCurve(p);
    if (m_bFitRunning == 1) m_bFitRunning = 0;
}

void CPeriodView::RightClickOC(Point p) {
    const int count = ClampedCount(m_nOCCount, kMaxOCEntries);
    // The entries whose main mark is drawn under the click, found before any of them goes.
    std::vector<int> hits;
    for (int e = 0; e < count; ++e) {
        const int y = m_nOCPlot[1][e];
        if (y <= 100 || y >= 700) continue;
        if (std::abs(m_nOCPlot[0][e] - p.x) < kOCReach && std::abs(y - p.y) < kOCReach) hits.push_back(e);
    }
    const double clicked = OCXToTime(*this, p.x).value_or(0);
    for (int e : hits) {
        const std::string text = platform::format(
            "Index=%i   JD = %7.6f = %s\n%s    Beobachter=%s\nJa = löschen\n\n(Klicked Point: JD = %7.4f  %7.4f)", e,
            m_dOCJD[e], JDToDateText(m_dOCJD[e]).c_str(), FixedText(m_szOCType[e], sizeof m_szOCType[e]).c_str(),
            FixedText(m_szOCType2[e], sizeof m_szOCType2[e]).c_str(), clicked, JDToYear(clicked));
        if (host().messageBox(text, "Klick-Datum Punkt löschen?", platform::Buttons::YesNo) != platform::IDYES)
            continue;
        if (m_dOCJD[e] > 0) m_dOCJD[e] = -m_dOCJD[e];
        ComputeOC(*this, m_dEpoch, m_dPeriod);
        invalidate();
    }
}

void CPeriodView::ShowPeriodUnderCursor(Point p) {
    const std::optional<PanelPick> pick = SearchPanelAt(p);
    if (!pick || !pick->value) return;
    const double period = *pick->value;
    const bool blazhko = pick->panel == SearchPanel::BRBlazhko || pick->panel == SearchPanel::BlazhkoMagnitude;
    std::string text = platform::format(blazhko ? "Blazhko-Periode = %7.4f d" : "Periode = %7.4f d", period);
    if (period > 0) text += platform::format("\nFrequenz = %7.4f 1/d", 1 / period);
    invalidate();
    host().messageBox(text, "Klick-Periode:");
}

template <class Hit>
void CPeriodView::ForEachPhaseHit(Point p, double phaseReach, Hit hit) const {
    const double range = static_cast<double>(m_fPlotMagBottom) - m_fPlotMagTop;
    if (!UsablePeriod(m_dPeriod) || !(range > 0) || !std::isfinite(range)) return;
    const int cycles = PhaseCyclesShown();
    const double reachX = phaseReach * 500 * cycles;
    const int n = ClampedCount(m_nPoints, kMaxPoints);
    const IndexRange active = ActiveRange();
    for (int i = active.first; i <= active.last; ++i) {
        if (!active.takes(m_dJD[i])) continue;
        const std::optional<PhasePlace> place = PhasePlaceOf(i, n);
        if (!place || std::abs(place->y - p.y) >= kReachY) continue;
        const PhaseMarks marks = PhaseMarksOf(place->phase, cycles);
        for (int m = 0; m < marks.count; ++m)
            if (std::abs(marks.x[m] - p.x) < reachX) {
                hit(i, *place);
                break;
            }
    }
}

void CPeriodView::RightClickPhase(Point p) {
    std::vector<int> hits;
    ForEachPhaseHit(p, kSwitchOffPhase, [&](int i, const PhasePlace&) { hits.push_back(i); });
    for (int i : hits) {
        m_dJD[i] = -m_dJD[i];
        host().beep(800, 20);
    }
    if (!hits.empty()) m_nPointsRead = ShownPointCount(*this);
    invalidate();
}

void CPeriodView::RightClickLightCurve(Point p) {
    const int n = ClampedCount(m_nPoints, kMaxPoints);
    // The kill mode is read once: one question for the camera of the first SuperWASP point hit, no single point.
    const bool killMode = m_bSwaspKillMode == 1;
    bool asked = false;
    const struct { int frequency, milliseconds; } beeps[3] = {{800, 20}, {850, 40}, {750, 40}};
    for (int i = 0; i < n; ++i) {
        const std::optional<int> x = TimeToX(m_dJD[i]);
        if (!x || std::abs(*x - p.x) >= kReachX) continue;
        const float mags[3] = {m_fMag[i], m_fMagB[i], m_fMagR[i]};
        for (int channel = 0; channel < 3; ++channel) {
            if (!LightCurveMarkDrawn(i, channel)) continue;
            const std::optional<int> y = MagToY(mags[channel]);
            if (!y || std::abs(*y - p.y) >= kReachY) continue;
            if (!killMode) {
                if (m_dJD[i] > 100) {
                    m_dJD[i] = -m_dJD[i];
                    host().beep(beeps[channel].frequency, beeps[channel].milliseconds);
                }
                continue;
            }
            if (m_bSrcSwasp != 1 || asked) continue;
            asked = true;
            const int camera = m_nCamera[i];
            const int answer =
                host().messageBox(platform::format("JD=%lf %4.2fmag cam=%i", m_dJD[i], mags[channel], camera),
                                  "SWASP Alle Werte dieser Kamera löschen?", platform::Buttons::YesNo);
            if (answer == platform::IDYES) {
                m_nSelCamera = camera;
                for (int k = 0; k < n; ++k)
                    if (m_nCamera[k] == camera && m_dJD[k] > 0) m_dJD[k] = -m_dJD[k];
                host().beep(800, 40);
            }
            m_bSwaspKillMode = 0;
        }
    }

    // Count and magnitude range of the points left; without one the range stays.
    float low = 25, high = -10;
    bool any = false;
    for (int i = 0; i < n; ++i) {
        const float mag = m_fMag[i];
        if (!(m_dJD[i] > 100) || !IsUsableMagnitude(mag) || !(mag < 33)) continue;
        any = true;
        if (mag < low) low = mag;
        if (mag > high) high = mag;
    }
    m_nPointsRead = ShownPointCount(*this);
    if (any) {
        m_fMagMin = low;
        m_fMagMax = high;
    }
    invalidate();
}

// ---- movement ----

void CPeriodView::onMouseMove(unsigned, Point point) {
    setCursor(m_bFitRunning == 1 ? platform::CursorShape::Wait : platform::CursorShape::Arrow);
    const Point p = toLogical(point);
    if (m_bCutOutMode == 0 && m_bCursorLine == 1 && p.x > 250 && p.x < 1050 && p.x != m_nCursorX) {
        // The bands around the old and the new line, one when they overlap.
        const int old = std::exchange(m_nCursorX, p.x);
        const Rect now{p.x - kCursorBand, 0, p.x + kCursorBand, 1000};
        const Rect before{old - kCursorBand, 0, old + kCursorBand, 1000};
        if (std::abs(old - p.x) < 2 * kCursorBand) {
            invalidate(Rect{std::min(now.left, before.left), 0, std::max(now.right, before.right), 1000});
        } else {
            invalidate(before);
            invalidate(now);
        }
    }
    if (m_nProbeState > 0 && m_bPhaseView == 1 && p.x < 1000) ProbeAt(p);
}

void CPeriodView::ProbeAt(Point p) {
    const int state = m_nProbeState, index = m_nProbeIndex;
    m_nProbeState = 1;
    ForEachPhaseHit(p, kProbePhase, [&](int i, const PhasePlace& place) {
        m_dProbeJD = m_dJD[i];
        m_nProbeIndex = i;
        m_fProbeMag = place.mag;
        m_nProbeState = 2;
    });
    if (m_nProbeState != state || m_nProbeIndex != index) invalidate(kProbeBox);
}

} // namespace orvane
