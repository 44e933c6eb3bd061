/*
 * The Blazhko period searches: the check of their values, the O-C phase scan and its trials of PB,
 * and the light-curve measure of a curve shifted by a Blazhko term. SearchOCBlazhko prepares the
 * O-C entries for each trial PB and runs ScanOCBlazhkoPhase on them, taking the scans in trial
 * order. BlazhkoShiftedCurve keeps the sine and cosine of each point's angle for one PB, so
 * setBlazhkoPeriod must come before measure (before it, both are zero and nothing is shifted).
 * SearchLightCurveBlazhko gives each run its own copy of the curve, since measure writes the
 * shifted points and the bins.
 */
#include "orvane/analysis/blazhko_search.h"

#include <cmath>
#include <limits>

#include "orvane/analysis/period_search.h"
#include "orvane/analysis/trial_runs.h"
#include "platform/text.h"

namespace orvane {

// The range is judged here only when UsableSearchRange accepts it, so an unusable range gets that
// function's own message and not this one.
std::optional<std::string> BlazhkoValuesRefusal(double from, double to, double amplitude) {
    const auto inside = [](double end) { return end >= kBlazhkoShortestPeriod && end <= kBlazhkoLongestPeriod; };
    if (UsableSearchRange(from, to) && !(inside(from) && inside(to)))
        return platform::format("Der Blazhko-Suchbereich von %g d bis %g d ist nicht brauchbar: beide Enden müssen "
                                "zwischen %g d und %g d liegen.",
                                from, to, kBlazhkoShortestPeriod, kBlazhkoLongestPeriod);
    // Written as a negated test so that a NaN amplitude is refused as well, since every comparison
    // with NaN is false.
    if (!(std::fabs(amplitude) <= kBlazhkoLargestAmplitude))
        return platform::format("Die Blazhko-Amplitude %g ist nicht brauchbar: sie darf höchstens %g betragen "
                                "(Perioden im O-C-Diagramm, Tage in der Lichtkurve).",
                                amplitude, kBlazhkoLargestAmplitude);
    return std::nullopt;
}

BlazhkoPhaseScan ScanOCBlazhkoPhase(const OCTrialPoints& points, double epoch, double period) {
    BlazhkoPhaseScan scan;
    // phi grows before its trial, so phi = 0 is never measured. A measure of 100 or more, or NaN,
    // leaves found false, and an equal later measure does not replace the earlier phase.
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
    // The mode is set before the trials are prepared. ComputeOC runs even when no phase was found,
    // so the diagram is recomputed with the phase kept from before.
    m.m_nBlazhkoMode = 1;
    const double epoch = EffectiveOCEpoch(m, m.m_dEpoch);
    const BlazhkoPhaseScan scan = ScanOCBlazhkoPhase(PrepareOCTrials(m), epoch, m.m_dPeriod);
    if (scan.found) m.m_dBlazhkoPhase = scan.phase;
    ComputeOC(m, m.m_dEpoch, m.m_dPeriod);
    return scan.best;
}

BlazhkoSearchResult SearchOCBlazhko(const LightCurveModel& m, double epoch, double period, double from, double to,
                                    double* residual, const std::function<bool(int)>& afterTrial, int threads) {
    BlazhkoSearchResult result;
    if (!UsableSearchRange(from, to)) return result;
    // About 6.28 / 0.005 = 1256 trials, plus one; it only sizes the work that ThreadsFor weighs.
    constexpr double kPhases = 1257; // of a phase scan
    const double entries = PrepareOCTrials(m, from).count();
    threads = trial_runs::ThreadsFor(entries * kOCBlazhkoTrials * kPhases, threads);
    // With from = 10 and to = 50, k = 1 gives 10.1 and k = 399 gives 49.9, so `to` itself is not
    // tried.
    const auto trialPeriod = [&](int k) { return from + k * (to - from) / kOCBlazhkoTrials; };
    trial_runs::MeasureInBlocks<BlazhkoPhaseScan>(
        kOCBlazhkoTrials, threads, afterTrial ? trial_runs::kTrialsPerThreadBetweenCalls : 0,
        [&](int k) { return ScanOCBlazhkoPhase(PrepareOCTrials(m, trialPeriod(k)), epoch, period); },
        [&](int k, const BlazhkoPhaseScan& scan) {
            // A strict comparison means the first of equal best measures wins, which holds because
            // the scans are taken in trial order.
            residual[k] = scan.best;
            if (scan.found && (!result.found || scan.best < result.bestMeasure)) {
                result.found = true;
                result.bestMeasure = scan.best;
                result.bestPeriod = trialPeriod(k);
            }
            return !afterTrial || afterTrial(k);
        });
    return result;
}

} // namespace orvane

