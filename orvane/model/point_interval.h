#pragma once

// The points of a time interval of the light curve: those a cut-out shows.

namespace orvane {

struct IndexInterval {
    int first = 0, last = 0;
    bool holdsPoints = false; // a point's time lies in the interval
};

// Indices of the points of an interval: from the first to the last point whose time lies in it. A night added
// behind a later one is not sorted in with it, so the indices are those of the points inside. An interval
// without a point keeps the rule of sorted points: the first point at or after its start and the last one at or
// before its end; bounds beyond the data take the first or the last point.
IndexInterval PointsOfInterval(const double* jd, int n, double from, double to);

// The point of the earliest and of the latest time among n points (a switched-off point's time is negative; a
// time below JD 1000 is none). Nights are kept in the order they were read, so these need not be the first and
// the last point. Without a time: 0 and n - 1 (0 when n <= 0).
int EarliestPoint(const double* jd, int n);
int LatestPoint(const double* jd, int n);

} // namespace orvane
