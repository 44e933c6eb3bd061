/*
 * Turns the model's list of extremum times into the O-C diagram. Each switched-on entry inside the
 * window gets an O-C value in cycles, which ComputeOC turns into plot pixels and a scatter
 * measure. PrepareOCTrials gathers the window's entries and their Blazhko parts once; ComputeOC
 * and both searches feed these to OCTrialMeasure, and the searches try many epochs or periods on
 * several threads. A window switches entries off by negating their times and marking them, so
 * SpanWholeOCList turns back only those. Fix left or right replaces the epoch by an entry time
 * before each computation.
 */
#include "orvane/analysis/oc_diagram.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "orvane/analysis/trial_runs.h"

namespace orvane {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool UsablePeriod(double period) { return period > 0 && std::isfinite(period); }

// The comparison already rejects NaN; isfinite also drops +infinity, which passes it.
bool SwitchedOn(double t) { return t >= kOCSwitchedOff && std::isfinite(t); }

int EntryCount(const LightCurveModel& m) { return ClampedCount(m.m_nOCCount, kMaxOCEntries); }

// A plot coordinate as a whole pixel, truncated toward zero; far values are held far outside every window, and
// a value that is not a number has none.
std::optional<int> PlotPixel(double value) {
    // Clamping before the cast keeps the double-to-int conversion in range, since an out-of-range
    // conversion is undefined behaviour.
    constexpr double kFar = 1e6;
    if (std::isnan(value)) return std::nullopt;
    return static_cast<int>(std::clamp(value, -kFar, kFar));
}

// -1000000 for NaN lies as far out as any clamped value, so callers always get an int.
int Pixel(double value) { return PlotPixel(value).value_or(-1000000); }

} // namespace

bool HasBlazhkoOCTerm(const LightCurveModel& m) {
    return UsablePeriod(m.m_dBlazhkoPeriod) && std::isfinite(m.m_dBlazhkoAmp) && std::isfinite(m.m_dBlazhkoPhase);
}

double BlazhkoOCTerm(const LightCurveModel& m, double t) {
    if (!HasBlazhkoOCTerm(m)) return 0;
    const double angle = kBlazhkoTwoPi * t / m.m_dBlazhkoPeriod;
    // The amplitude is multiplied in before the phase factors, in the same order as the trial
    // parts, so rounding agrees with the searches.
    const double s = m.m_dBlazhkoAmp * std::sin(angle);
    const double c = m.m_dBlazhkoAmp * std::cos(angle);
    return s * std::cos(m.m_dBlazhkoPhase) + c * std::sin(m.m_dBlazhkoPhase);
}

float OCCycles(const LightCurveModel& m) {
    const float c = m.m_fOCCycles;
    // NaN, values below 0.001 and values above 1000 fall back to one band, which keeps 600 /
    // cycles bounded in ComputeOC.
    return std::isfinite(c) && c >= 0.001f && c <= 1000 ? c : 1.0f;
}

double EffectiveOCEpoch(const LightCurveModel& m, double epoch) {
    if (m.m_bOCFixLeft != 1 && m.m_bOCFixRight != 1) return epoch;
    double smallest = std::numeric_limits<double>::infinity(), largest = -smallest;
    for (int i = 0; i < EntryCount(m); ++i) {
        const double t = m.m_dOCJD[i];
        if (!SwitchedOn(t)) continue;
        smallest = std::min(smallest, t);
        largest = std::max(largest, t);
    }
    if (!std::isfinite(smallest)) return epoch; // no entry: the epoch stays
    if (m.m_bOCFixRight == 1) return largest;
    return smallest;
}

OCTrialPoints PrepareOCTrials(const LightCurveModel& m) { return PrepareOCTrials(m, m.m_dBlazhkoPeriod); }

