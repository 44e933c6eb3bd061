/*
 * Thins a light curve in place and keeps per-star statistics current. The two averaging functions
 * first list the kept points, then build a list of exclusive run ends over that list. They hand
 * both to MergePointRuns, and TakeMergedCount resets the counts and ranges to the number of runs.
 * Statistics are then recomputed with a two-pass mean and sample deviation. CombineColourChannels
 * instead rewrites V in place and switches off points that lack a channel.
 */
#include "orvane/analysis/point_averaging.h"

#include <algorithm>
#include <cmath>

#include "orvane/analysis/data_cleaning.h"
#include "orvane/files/point_order.h"
#include "orvane/model/light_curve_model.h"

namespace orvane {

namespace {

// The deviation is taken around the mean from the first pass. For example, the values 10 and 12
// give a mean of 11, squares of 2 and sigma sqrt(2/1) ≈ 1.414. With no usable value the mean is 0;
// with fewer than two the sigma is 0.
void Statistics(const float* mags, int n, float& mean, float& sigma) {
    double sum = 0;
    int count = 0;
    for (int i = 0; i < n; ++i)
        if (IsUsableMagnitude(mags[i])) {
            sum += mags[i];
            ++count;
        }
    const double m = count > 0 ? sum / count : 0.0;
    double squares = 0;
    for (int i = 0; i < n; ++i)
        if (IsUsableMagnitude(mags[i])) squares += (mags[i] - m) * (mags[i] - m);
    mean = static_cast<float>(m);
    sigma = count > 1 ? static_cast<float>(std::sqrt(squares / (count - 1))) : 0.0f;
}

// After a merge into `runs` points: the active range is all of them, no zoom, no added file; a file added next
// goes behind them. The points are marked as means, which no magnitude calculation gives again.
void TakeMergedCount(LightCurveModel& v, int runs) {
    v.m_nPoints = runs;
    v.m_nRowsRead = runs;
    v.m_nPointsBeforeAdd = 0;
    v.m_iJDmin = 0;
    // The max keeps the upper index at 0 when no run is left.
    v.m_iJDmax = std::max(runs - 1, 0);
    v.m_nZoomLevel = 0;
    v.m_bPointsMerged = 1;
    ComputeCleanJDBounds(v);
}

// V counts twice. For example, V 10, R 9 and B 11 give (20 + 9 + 11) / 4 = 10.
float Combined(float v, float r, float b) { return (2 * v + r + b) / 4; }

} // namespace

void ComputeUsableStarStatistics(LightCurveModel& v, int first, int last) {
    const int n = ClampedCount(v.m_nPoints, kMaxPoints);
    // The star range is clamped to 0 .. kMaxStars - 1, whatever first and last are passed.
    for (int star = std::max(first, 0); star < std::min(last, kMaxStars); ++star) {
        Statistics(v.m_fStarMag[star], n, v.m_fStarAvg[star], v.m_fStarSigma[star]);
        Statistics(v.m_fStarMagB[star], n, v.m_fStarAvgB[star], v.m_fStarSigmaB[star]);
        Statistics(v.m_fStarMagR[star], n, v.m_fStarAvgR[star], v.m_fStarSigmaR[star]);
    }
}

// The switched-off points are left out and the runs merged in one pass over the arrays.
void AveragePointPairs(LightCurveModel& v, std::vector<int>& kept) {
    ListKeptPoints(v, kept);
    if (v.m_bNoCompStrip == 1) v.m_nStars = 0;
    const int n = static_cast<int>(kept.size());
    std::vector<int> ends;
    ends.reserve(static_cast<std::size_t>(n / 2));
    // Ends are exclusive positions in kept. With 5 kept points the ends are 2 and 4, which gives
    // two runs, and the fifth point is dropped.
    for (int end = 2; end <= n; end += 2) ends.push_back(end);
    if (!ends.empty()) MergePointRuns(v, kept, ends, MovedStarRows(v));
    TakeMergedCount(v, static_cast<int>(ends.size()));
    ComputeUsableStarStatistics(v, 0, v.m_nStars);
}

void AveragePointDays(LightCurveModel& v, std::vector<int>& kept) {
    v.m_bDayAveraged = 1;
    ListKeptPoints(v, kept);
    const int n = static_cast<int>(kept.size());
    std::vector<int> ends;
    for (int i = 1; i <= n; ++i)
        if (i == n || std::floor(v.m_dJD[kept[i]]) != std::floor(v.m_dJD[kept[i - 1]])) ends.push_back(i);
    if (!ends.empty()) MergePointRuns(v, kept, ends, MovedStarRows(v));
    TakeMergedCount(v, static_cast<int>(ends.size()));
    ComputeUsableStarStatistics(v, 1, v.m_nStars);
}

void CombineColourChannels(LightCurveModel& v, int first) {
    const int n = ClampedCount(v.m_nPoints, kMaxPoints);
    const int stars = std::min(v.m_nStars, kMaxStars);
    first = std::max(first, 0);
    // These start values let the first combined value set both limits; with no usable point they
    // stay 33 and 0.
    v.m_fMagMin = 33;
    v.m_fMagMax = 0;
    for (int i = first; i < n; ++i) {
        const float mv = v.m_fMag[i], mb = v.m_fMagB[i], mr = v.m_fMagR[i];
        if (IsUsableMagnitude(mv) && IsUsableMagnitude(mb) && IsUsableMagnitude(mr)) {
            v.m_fMag[i] = Combined(mv, mr, mb);
            v.m_fMagMin = std::min(v.m_fMagMin, v.m_fMag[i]);
            v.m_fMagMax = std::max(v.m_fMagMax, v.m_fMag[i]);
        } else if (v.m_dJD[i] > 0) {
            v.m_dJD[i] = -v.m_dJD[i];
        }
    }
    // Star row 0 is not combined here; the rows start at 1.
    for (int star = 1; star < stars; ++star)
        for (int i = first; i < n; ++i) {
            const float sv = v.m_fStarMag[star][i], sb = v.m_fStarMagB[star][i], sr = v.m_fStarMagR[star][i];
            const bool usable = IsUsableMagnitude(sv) && IsUsableMagnitude(sb) && IsUsableMagnitude(sr);
            v.m_fStarMag[star][i] = usable ? Combined(sv, sr, sb) : kNoMagnitude;
        }
}

} // namespace orvane
