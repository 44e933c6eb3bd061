#pragma once

// Timing of maxima and minima of light on plain arrays: the extreme point, the extreme of a running mean, the
// extreme of a function sampled on a grid, the finders' test of a point, the vertex of the parabola through
// three points and the error estimate of a fitted extremum. Magnitudes grow as light fades, so a maximum of
// light is the smallest magnitude and a minimum the largest.

#include <functional>
#include <optional>
#include <vector>

namespace orvane {

namespace extrema {

enum class Kind { Maximum, Minimum };

struct Found {
    double time = 0;
    double mag = 0;
};

// The extreme point among indices 2 .. n-3 whose time is positive and lies within [jdLow, jdHigh] and that has a
// magnitude (IsUsableMagnitude); the first of equal points wins. Magnitudes from 30 (maximum) or -10 (minimum) on
// take no part. None without such a point.
std::optional<Found> ExtremePoint(const double* jd, const float* mag, int n, double jdLow, double jdHigh, Kind kind);

// The extreme of the running mean over 2k+1 points: centres i = k .. n-k-1 with positive time within
// [jdLow, jdHigh] and a magnitude; the mean takes the points of the window with positive time within the same
// interval and a magnitude. The time found is the centre point's own time.
std::optional<Found> RunningMeanExtreme(const double* jd, const float* mag, int n, int k, double jdLow, double jdHigh,
                                        Kind kind);

// The extreme of value(t) over the grid t = jdLow + j (jdHigh - jdLow)/1000, j = 0 .. 999; the first of equal
// samples wins. None when the interval is empty or not finite, or when every sample has the same value (a
// flat series has no extremum).
std::optional<Found> GridExtreme(const std::function<double(double)>& value, double jdLow, double jdHigh, Kind kind);

// Where a time found on a fitted curve lies among the times of the points behind it (in any order): within
// their span and no farther from its neighbours than their spacing allows, before or after all of them, or in
// a gap wider than kGapSpacings times their mean spacing. `before` and `after` are the first and the last
// time (outside) or the gap's two ends (in a gap).
constexpr double kGapSpacings = 20;
struct Placement {
    enum class Where { AmongPoints, OutsidePoints, InGap };
    Where where = Where::OutsidePoints;
    double before = 0;
    double after = 0;
};
Placement PlaceAmongPoints(std::vector<double> times, double t);

// The finders' test of point i: i within 5 .. n-6, the times of i-1, i and i+1 above 100, the magnitude of i
// strictly beyond each of the five before and the five after it (above them for a minimum, below for a
// maximum) and strictly inside (magFrom, magTo).
bool IsFinderCandidate(const double* jd, const float* mag, int n, int i, Kind kind, float magFrom, float magTo);

// The vertex of the parabola through three points of distinct times; the middle point itself when the three
// lie on a line or a time is not usable.
Found ParabolaVertex(const double t[3], const double m[3]);

// The points of the finders' walk, in order, up to `capacity` of them: each point passing IsFinderCandidate,
// as the point itself (correction -1) or as the vertex of the parabola through it and its neighbours (0).
std::vector<Found> WalkExtrema(const double* jd, const float* mag, int n, Kind kind, float magFrom, float magTo,
                               int correction, int capacity);

// The candidates' indices of the same walk, for the fitted variant.
std::vector<int> WalkCandidates(const double* jd, const float* mag, int n, Kind kind, float magFrom, float magTo,
                                int capacity);

// Error of a fitted extremum time in days: 2 rms span / (sqrt(activeIndexSpan - 1) (magMin - magMax)), where
// activeIndexSpan is the last minus the first active index. None when it cannot be meaningful: fewer than three
// active points, an amplitude that is not positive, or a result that is not a finite positive number.
std::optional<double> ExtremumTimeError(double rms, double span, int activeIndexSpan, double magAtMinimum,
                                        double magAtMaximum);

} // namespace extrema

} // namespace orvane
