#pragma once

// Putting the points of a light curve into another order, keeping some of them, or merging runs of them into one.
// Every per-point array of the model moves with its point (times, magnitudes, channels, data-set numbers, dates,
// errors, pair scatter) and so does every star row in use, so that a later magnitude calculation or data cleaning
// finds each point's values together. All three walk one list of those arrays.

#include <cstddef>
#include <span>
#include <vector>

namespace orvane {

struct LightCurveModel;

// How a run of points merged into one combines the values of one array.
enum class MergeRule {
    Mean,      // mean of all values (times, fluxes)
    Magnitude, // mean of the usable magnitudes; without any, the first point's value (its "none") stays
    First,     // the first point's value (data set, camera)
    Date,      // the first point's record, with year 0 when merged: a later calculation keeps the merged time
    Error,     // sqrt(sum of squares) / count
    Scatter,   // root mean square deviation of the usable magnitudes of channel `channel` from their mean
    Pictures,  // the sum of the pictures the points stand for, each at least one
};

// One per-point array of the model; per-star planes have one array per star row.
struct PointArray {
    std::size_t elementSize;
    MergeRule rule;
    bool perStar;
    int channel; // Scatter: 0 V, 1 B, 2 R
    unsigned char* (*data)(LightCurveModel& v, int row);
};

// Every per-point array of the model. The scatter arrays come first, so a merge reads the magnitudes before they
// are merged.
std::span<const PointArray> PointArrays();

// Star rows that move with the points: 0 .. m_nStars - 1, and always 0 and 1 (survey curves keep their points
// there whatever m_nStars says), at most the model's star columns.
int MovedStarRows(const LightCurveModel& v);

// The indices first .. first + count - 1 ordered by ascending JD; points of equal JD keep their order. O(n log n).
std::vector<int> StableJDOrder(const double* jd, int first, int count);

// Moves the points first .. first + order.size() - 1 so that position first + i receives the point that stood at
// first + order[i]. `order` must be a permutation of 0 .. order.size() - 1. Star rows 0 .. starRows - 1 of every
// per-star plane move with their points (at most the model's star columns).
void ReorderPoints(LightCurveModel& v, int first, const std::vector<int>& order, int starRows);

// Both in one: the points first .. first + count - 1 in ascending JD. True when any point moved.
bool SortPointsByJD(LightCurveModel& v, int first, int count, int starRows);

// Keeps the points listed (ascending, each within the arrays) in that order at 0 .. kept.size() - 1, in place.
void GatherPoints(LightCurveModel& v, std::span<const int> kept, int starRows);

// Merges runs of the listed points (ascending, each within the arrays): run g covers points[groupEnds[g-1]] ..
// points[groupEnds[g] - 1] (run 0 starts at points[0]) and becomes point g. groupEnds ascends, each run holds at
// least one point.
void MergePointRuns(LightCurveModel& v, std::span<const int> points, std::span<const int> groupEnds, int starRows);

} // namespace orvane