OCTrialPoints PrepareOCTrials(const LightCurveModel& m, double blazhkoPeriod) {
    OCTrialPoints points;
    points.quad = m.m_dQuadTerm;
    points.offset = m.m_fOCOffset;
    // Only the period and amplitude are needed to build the parts; the phase is applied per trial.
    const bool blazhko = UsablePeriod(blazhkoPeriod) && std::isfinite(m.m_dBlazhkoAmp);
    points.t.reserve(EntryCount(m));
    if (blazhko) {
        points.sine.reserve(EntryCount(m));
        points.cosine.reserve(EntryCount(m));
    }
    for (int i = 0; i < EntryCount(m); ++i) {
        const double t = m.m_dOCJD[i];
        // Written as a negation, so a NaN window bound drops the entry instead of letting it pass.
        if (!SwitchedOn(t) || !(t >= m.m_dOCJDFrom && t <= m.m_dOCJDTo)) continue;
        points.t.push_back(t);
        if (!blazhko) continue;
        const double angle = kBlazhkoTwoPi * t / blazhkoPeriod;
        points.sine.push_back(m.m_dBlazhkoAmp * std::sin(angle));
        points.cosine.push_back(m.m_dBlazhkoAmp * std::cos(angle));
    }
    return points;
}

namespace {
bool HasSpan(const LightCurveModel& m) {
    const double span = m.m_dJDmax - m.m_dJDmin;
    return span > 0 && std::isfinite(span);
}
} // namespace

int OCTimeToX(const LightCurveModel& m, double t) {
    // Example: a span of 2000 to 2100 and t = 2050 give 50 * 800 / 100 = 400, plus 100, so x =
    // 500.
    return HasSpan(m) ? Pixel((t - m.m_dJDmin) * 800 / (m.m_dJDmax - m.m_dJDmin)) + 100 : 500;
}

std::optional<double> OCXToTime(const LightCurveModel& m, int x) {
    if (!HasSpan(m)) return std::nullopt;
    return m.m_dJDmin + (x - 100) * (m.m_dJDmax - m.m_dJDmin) / 800;
}

double ComputeOC(LightCurveModel& m, double epoch, double period) {
    m.m_dOCScatter = 0;
    m.m_nOCUsed = 0;
    // The fixed epoch is written back to m_dEpoch, so later calls that pass m_dEpoch use it.
    if (m.m_bOCFixLeft == 1 || m.m_bOCFixRight == 1) epoch = m.m_dEpoch = EffectiveOCEpoch(m, epoch);
    const int n = EntryCount(m);
    const bool usable = UsablePeriod(period);
    const float cycles = OCCycles(m);
    // h is pixels per cycle; with one band, d from -0.5 to 0.5 maps through 400 - h d to 700 down
    // to 100.
    const int h = Pixel(600 / cycles);
    // The plotted entries are the trial points, in the same order: their Blazhko parts serve the plot too.
    const OCTrialPoints points = usable ? PrepareOCTrials(m) : OCTrialPoints{};
    // The phase must be finite too, and the parts must exist; an unusable period leaves them empty
    // and term 0.
    const bool blazhko = HasBlazhkoOCTerm(m) && !points.sine.empty();
    const double cp = blazhko ? std::cos(m.m_dBlazhkoPhase) : 0, sp = blazhko ? std::sin(m.m_dBlazhkoPhase) : 0;
    const double rate = 1 / period; // as OCValue takes it
    for (int i = 0; i < n; ++i) {
        const double t = m.m_dOCJD[i];
        // This is the same test PrepareOCTrials applies, in the same list order, so the k-th
        // plotted entry matches points.t[k] and its Blazhko parts.
        const bool plotted = usable && SwitchedOn(t) && t >= m.m_dOCJDFrom && t <= m.m_dOCJDTo;
        // Every height row is reset for every entry, so bands dropped by a lower cycle count keep
        // no stale pixels; row 0 is left as it was.
        for (int row = 1; row <= 5; ++row) m.m_nOCPlot[row][i] = -1;
        if (!plotted) continue;
        const int k = m.m_nOCUsed++;
        const double term = blazhko ? points.sine[k] * cp + points.cosine[k] * sp : 0.0;
        const double d = OCValueAtRate(t, epoch, rate, m.m_dQuadTerm, term, m.m_fOCOffset);
        m.m_nOCPlot[0][i] = OCTimeToX(m, t);
        // Heights far outside the box are held there; a value that is not a number is not drawn.
        auto height = [&](double value) {
            const std::optional<int> offset = PlotPixel(h * value);
            return offset ? 400 - *offset : -1;
        };
        m.m_nOCPlot[1][i] = height(d);
        // The bands repeat each point one or two cycles away and fill only when the cycle count
        // reaches 2 or 3; otherwise their rows keep -1.
        if (cycles >= 2) {
            m.m_nOCPlot[2][i] = height(d + 1);
            m.m_nOCPlot[3][i] = height(d - 1);
        }
        if (cycles >= 3) {
            m.m_nOCPlot[4][i] = height(d + 2);
            m.m_nOCPlot[5][i] = height(d - 2);
        }
    }
    // All height rows are already -1 here, since no entry was plotted.
    if (!usable) {
        m.m_dOCScatter = kNaN;
        return kNaN;
    }
    m.m_dOCScatter = OCTrialMeasure(points, epoch, period, m.m_dBlazhkoPhase);
    m.m_dFourierPeriod = m.m_dPeriodCopy = period;
    return m.m_dOCScatter;
}

