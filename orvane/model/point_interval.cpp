/*
 * Finds the points of a time interval, and the earliest and latest points, by scanning every time
 * in index order. It uses the absolute time, so switched-off points (negative times) still count.
 * PointsOfInterval looks for points inside the interval first. Only when none lies inside does it
 * bracket the bounds between neighbouring points as if they were sorted.
 */
#include "orvane/model/point_interval.h"

#include <cmath>

namespace orvane {

IndexInterval PointsOfInterval(const double* jd, int n, double from, double to) {
    IndexInterval range;
    if (n <= 0) return range;
    int firstInside = -1, lastInside = -1;
    for (int i = 0; i < n; ++i) {
        const double t = std::fabs(jd[i]);
        if (t < from || t > to) continue;
        if (firstInside < 0) firstInside = i;
        lastInside = i;
    }
    if (firstInside >= 0) return {firstInside, lastInside, true};
    const double first = std::fabs(jd[0]), last = std::fabs(jd[n - 1]);
    // Example: times 10, 20, 30 and interval 12 to 18. No point lies inside. 12 lies between 10
    // and 20, so first = 1; 18 lies there too, so last = 0, and first is past last.
    bool startFound = from <= first, endFound = to >= last;
    range.first = startFound ? 0 : n - 1;
    range.last = endFound ? n - 1 : 0;
    for (int i = 0; i + 1 < n; ++i) {
        const double a = std::fabs(jd[i]), b = std::fabs(jd[i + 1]);
        if (!startFound && a <= from && from <= b) {
            range.first = from == a ? i : i + 1;
            startFound = true;
        }
        if (!endFound && a <= to && to <= b) range.last = to == b ? i + 1 : i;
    }
    return range;
}

namespace {

// The point whose time comes first by `before`; ties keep the first one found.
template <class Before>
int PointOfTime(const double* jd, int n, int none, Before before) {
    int found = -1;
    for (int i = 0; i < n; ++i) {
        const double t = std::fabs(jd[i]);
        // Times below 1000 are skipped.
        if (t >= 1000 && (found < 0 || before(t, std::fabs(jd[found])))) found = i;
    }
    return found >= 0 ? found : none;
}

} // namespace

int EarliestPoint(const double* jd, int n) {
    return PointOfTime(jd, n, 0, [](double a, double b) { return a < b; });
}

int LatestPoint(const double* jd, int n) {
    // With >=, a later point of equal time replaces the one found, so ties go to the last such
    // point.
    return PointOfTime(jd, n, n > 0 ? n - 1 : 0, [](double a, double b) { return a >= b; });
}

} // namespace orvane
