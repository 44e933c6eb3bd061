#pragma once

// Putting the points of a light curve into another order. Every per-point array of the model moves with its
// point (times, magnitudes, channels, data-set numbers, dates, errors) and so does every star row in use, so
// that a later magnitude calculation or data cleaning finds each point's values together.

#include <vector>

namespace orvane {

struct LightCurveModel;

// The indices first .. first + count - 1 ordered by ascending JD; points of equal JD keep their order. O(n log n).
std::vector<int> StableJDOrder(const double* jd, int first, int count);

// Moves the points first .. first + order.size() - 1 so that position first + i receives the point that stood at
// first + order[i]. `order` must be a permutation of 0 .. order.size() - 1. Star rows 0 .. starRows - 1 of every
// per-star plane move with their points (at most the model's star columns).
void ReorderPoints(LightCurveModel& v, int first, const std::vector<int>& order, int starRows);

// Both in one: the points first .. first + count - 1 in ascending JD. True when any point moved.
bool SortPointsByJD(LightCurveModel& v, int first, int count, int starRows);

} // namespace orvane