void SelectOCWindow(LightCurveModel& m) {
    const double from = std::min(m.m_dSelJDFrom, m.m_dSelJDTo);
    const double to = std::max(m.m_dSelJDFrom, m.m_dSelJDTo);
    for (int i = 0; i < EntryCount(m); ++i) {
        double& t = m.m_dOCJD[i];
        // Only positive times are negated, so entries already off keep their sign, and the mark
        // records which ones this window switched off.
        if (t > 0 && (t < from || t > to)) {
            t = -t;
            m.m_bOCOutsideWindow[i] = 1;
        }
    }
    m.m_dJDmin = m.m_dOCJDFrom = from;
    m.m_dJDmax = m.m_dOCJDTo = to;
    ComputeOC(m, m.m_dEpoch, m.m_dPeriod);
}

void SpanWholeOCList(LightCurveModel& m) {
    double smallest = std::numeric_limits<double>::infinity(), largest = -smallest;
    for (int i = 0; i < EntryCount(m); ++i) {
        double& t = m.m_dOCJD[i];
        // Only marked entries that are still negative turn back on; every mark is cleared.
        if (m.m_bOCOutsideWindow[i] && t < 0) t = -t;
        m.m_bOCOutsideWindow[i] = 0;
        if (!SwitchedOn(t)) continue;
        smallest = std::min(smallest, t);
        largest = std::max(largest, t);
    }
    // With no switched-on entry the previous window and axis stay.
    if (std::isfinite(smallest)) {
        m.m_dJDmin = m.m_dOCJDFrom = smallest;
        m.m_dJDmax = m.m_dOCJDTo = largest;
    }
}

void RestoreOCWindow(LightCurveModel& m) {
    SpanWholeOCList(m);
    ComputeOC(m, m.m_dEpoch, m.m_dPeriod);
}

double FindBestEpoch(LightCurveModel& m, double period, int threads) {
    const OCTrialPoints points = PrepareOCTrials(m);
    const double start = m.m_dEpoch;
    bool found = false;
    double best = 0, bestEpoch = start;
    if (UsablePeriod(period)) {
        constexpr int kTrials = 2000;
        // The trials step through one full period from the current epoch; j = 1000 gives start + P
        // / 2.
        const auto trialEpoch = [&](int j) { return start + j * period / kTrials; };
        threads = trial_runs::ThreadsFor(static_cast<double>(points.count()) * kTrials, threads);
        trial_runs::MeasureInBlocks<double>(
            kTrials, threads, 0,
            [&](int j) {
                // With fix left or right, EffectiveOCEpoch returns the same entry time for every
                // trial whenever a switched-on entry exists.
                return OCTrialMeasure(points, EffectiveOCEpoch(m, trialEpoch(j)), period, m.m_dBlazhkoPhase);
            },
            [&](int j, double v) {
                // !(v < best) keeps the earlier trial on a tie; returning true lets every trial be
                // taken.
                if (!std::isfinite(v) || (found && !(v < best))) return true;
                found = true;
                best = v;
                bestEpoch = trialEpoch(j);
                return true;
            });
    }
    m.m_dEpoch = bestEpoch;
    // The diagram uses m_dPeriod rather than the searched period, and fix left or right may
    // replace m_dEpoch again.
    ComputeOC(m, m.m_dEpoch, m.m_dPeriod);
    return m.m_dEpoch;
}

