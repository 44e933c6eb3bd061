#pragma once

// Thinning a light curve: pairs of points averaged into one, the points of each night averaged into one, and the
// three colour channels combined into V. Every per-point array stays in step (orvane/files/point_order.h).

#include <vector>

namespace orvane {

struct LightCurveModel;

// Mean and sample deviation (divisor n - 1, 0 below two values) of the usable magnitudes of the star rows
// first .. last - 1 in the three channels over the first m_nPoints entries.
void ComputeUsableStarStatistics(LightCurveModel& v, int first, int last);

// Leaves out the switched-off points and merges kept points 2i and 2i+1 into point i for every whole pair; an
// odd last point goes.
// Indices 0 .. n-1, zoom level 0, m_nPointsBeforeAdd 0, m_bPointsMerged 1; statistics of the star rows 0 ..
// m_nStars - 1.
void AveragePointPairs(LightCurveModel& v, std::vector<int>& scratch);

// Leaves out the switched-off points and merges each run of points of one whole JD day into one point. Indices 0 ..
// n-1, zoom level 0, m_nPointsBeforeAdd 0, m_bDayAveraged and m_bPointsMerged 1; statistics of the comparison-star
// rows 1 .. m_nStars - 1.
void AveragePointDays(LightCurveModel& v, std::vector<int>& scratch);

// V = (2V + R + B) / 4 for the variable and each comparison star 1 .. m_nStars - 1 (the caller cleans first and
// checks that the curve has three colours), at the points `first` .. m_nPoints - 1. A point whose variable lacks a
// channel is switched off; a star value lacking a channel becomes "none". The V range of the result goes to
// m_fMagMin, m_fMagMax.
void CombineColourChannels(LightCurveModel& v, int first = 0);

} // namespace orvane
