#pragma once

// The searches for a Blazhko period PB in the O-C diagram: the scan of the Blazhko phase for one PB and the
// trials of PB over a range. Plain functions over the prepared O-C entries; the window pumps and draws.

#include <functional>

#include "orvane/analysis/oc_diagram.h"

namespace orvane {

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
// measure; afterTrial(k) returns false to end the search.
struct BlazhkoSearchResult {
    bool found = false;
    double bestPeriod = 0;
    double bestMeasure = 0;
};
constexpr int kOCBlazhkoTrials = 400;
BlazhkoSearchResult SearchOCBlazhko(const LightCurveModel& m, double epoch, double period, double from, double to,
                                    double* residual, const std::function<bool(int)>& afterTrial);

} // namespace orvane