bool UsableSearchRange(double from, double to) {
    const double width = to - from;
    // The width is tested as a difference, so an infinite upper end or an overflowing span is
    // refused too.
    return from > 0 && std::isfinite(from) && width > 0 && std::isfinite(width);
}

OCPeriodSearchResult SearchOCPeriods(const OCTrialPoints& points, double epoch, double from, double to,
                                     double blazhkoPhase, double* residual, const std::function<bool(int)>& afterTrial,
                                     int threads) {
    OCPeriodSearchResult result;
    if (!UsableSearchRange(from, to)) return result;
    const auto trialPeriod = [&](int k) {
        // The last trial uses `to` itself, since from + 400 * width / 400 can miss it by rounding.
        return k == kOCPeriodTrials ? to : from + k * (to - from) / kOCPeriodTrials;
    };
    threads = trial_runs::ThreadsFor(static_cast<double>(points.count()) * (kOCPeriodTrials + 1), threads);
    // Trials go out in blocks only when afterTrial exists, so it gets called at regular steps.
    trial_runs::MeasureInBlocks<double>(
        kOCPeriodTrials + 1, threads, afterTrial ? trial_runs::kTrialsPerThreadBetweenCalls : 0,
        [&](int k) { return OCTrialMeasure(points, epoch, trialPeriod(k), blazhkoPhase); },
        [&](int k, double r) {
            // Every measure, NaN included, is stored, so residual must hold kOCPeriodTrials + 1
            // values.
            residual[k] = r;
            if (std::isfinite(r) && (!result.found || r < result.bestMeasure)) {
                result.found = true;
                result.bestMeasure = r;
                result.bestPeriod = trialPeriod(k);
            }
            // A false from afterTrial ends the walk, and result keeps the best trial so far.
            return !afterTrial || afterTrial(k);
        });
    return result;
}

void BinOCPlot(LightCurveModel& m, int g) {
    if (g < 1) return;
    // Every row: x, the O-C value and the bands of +-1 and +-2 cycles, so that each band shown draws the binned
    // point. A band not shown holds -1 in every plotted entry and keeps it.
    constexpr int kRows = 6;
    const int n = EntryCount(m);
    // Groups are fixed index ranges of the whole list; within each, only entries with row 1 not -1
    // are averaged.
    for (int first = 0; first < n; first += g) {
        const int end = std::min(n, first + g);
        // long long sums leave room for up to g clamped pixel values near 1e6.
        long long sum[kRows] = {};
        int plotted = 0;
        for (int i = first; i < end; ++i) {
            if (m.m_nOCPlot[1][i] == -1) continue;
            for (int row = 0; row < kRows; ++row) sum[row] += m.m_nOCPlot[row][i];
            ++plotted;
        }
        if (plotted == 0) continue;
        for (int i = first; i < end; ++i) {
            if (m.m_nOCPlot[1][i] == -1) continue;
            // Integer division truncates: heights 100 and 301 average to 200. A row holding -1 in
            // every plotted entry averages to -1, so hidden bands stay hidden.
            for (int row = 0; row < kRows; ++row) m.m_nOCPlot[row][i] = static_cast<int>(sum[row] / plotted);
        }
    }
}

} // namespace orvane
