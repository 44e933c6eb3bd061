#pragma once

// Cleaning a light curve: removing the points that are switched off, switching off outliers against a comparison
// star, and keeping only the points at or brighter than the mean. Plain functions over the model.

#include <vector>

namespace orvane {

struct LightCurveModel;

// The points whose JD is 1000 or more, in their order.
void ListKeptPoints(const LightCurveModel& v, std::vector<int>& kept);

// Keeps the points whose JD is 1000 or more, in their order, with every per-point array and the star rows in use;
// m_nPointsBeforeAdd moves with its point. Then the JD bounds of the kept points, the active range all points,
// zoom level 0. Returns the points kept.
int CleanPoints(LightCurveModel& v, std::vector<int>& scratch);

// The JD bounds of the points whose JD is above 100 (5599999 and 0 without any).
void ComputeCleanJDBounds(LightCurveModel& v);

// Switches off every point whose magnitude of star row `star` lies outside mean +- k sigma of that star (its
// statistics as stored); returns the points inside the band. The row must exist.
int SwitchOffOutliers(LightCurveModel& v, int star, int k);

// What SwitchOffOutliers would find among the points that are on: how many have a magnitude of star row `star`,
// and how many of those lie inside the band.
struct OutlierBandCount {
    int measured = 0;
    int inside = 0;
};
OutlierBandCount CountOutlierBand(const LightCurveModel& v, int star, int k);

// Switches off every point whose magnitude is above the mean of the usable magnitudes of the points that are on.
// Each band by itself: a point is judged by its V magnitude, one without V (taken in another band) by its B or
// else its R magnitude against the mean of that band's points. A point without any magnitude is switched off.
void SwitchOffFainterThanMean(LightCurveModel& v);

// Switches off every point whose magnitude error is above the limit and switches every other point on.
void SwitchByError(LightCurveModel& v, float limit);

// Switches on again every switched-off point of the SuperWASP camera `camera`; returns how many.
int SwitchOnCamera(LightCurveModel& v, int camera);

} // namespace orvane
