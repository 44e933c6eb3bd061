/*
 * Finds the times of maxima and minima of light from plain arrays of times and magnitudes, without
 * touching model state. Better sets the direction: a maximum is a smaller magnitude and a minimum
 * a larger one, and each search keeps the first strictly better candidate. Within rejects
 * non-positive times, so switched-off points with negated JDs take no part. WalkExtrema takes the
 * indices screened by WalkCandidates through IsFinderCandidate and refines each one with
 * ParabolaVertex. ExtremumTimeError estimates the uncertainty of a fitted time.
 */
#include "orvane/analysis/extrema.h"

#include <algorithm>
#include <cmath>

#include "orvane/model/light_curve_model.h"

namespace orvane {

namespace extrema {

namespace {

// Start values of the searches: a maximum must be brighter than 30 mag, a minimum fainter than -10 mag.
constexpr double kMaximumStart = 30;
constexpr double kMinimumStart = -10;
constexpr int kGridSamples = 1000;
constexpr int kFinderReach = 5; // neighbours on each side that a finder's point must beat

// The comparison is strict, so an equal value never replaces the best and the earliest of equal
// extremes is kept.
bool Better(double candidate, double best, Kind kind) {
    return kind == Kind::Maximum ? candidate < best : candidate > best;
}

// The t > 0 test drops switched-off points, whose times are negated.
bool Within(double t, double low, double high) { return t > 0 && t >= low && t <= high; }

} // namespace

// The point and running-mean searches pass over points without a magnitude (33.333 of a failed calculation, 99.9
// in V for a point taken in another band): such a point is neither timed nor averaged.
std::optional<Found> ExtremePoint(const double* jd, const float* mag, int n, double jdLow, double jdHigh, Kind kind) {
    double best = kind == Kind::Maximum ? kMaximumStart : kMinimumStart;
    std::optional<Found> found;
    // The first two and the last two indices are never examined.
    for (int i = 2; i <= n - 3; ++i) {
        if (!Within(jd[i], jdLow, jdHigh) || !IsUsableMagnitude(mag[i]) || !Better(mag[i], best, kind)) continue;
        best = mag[i];
        found = Found{jd[i], mag[i]};
    }
    return found;
}

std::optional<Found> RunningMeanExtreme(const double* jd, const float* mag, int n, int k, double jdLow, double jdHigh,
                                        Kind kind) {
    if (k < 0) return std::nullopt;
    double best = kind == Kind::Maximum ? kMaximumStart : kMinimumStart;
    std::optional<Found> found;
    // Each centre keeps k points on both sides inside the arrays. For n 10 and k 2, the centres
    // run 2 .. 7.
    for (int i = k; i <= n - k - 1; ++i) {
        if (!Within(jd[i], jdLow, jdHigh) || !IsUsableMagnitude(mag[i])) continue;
        double sum = 0;
        int count = 0;
        for (int j = i - k; j <= i + k; ++j) {
            if (!Within(jd[j], jdLow, jdHigh) || !IsUsableMagnitude(mag[j])) continue;
            sum += mag[j];
            ++count;
        }
        if (count == 0) continue;
        const double mean = sum / count;
        if (!Better(mean, best, kind)) continue;
        best = mean;
        found = Found{jd[i], mean};
    }
    return found;
}

std::optional<Found> GridExtreme(const std::function<double(double)>& value, double jdLow, double jdHigh, Kind kind) {
    const double span = jdHigh - jdLow;
    // Written as !(span > 0) so that a NaN span returns none, as does a jdHigh that is not above
    // jdLow.
    if (!std::isfinite(jdLow) || !std::isfinite(span) || !(span > 0)) return std::nullopt;
    // A span of 2 days gives a step of 0.002 days. j stops at 999, so jdHigh itself is never
    // sampled.
    const double step = span / kGridSamples;
    std::optional<Found> found;
    bool varies = false;
    double first = 0;
    for (int j = 0; j < kGridSamples; ++j) {
        // Each time from the start: added steps would stop moving once a step is below the JD's resolution.
        const double t = jdLow + j * step;
        const double v = value(t);
        // Non-finite samples are skipped and affect neither varies nor the extreme.
        if (!std::isfinite(v)) continue;
        if (!found) {
            first = v;
            found = Found{t, v};
            continue;
        }
        if (v != first) varies = true;
        if (Better(v, found->mag, kind)) found = Found{t, v};
    }
    // A result needs at least two finite samples that differ.
    if (!varies) return std::nullopt;
    return found;
}

Placement PlaceAmongPoints(std::vector<double> times, double t) {
    Placement placement;
    if (times.empty()) return placement;
    // Sorting the copy lets the caller pass the times in any order.
    std::sort(times.begin(), times.end());
    placement.before = times.front();
    placement.after = times.back();
    // This test is also false for a NaN t, which then counts as outside.
    if (!(t >= times.front() && t <= times.back())) return placement;
    const auto next = std::lower_bound(times.begin(), times.end(), t);
    placement.where = Placement::Where::AmongPoints;
    // An exact hit returns before next - 1 is read. This covers t equal to the first time, the
    // only case where next is the first element, and a single time, whose mean spacing below would
    // divide by zero.
    if (*next == t) return placement;
    const double gap = *next - *(next - 1);
    const double meanSpacing = (times.back() - times.front()) / static_cast<double>(times.size() - 1);
    // For example, 100 times at 0 .. 99 plus one at 2000 give a mean spacing of 20 and a threshold
    // of 400. A t of 500 lies in the gap of 1901 and gets before 99, after 2000.
    if (gap > kGapSpacings * meanSpacing) placement = {Placement::Where::InGap, *(next - 1), *next};
    return placement;
}

bool IsFinderCandidate(const double* jd, const float* mag, int n, int i, Kind kind, float magFrom, float magTo) {
    if (i < kFinderReach || i > n - kFinderReach - 1) return false;
    // Only the point and its two direct neighbours need times above 100; they are the three that
    // ParabolaVertex later uses.
    if (!(jd[i - 1] > 100 && jd[i] > 100 && jd[i + 1] > 100)) return false;
    const float m = mag[i];
    if (!(magFrom < m && m < magTo)) return false;
    for (int j = i - kFinderReach; j <= i + kFinderReach; ++j) {
        if (j == i) continue;
        // The comparison is strict on both sides, so a tie with any of the ten neighbours rejects
        // the point.
        const bool beyond = kind == Kind::Minimum ? m > mag[j] : m < mag[j];
        if (!beyond) return false;
    }
    return true;
}

Found ParabolaVertex(const double t[3], const double m[3]) {
    const Found middle{t[1], m[1]};
    // Times relative to the middle point keep the precision of a JD.
    const double a = t[0] - t[1], c = t[2] - t[1];
    // The times must rise through the three points. With a below 0 and c above 0, the three times
    // are distinct.
    if (!(a < 0 && c > 0) || !std::isfinite(a) || !std::isfinite(c)) return middle;
    const double da = m[0] - m[1], dc = m[2] - m[1];
    // m(x) = m1 + p x + q x^2 through (a, m0), (0, m1), (c, m2).
    const double q = (da / a - dc / c) / (a - c);
    const double p = da / a - q * a;
    // A q of zero means the three points lie on a line, so there is no vertex.
    if (!(q != 0) || !std::isfinite(q) || !std::isfinite(p)) return middle;
    const double x = -p / (2 * q);
    return Found{t[1] + x, m[1] + p * x + q * x * x};
}

std::vector<int> WalkCandidates(const double* jd, const float* mag, int n, Kind kind, float magFrom, float magTo,
                                int capacity) {
    std::vector<int> candidates;
    // The scan stops once capacity indices are collected, so later candidates are not reported.
    for (int i = kFinderReach; i <= n - kFinderReach - 1 && static_cast<int>(candidates.size()) < capacity; ++i)
        if (IsFinderCandidate(jd, mag, n, i, kind, magFrom, magTo)) candidates.push_back(i);
    return candidates;
}

std::vector<Found> WalkExtrema(const double* jd, const float* mag, int n, Kind kind, float magFrom, float magTo,
                               int correction, int capacity) {
    std::vector<Found> found;
    for (int i : WalkCandidates(jd, mag, n, kind, magFrom, magTo, capacity)) {
        // A negative correction gives the raw point, and any other value gives the parabola
        // vertex. Candidates lie in 5 .. n-6, so i-1 and i+1 are inside the arrays.
        if (correction < 0) {
            found.push_back(Found{jd[i], mag[i]});
            continue;
        }
        const double t[3] = {jd[i - 1], jd[i], jd[i + 1]};
        const double m[3] = {mag[i - 1], mag[i], mag[i + 1]};
        found.push_back(ParabolaVertex(t, m));
    }
    return found;
}

std::optional<double> ExtremumTimeError(double rms, double span, int activeIndexSpan, double magAtMinimum,
                                        double magAtMaximum) {
    const double amplitude = magAtMinimum - magAtMaximum;
    if (activeIndexSpan - 1 < 1 || !(amplitude > 0)) return std::nullopt;
    // For example, rms 0.01, span 0.2 days, activeIndexSpan 101 and amplitude 0.5 give 2 x 0.01 x
    // 0.2 / (10 x 0.5) = 0.0008 days.
    const double error = 2 * rms * span / (std::sqrt(static_cast<double>(activeIndexSpan - 1)) * amplitude);
    if (!std::isfinite(error) || !(error > 0)) return std::nullopt;
    return error;
}

} // namespace extrema

} // namespace orvane
