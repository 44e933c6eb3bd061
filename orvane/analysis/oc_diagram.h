#pragma once

// The O-C diagram: the O-C value of each extremum time in cycles, its plot rows, the scatter measure, the time
// window and the searches for the best epoch and period. Plain functions over the light-curve model; the window
// asks, pumps and draws.

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "orvane/model/light_curve_model.h"

namespace orvane {

// 2 pi in single precision, as the Blazhko term has always used it.
constexpr double kBlazhkoTwoPi = 6.283185005187988;
// Entries with a time below this are switched off (negated) and never plotted.
constexpr double kOCSwitchedOff = 1000;

// floor(x), exact for every double, in steps the compiler can run on several values at once: below 2^52 the value
// is rounded to a whole number by adding and removing 2^52 (with its sign) and stepped down when that went up;
// from 2^52 on (and for infinities and NaN) the value is its own floor.
inline double FloorExact(double x) {
    constexpr double kWhole = 4503599627370496.0; // 2^52
    const double shift = std::copysign(kWhole, x);
    const double r = (x + shift) - shift;
    const double f = r - (r > x ? 1.0 : 0.0);
    return std::fabs(x) < kWhole ? f : x;
}

// The O-C value in cycles of the time t, with rate = 1 / period: cycle count from epoch and period, bent by the
// quadratic term, its fractional part plus the Blazhko term folded once into -0.5 .. 0.5 (0.5 itself stays),
// minus the offset. Without branches, so that a search's trial runs over many entries at once.
inline double OCValueAtRate(double t, double epoch, double rate, double quad, double term, double offset) {
    double e = (t - epoch) * rate;
    e = e + quad * e * e * rate;
    double d = (e - FloorExact(e)) + term;
    d = d - (d > 0.5 ? 1.0 : 0.0);
    return d - offset;
}
inline double OCValue(double t, double epoch, double period, double quad, double term, float offset) {
    return OCValueAtRate(t, epoch, 1 / period, quad, term, offset);
}

// Whether the model carries a Blazhko term: an amplitude and a period that are finite, the period above 0.
bool HasBlazhkoOCTerm(const LightCurveModel& m);
// A sin(2 pi t / PB + phi) of the model's Blazhko terms; 0 without a usable term. Formed as
// A sin(w t) cos(phi) + A cos(w t) sin(phi), the form every trial of a search uses, so that both agree bit for bit.
double BlazhkoOCTerm(const LightCurveModel& m, double t);

// The band count of the plot: m_fOCCycles when it is a usable number, else 1.
float OCCycles(const LightCurveModel& m);

// The epoch a computation uses: with "fix left" the smallest, with "fix right" (which wins) the largest time of
// the list's switched-on entries; otherwise `epoch`.
double EffectiveOCEpoch(const LightCurveModel& m, double epoch);

// The entries inside the window, prepared once for many trials: no sine and no allocation per trial.
struct OCTrialPoints {
    std::vector<double> t;
    std::vector<double> sine;   // A sin(w t); empty without a Blazhko term
    std::vector<double> cosine; // A cos(w t)
    double quad = 0;
    float offset = 0;
    int count() const { return static_cast<int>(t.size()); }
};
// The switched-on entries within [m_dOCJDFrom, m_dOCJDTo] in list order; the Blazhko parts for the period
// `blazhkoPeriod` (the model's when none is given).
OCTrialPoints PrepareOCTrials(const LightCurveModel& m);
OCTrialPoints PrepareOCTrials(const LightCurveModel& m, double blazhkoPeriod);

// The measure: the mean jump of the O-C value from one entry to the next, the first from 0. No entry: NaN.
// A period that is not positive and finite: NaN.
double OCTrialMeasure(const OCTrialPoints& points, double epoch, double period, double blazhkoPhase);

// The x of a time in the O-C box, 100 to 900 over m_dJDmin to m_dJDmax (500 for every time without a span),
// and its inverse for the mouse (none without a span).
int OCTimeToX(const LightCurveModel& m, double t);
std::optional<double> OCXToTime(const LightCurveModel& m, int x);

// Fills m_nOCPlot for the entries and returns the measure (also in m_dOCScatter); applies fix left/right to
// m_dEpoch. Entries not plotted get rows 1 to 5 = -1. A period that is not positive and finite plots nothing.
double ComputeOC(LightCurveModel& m, double epoch, double period);

// The window between two selected times (in either order): entries outside are negated and marked as outside
// the window, the axis spans it.
void SelectOCWindow(LightCurveModel& m);
// The entries a window negated switched on again (those the user deleted stay off); the window and the axis span
// the smallest to the largest time switched on. Nothing is computed.
void SpanWholeOCList(LightCurveModel& m);
// SpanWholeOCList, then the diagram is computed.
void RestoreOCWindow(LightCurveModel& m);

// Trials j = 0 .. 1999 at m_dEpoch + j P / 2000; the first finite measure is the first best, a strictly smaller
// one replaces it. Sets m_dEpoch to the best (kept when no trial gives a finite measure), computes the diagram
// and returns the epoch. The trials are measured on `threads` threads (0: trial_runs::ThreadsFor chooses); the
// result is the same for any number.
double FindBestEpoch(LightCurveModel& m, double period, int threads = 0);

// Trials k = 0 .. 400 of the O-C period search at from + k (to - from) / 400, the epoch fixed. residual[k] gets
// each measure; afterTrial(k) is called after every trial and returns false to end the search. The trials are
// measured on `threads` threads (0: trial_runs::ThreadsFor chooses) in blocks of
// trial_runs::kTrialsPerThreadBetweenCalls per thread, and taken in trial order on the calling thread, which
// also calls afterTrial; the result is the same for any number of threads.
struct OCPeriodSearchResult {
    bool found = false; // some trial gave a finite measure
    double bestPeriod = 0;
    double bestMeasure = 0;
};
constexpr int kOCPeriodTrials = 400;
OCPeriodSearchResult SearchOCPeriods(const OCTrialPoints& points, double epoch, double from, double to,
                                     double blazhkoPhase, double* residual, const std::function<bool(int)>& afterTrial,
                                     int threads = 0);

// Whether a search range can be walked: lower end above 0 and a width above 0, both finite.
bool UsableSearchRange(double from, double to);
// The message of a search range that UsableSearchRange refuses, with its two ends as "%.6f".
inline constexpr char kBadSearchRangeText[] =
    "Der Suchbereich von %.6f bis %.6f ist nicht brauchbar: das untere Ende und die Breite müssen größer als 0 sein.";

// Averages the plot rows (x, the O-C value and every band shown) over groups of g entries among the plotted ones;
// times stay.
void BinOCPlot(LightCurveModel& m, int g);

} // namespace orvane
