/*
 * Cleans a light curve held in a LightCurveModel by switching points off and on and by compacting
 * its arrays. A point counts as on while its JD is 1000 or more, and it is switched off by
 * negating its JD, so the time is kept and the switch can be undone. The switching functions only
 * flip signs. CleanPoints then drops every point that is not on, hands the kept indices to
 * GatherPoints, and resets the counts, JD bounds, active range and zoom that depend on the point
 * order.
 */
#include "orvane/analysis/data_cleaning.h"

#include <algorithm>

#include "orvane/files/point_order.h"
#include "orvane/model/light_curve_model.h"

namespace orvane {

namespace {

// Negative JDs (switched off) and small positive ones both count as off here.
bool IsOn(double jd) { return jd >= 1000; }

// Only a positive JD is negated, so switching a point off twice leaves it off instead of turning
// it back on.
void SwitchOff(double& jd) {
    if (jd > 0) jd = -jd;
}

} // namespace

// kept ends up in ascending index order, which the binary search in CleanPoints relies on.
void ListKeptPoints(const LightCurveModel& v, std::vector<int>& kept) {
    const int n = ClampedCount(v.m_nPoints, kMaxPoints);
    kept.clear();
    kept.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        if (IsOn(v.m_dJD[i])) kept.push_back(i);
}

int CleanPoints(LightCurveModel& v, std::vector<int>& kept) {
    const int n = ClampedCount(v.m_nPoints, kMaxPoints);
    ListKeptPoints(v, kept);
    // Counts the kept points before the first added point. With kept {0, 2, 5, 7} and
    // m_nPointsBeforeAdd 6, lower_bound stops at 7, position 3, so three kept points precede the
    // added file. This count must be taken before GatherPoints renumbers the rows.
    const int beforeAdd =
        static_cast<int>(std::lower_bound(kept.begin(), kept.end(), std::max(v.m_nPointsBeforeAdd, 0)) - kept.begin());
    // When every point is kept the rows are already in place, so gathering is skipped.
    if (static_cast<int>(kept.size()) < n) GatherPoints(v, kept, MovedStarRows(v));
    v.m_nPoints = static_cast<int>(kept.size());
    v.m_nRowsRead = v.m_nPoints; // a file added next goes behind the kept points, not into the removed ones
    // A zero or negative value means no file was added, and it is left as it is.
    if (v.m_nPointsBeforeAdd > 0) v.m_nPointsBeforeAdd = beforeAdd;
    // The bounds are taken after compaction, so they cover only the kept points.
    ComputeCleanJDBounds(v);
    v.m_iJDmin = 0;
    v.m_iJDmax = std::max(v.m_nPoints - 1, 0);
    v.m_nZoomLevel = 0;
    return v.m_nPoints;
}

void ComputeCleanJDBounds(LightCurveModel& v) {
    const int n = ClampedCount(v.m_nPoints, kMaxPoints);
    v.m_dJDmin = 5599999;
    v.m_dJDmax = 0;
    for (int i = 0; i < n; ++i) {
        // The threshold is 100, so negated (off) JDs and zero are passed over. Written as !(>) so
        // that a NaN is passed over too.
        if (!(v.m_dJD[i] > 100)) continue;
        v.m_dJDmin = std::min(v.m_dJDmin, v.m_dJD[i]);
        v.m_dJDmax = std::max(v.m_dJDmax, v.m_dJD[i]);
    }
}

int SwitchOffOutliers(LightCurveModel& v, int star, int k) {
    const int n = ClampedCount(v.m_nPoints, kMaxPoints);
    const float mean = v.m_fStarAvg[star], sigma = v.m_fStarSigma[star];
    // For example, mean 12.0, sigma 0.1 and k 3 give the band 11.7 .. 12.3, so a magnitude of
    // 12.35 is switched off.
    const float upper = mean + static_cast<float>(k) * sigma, lower = mean - static_cast<float>(k) * sigma;
    int inside = 0;
    for (int i = 0; i < n; ++i) {
        const float m = v.m_fStarMag[star][i];
        // Points already off are tested too. Those inside the band count toward the result but
        // stay off, because SwitchOff never switches a point on.
        if (m > upper || m < lower || !IsUsableMagnitude(m))
            SwitchOff(v.m_dJD[i]);
        else
            ++inside;
    }
    return inside;
}

OutlierBandCount CountOutlierBand(const LightCurveModel& v, int star, int k) {
    const int n = ClampedCount(v.m_nPoints, kMaxPoints);
    const float mean = v.m_fStarAvg[star], sigma = v.m_fStarSigma[star];
    const float upper = mean + static_cast<float>(k) * sigma, lower = mean - static_cast<float>(k) * sigma;
    OutlierBandCount count;
    for (int i = 0; i < n; ++i) {
        const float m = v.m_fStarMag[star][i];
        // Unlike SwitchOffOutliers, points already off are left out of both counts.
        if (!IsOn(v.m_dJD[i]) || !IsUsableMagnitude(m)) continue;
        ++count.measured;
        if (m <= upper && m >= lower) ++count.inside;
    }
    return count;
}

namespace {

// The band a point was taken in: 0 V, 1 B, 2 R; -1 without any magnitude. A 0 in B or R is no magnitude (one-colour
// curves leave those channels at 0).
int BandOf(const LightCurveModel& v, int i) {
    if (IsUsableMagnitude(v.m_fMag[i])) return 0;
    if (IsUsableMagnitude(v.m_fMagB[i]) && v.m_fMagB[i] != 0) return 1;
    if (IsUsableMagnitude(v.m_fMagR[i]) && v.m_fMagR[i] != 0) return 2;
    return -1;
}

float MagnitudeInBand(const LightCurveModel& v, int i, int band) {
    return band == 0 ? v.m_fMag[i] : band == 1 ? v.m_fMagB[i] : v.m_fMagR[i];
}

} // namespace

void SwitchOffFainterThanMean(LightCurveModel& v) {
    const int n = ClampedCount(v.m_nPoints, kMaxPoints);
    // Sums and counts are kept per band, indexed 0 V, 1 B, 2 R as BandOf returns them.
    double sum[3] = {};
    int count[3] = {};
    for (int i = 0; i < n; ++i) {
        const int band = BandOf(v, i);
        if (!IsOn(v.m_dJD[i]) || band < 0) continue;
        sum[band] += MagnitudeInBand(v, i, band);
        ++count[band];
    }
    // With no point on in any band there is no mean, so nothing is switched off.
    if (count[0] + count[1] + count[2] == 0) return;
    for (int i = 0; i < n; ++i) {
        const int band = BandOf(v, i);
        if (band >= 0 && count[band] == 0) continue; // off already: no point of its band is on
        // A point equal to its band's mean stays on. V points on at 10.0 and 10.4 give a mean of
        // 10.2, so a point at 10.3 goes off. Written as !(<=) so that a NaN magnitude goes off as
        // well.
        if (band < 0 || !(MagnitudeInBand(v, i, band) <= sum[band] / count[band])) SwitchOff(v.m_dJD[i]);
    }
}

void SwitchByError(LightCurveModel& v, float limit) {
    const int n = ClampedCount(v.m_nPoints, kMaxPoints);
    for (int i = 0; i < n; ++i) {
        const bool off = v.m_fMagErr[i] > limit;
        // The sign flips only when the point's state differs from the wanted one. With limit 0.05,
        // an on point with error 0.08 is negated to off, and an off point with error 0.02 is
        // negated back on.
        if ((v.m_dJD[i] > 0) == off) v.m_dJD[i] = -v.m_dJD[i];
    }
}

int SwitchOnCamera(LightCurveModel& v, int camera) {
    const int n = ClampedCount(v.m_nPoints, kMaxPoints);
    int switchedOn = 0;
    for (int i = 0; i < n; ++i) {
        // Only points of that camera with a negative JD are flipped, so points already on are not
        // counted.
        if (v.m_nCamera[i] != camera || !(v.m_dJD[i] < 0)) continue;
        v.m_dJD[i] = -v.m_dJD[i];
        ++switchedOn;
    }
    return switchedOn;
}

} // namespace orvane