namespace orvane {

namespace {
constexpr double kCurveTwoPi = 6.28318;
} // namespace

// A NaN jd fails both tests. The buffers are sized once here, so measure allocates nothing for its
// points.
BlazhkoShiftedCurve::BlazhkoShiftedCurve(const double* jd, const float* mag, int count, double jdLow, double jdHigh) {
    for (int i = 0; i < count; ++i) {
        if (!(jd[i] > jdLow && jd[i] < jdHigh) || !(jd[i] > 0) || !IsUsableMagnitude(mag[i])) continue;
        jd_.push_back(jd[i]);
        mag_.push_back(mag[i]);
    }
    sine_.resize(jd_.size());
    cosine_.resize(jd_.size());
    shifted_.resize(jd_.size());
    shiftedMag_.resize(jd_.size());
}

void BlazhkoShiftedCurve::setBlazhkoPeriod(double blazhkoPeriod) {
    for (std::size_t i = 0; i < jd_.size(); ++i) {
        // For example, jd = 2450000 and PB = 100 give 24500 x 6.28318 radians.
        const double angle = jd_[i] / blazhkoPeriod * kCurveTwoPi;
        sine_[i] = std::sin(angle);
        cosine_[i] = std::cos(angle);
    }
}

float BlazhkoShiftedCurve::measure(double epoch, double period, double timePhase, double magPhase, float timeAmp,
                                   float magAmp) {
    // Uses sin(a)cos(b) + cos(a)sin(b) = sin(a + b), so a new phase costs two sines in all and
    // none per point.
    const double ct = std::cos(timePhase * kCurveTwoPi), st = std::sin(timePhase * kCurveTwoPi);
    const double cm = std::cos(magPhase * kCurveTwoPi), sm = std::sin(magPhase * kCurveTwoPi);
    for (std::size_t i = 0; i < jd_.size(); ++i) {
        const float dt = static_cast<float>(timeAmp * (sine_[i] * ct + cosine_[i] * st));
        const float dm = static_cast<float>(magAmp * (sine_[i] * cm + cosine_[i] * sm));
        shifted_[i] = jd_[i] + dt;
        shiftedMag_[i] = mag_[i] + dm;
    }
    const double inf = std::numeric_limits<double>::infinity();
    // The limits are infinite, so every point is folded.
    bins_.select(shifted_.data(), shiftedMag_.data(), 0, count(), -inf, inf, epoch);
    return bins_(period);
}

float BlazhkoBinScatter(const double* jd, const float* mag, int count, double epoch, double period,
                        double blazhkoPeriod, double timePhase, double magPhase, double timeAmp, double magAmp,
                        double jdLow, double jdHigh) {
    BlazhkoShiftedCurve curve(jd, mag, count, jdLow, jdHigh);
    curve.setBlazhkoPeriod(blazhkoPeriod);
    return curve.measure(epoch, period, timePhase, magPhase, static_cast<float>(timeAmp), static_cast<float>(magAmp));
}

LightCurveBlazhkoResult SearchLightCurveBlazhko(const BlazhkoShiftedCurve& curve, double epoch, double period,
                                                double from, double to, float timeAmp, float magAmp,
                                                bool scanMagnitudePhase, double* residual, int threads) {
    constexpr int kTrials = 400;
    constexpr int kPhases = 11; // f = 0, 0.1, ... 0.9999999
    std::vector<float> measures(kTrials + 1);
    threads = trial_runs::ThreadsFor(static_cast<double>(curve.count()) * (kTrials + 1) * kPhases, threads);
    trial_runs::ForEachRun(0, kTrials + 1, threads, 1, [&](int, int first, int end) {
        // measure writes shifted_ and bins_, so sharing the const curve between runs would mix
        // their points.
        BlazhkoShiftedCurve own = curve; // the shifted points of a measure are the run's own
        for (int k = first; k < end; ++k) {
            // The last trial takes `to` exactly and does not rely on the rounding of from + 400
            // (to - from) / 400.
            own.setBlazhkoPeriod(k == kTrials ? to : from + k * (to - from) / kTrials);
            // A NaN measure is never smaller, so a trial with no finite measure keeps 10000.
            float m = 10000;
            for (double f = 0; f < 1; f += 0.1) {
                const float v = scanMagnitudePhase ? own.measure(epoch, period, 0, f, timeAmp, magAmp)
                                                   : own.measure(epoch, period, f, 0, timeAmp, magAmp);
                if (v < m) m = v;
            }
            measures[static_cast<std::size_t>(k)] = m;
        }
    });
    LightCurveBlazhkoResult result;
    for (int k = 0; k <= kTrials; ++k) {
        const float m = measures[static_cast<std::size_t>(k)];
        residual[k] = m;
        // Trial 0 is always taken, so the result holds a trial even when its measure is NaN; after
        // that, the first smallest wins.
        if (k == 0 || m < result.bestMeasure) {
            result.bestMeasure = m;
            result.bestPeriod = static_cast<float>(k == kTrials ? to : from + k * (to - from) / kTrials);
        }
    }
    return result;
}

} // namespace orvane
