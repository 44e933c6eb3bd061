#include "orvane/analysis/blazhko_search.h"

#include <cmath>

namespace orvane {

BlazhkoPhaseScan ScanOCBlazhkoPhase(const OCTrialPoints& points, double epoch, double period) {
    BlazhkoPhaseScan scan;
    for (double phi = 0; phi < 6.28;) {
        phi += 0.005;
        const double r = OCTrialMeasure(points, epoch, period, phi);
        if (r < scan.best) { // NaN never is
            scan.found = true;
            scan.best = r;
            scan.phase = phi;
        }
    }
    return scan;
}

double ScanBlazhkoPhase(LightCurveModel& m) {
    m.m_nBlazhkoMode = 1;
    const double epoch = EffectiveOCEpoch(m, m.m_dEpoch);
    const BlazhkoPhaseScan scan = ScanOCBlazhkoPhase(PrepareOCTrials(m), epoch, m.m_dPeriod);
    if (scan.found) m.m_dBlazhkoPhase = scan.phase;
    ComputeOC(m, m.m_dEpoch, m.m_dPeriod);
    return scan.best;
}

BlazhkoSearchResult SearchOCBlazhko(const LightCurveModel& m, double epoch, double period, double from, double to,
                                    double* residual, const std::function<bool(int)>& afterTrial) {
    BlazhkoSearchResult result;
    if (!UsableSearchRange(from, to)) return result;
    for (int k = 0; k < kOCBlazhkoTrials; ++k) {
        const double pb = from + k * (to - from) / kOCBlazhkoTrials;
        const BlazhkoPhaseScan scan = ScanOCBlazhkoPhase(PrepareOCTrials(m, pb), epoch, period);
        residual[k] = scan.best;
        if (scan.found && (!result.found || scan.best < result.bestMeasure)) {
            result.found = true;
            result.bestMeasure = scan.best;
            result.bestPeriod = pb;
        }
        if (afterTrial && !afterTrial(k)) break;
    }
    return result;
}

} // namespace orvane
