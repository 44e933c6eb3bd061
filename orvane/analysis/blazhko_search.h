#pragma once

// The searches for a Blazhko period PB in the O-C diagram: the scan of the Blazhko phase for one PB and the
// trials of PB over a range. Plain functions over the prepared O-C entries; the window pumps and draws.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "orvane/analysis/oc_diagram.h"
#include "orvane/analysis/period_search.h"

namespace orvane {

// The values every Blazhko search takes: both ends of the range of PB within kBlazhkoShortestPeriod to
// kBlazhkoLongestPeriod days, and an amplitude (cycles in the O-C model, days in the light-curve searches) of at
// most kBlazhkoLargestAmplitude in size. Beyond them the best PB cannot be kept in single precision, the
// measures overflow and the results have no meaning. Gives the refusal's text, none for values that can be
// searched; ranges that UsableSearchRange refuses are left to its own message.
constexpr double kBlazhkoShortestPeriod = 0.001;
constexpr double kBlazhkoLongestPeriod = 100000;
constexpr double kBlazhkoLargestAmplitude = 1000;
std::optional<std::string> BlazhkoValuesRefusal(double from, double to, double amplitude);

struct BlazhkoPhaseScan {
    bool found = false; // some trial gave a finite measure below 100
    double phase = 0;   // the best phase
    double best = 100;  // its measure
};
// Trials phi = 0.005, 0.010, ... (accumulated) while phi < 6.28; the first smaller measure below 100 wins.
BlazhkoPhaseScan ScanOCBlazhkoPhase(const OCTrialPoints& points, double epoch, double period);

// Scans the phase for the model's PB and takes it: m_nBlazhkoMode = 1, phi = the best phase (kept when no
// trial gives a finite measure), the diagram computed; returns the smallest measure (100 when none).
double ScanBlazhkoPhase(LightCurveModel& m);

// Trials k = 0 .. 399 of PB at from + k (to - from) / 400, each with its best phase. residual[k] gets the
// measure; afterTrial(k) returns false to end the search. The trials are measured on `threads` threads (0:
// trial_runs::ThreadsFor chooses) in blocks of trial_runs::kTrialsPerThreadBetweenCalls per thread, and taken in trial
// order on the calling thread, which also calls afterTrial; the result is the same for any number of threads.
struct BlazhkoSearchResult {
    bool found = false;
    double bestPeriod = 0;
    double bestMeasure = 0;
};
constexpr int kOCBlazhkoTrials = 400;
BlazhkoSearchResult SearchOCBlazhko(const LightCurveModel& m, double epoch, double period, double from, double to,
                                    double* residual, const std::function<bool(int)>& afterTrial, int threads = 0);

} // namespace orvane

namespace orvane {

// The light-curve points of a time window (strictly inside, switched on, with a usable magnitude), with the
// sine and cosine of their Blazhko angle jd / PB x 6.28318 for one PB, so that every phase of a search costs no
// sine per point.
class BlazhkoShiftedCurve {
public:
    BlazhkoShiftedCurve(const double* jd, const float* mag, int count, double jdLow, double jdHigh);
    int count() const { return static_cast<int>(jd_.size()); }
    void setBlazhkoPeriod(double blazhkoPeriod);
    // The phase-bin scatter of the curve shifted by timeAmp sin(angle + 6.28318 timePhase) days and
    // magAmp sin(angle + 6.28318 magPhase) magnitudes, folded on epoch and period; points whose shifted time is
    // not finite are left out.
    float measure(double epoch, double period, double timePhase, double magPhase, float timeAmp, float magAmp);

private:
    std::vector<double> jd_;
    std::vector<float> mag_;
    std::vector<double> sine_, cosine_;
    std::vector<double> shifted_;
    std::vector<float> shiftedMag_;
    period_search::PhaseBinMeasure bins_; // the shifted points of the last measure
};

float BlazhkoBinScatter(const double* jd, const float* mag, int count, double epoch, double period,
                        double blazhkoPeriod, double timePhase, double magPhase, double timeAmp, double magAmp,
                        double jdLow, double jdHigh);

// Trials k = 0 .. 400 of PB at from + k (to - from) / 400; for each the smallest measure over the phases
// f = 0, 0.1, ... (accumulated while f < 1) of the time term (or, with scanMagnitudePhase, of the magnitude
// term). residual[k] gets it; the first smallest wins; the best PB is kept in single precision. The trials are
// shared out over `threads` threads (0: trial_runs::ThreadsFor chooses), each measuring on its own copy of the
// curve; the result is the same for any number.
struct LightCurveBlazhkoResult {
    double bestPeriod = 0;
    float bestMeasure = 0;
};
LightCurveBlazhkoResult SearchLightCurveBlazhko(const BlazhkoShiftedCurve& curve, double epoch, double period,
                                                double from, double to, float timeAmp, float magAmp,
                                                bool scanMagnitudePhase, double* residual, int threads = 0);

} // namespace orvane
